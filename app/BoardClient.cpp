/*
 * Sends replays to a scoreboard over HTTP with libcurl and reports each outcome as two lines of
 * news. submit checks the sent-runs list, then starts send on the worker thread. send uploads the
 * run as a multipart form, records the run number the board gives back, and polls until the board
 * verifies or rejects it. Every thread reaches the screen only through tell, which writes under
 * the mutex and bumps a counter that news compares against. tellRunEnded and requestTicket use
 * their own curl handles, and SentRuns keeps a capped text file so that each board gets a run
 * once.
 */
#include "app/BoardClient.h"

#include <curl/curl.h>
#include <sys/random.h>

#include <chrono>
#include <cstdlib>

#include "engine/SafeFile.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/Version.h"
#include "replay/Replay.h"

namespace {

// Used by request only when no timeoutMs is given, converted to milliseconds: 10000 to connect and
// 60000 for the whole transfer.
const long connectSeconds = 10;
const long transferSeconds = 60;
// How long the board is asked, once a second, whether it has played the run.
const int pollSeconds = 180;
// keep refuses the chunk that would take the reply past 65536 bytes. Returning less than curl
// offered aborts the transfer, so request then returns 0.
const std::size_t longestReply = 64 << 10;
// tell cuts both lines to this, which is below the 200 bytes the constructor reserves.
const std::size_t longestNews = 160;

// Shared by both callbacks through one pointer. cancelled points either at the client's flag or at
// a local flag that stays false.
struct Transfer {
    std::string reply;
    const std::atomic<bool>* cancelled;
};

size_t keep(char* data, size_t size, size_t count, void* to) {
    Transfer& transfer = *static_cast<Transfer*>(to);
    const size_t length = size * count;
    if (transfer.reply.size() + length > longestReply) return 0;
    transfer.reply.append(data, length);
    return length;
}

// Progress callback: a nonzero return makes curl abort, so setting cancelled stops an upload or a
// poll during the transfer and not only between requests.
int carryOn(void* to, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return *static_cast<Transfer*>(to)->cancelled ? 1 : 0;
}

const char* const sentRunsFile = "sent-to-boards";
const std::size_t maxSentRunsBytes = 256 << 10;

// One request; the HTTP status, or 0 with curl's reason. `timeoutMs`: the
// whole request's limit instead of the upload's.
long request(CURL* curl, const std::string& url, Transfer& transfer, std::string& reason, long timeoutMs = 0) {
    // One Transfer is reused for every poll, so the previous reply must go; otherwise replies
    // would pile up towards the size limit.
    transfer.reply.clear();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, carryOn);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // With timeoutMs of 1500, connecting and the whole request are both held to 1500 ms.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs > 0 ? timeoutMs : connectSeconds * 1000);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : transferSeconds * 1000);
    // These requests run off the main thread, and this keeps curl from using signals for its
    // timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const std::string agent = "ninefold/" + gameVersion();
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    // Options the caller set beforehand (POSTFIELDS, MIMEPOST, HTTPGET) stay on the handle and go
    // with this request.
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        reason = curl_easy_strerror(result);
        return 0;
    }
    // Any HTTP status, 4xx and 5xx included, is returned as is; 0 means only that the transfer
    // itself failed.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string withoutSlash(std::string board) {
    while (!board.empty() && board.back() == '/') board.pop_back();
    return board;
}

std::string boardOf(int mode, long long stage) {
    return mode == 0 ? std::string("arcade") : "stage " + std::to_string(stage);
}

}  // namespace

// Each client pairs this curl_global_init with the cleanup in its destructor.
BoardClient::BoardClient(std::string sentFolder) : sentFolder(std::move(sentFolder)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    headline.reserve(200);
    detail.reserve(200);
}

// Raises cancelled so polls and transfers stop, and joins both threads before the global cleanup,
// because they still use curl.
BoardClient::~BoardClient() {
    cancelled = true;
    if (worker.joinable()) worker.join();
    if (ender.joinable()) ender.join();
    curl_global_cleanup();
}

// For example, seen 3 and number 4 copies both lines and returns 4; the caller passes 4 next time,
// and nothing is copied until tell runs again.
unsigned BoardClient::news(unsigned seen, std::string& headlineOut, std::string& detailOut) const {
    std::lock_guard<std::mutex> hold(lock);
    if (seen != number) {
        headlineOut.assign(headline);
        detailOut.assign(detail);
    }
    return number;
}

// Called both from the worker threads and from the screen, hence the lock.
void BoardClient::tell(const std::string& newHeadline, const std::string& newDetail) {
    std::lock_guard<std::mutex> hold(lock);
    // Within the room the screen reserved, so that copying never allocates.
    headline.assign(newHeadline, 0, longestNews);
    detail.assign(newDetail, 0, longestNews);
    // Only equality with seen matters, so wrapping around is harmless.
    ++number;
}

// A pair of board and digest already on the list is answered with its old run number, returns true
// and starts no thread.
bool BoardClient::submit(const std::string& board, std::vector<Uint8> replay, const std::string& name,
                         const std::string& token, const std::string& digest) {
    if (running) return false;
    const long long sentAs = SentRuns(sentFolder).runAt(board, digest);
    if (sentAs != 0) {
        tell("This run was sent to the board already,", "as run " + std::to_string(sentAs) + ".");
        return true;
    }
    // The earlier worker has cleared running and is at its end, so this join is brief. It must
    // happen before a new thread is assigned to worker.
    if (worker.joinable()) worker.join();
    // Set before the thread starts, so a second submit is refused at once.
    running = true;
    tell("Sending the run to", board);
    worker = std::thread(&BoardClient::send, this, board, std::move(replay), name, token, digest);
    return true;
}

void BoardClient::tellRunEnded(const std::string& board, const std::string& ticket, const std::string& digest) {
    // Waits for the previous notice, which can take up to the 60-second transfer limit.
    if (ender.joinable()) ender.join();
    ender = std::thread([this, address = withoutSlash(board), ticket, digest] {
        CURL* curl = curl_easy_init();
        if (!curl) return;
        Transfer transfer{{}, &cancelled};
        std::string reason;
        const std::string form = "ticket=" + ticket + "&digest=" + digest;
        // CURLOPT_POSTFIELDS does not copy the body, so form has to live until request returns,
        // and it does.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
        // Best effort: the status and reason are not looked at.
        request(curl, address + "/api/tickets/end", transfer, reason);
        curl_easy_cleanup(curl);
    });
}

void BoardClient::send(std::string board, std::vector<Uint8> replay, std::string name, std::string token,
                       std::string digest) {
    // address keeps the board as the caller gave it, for SentRuns, which strips slashes itself.
    // board becomes the form used to build URLs.
    const std::string address = board;
    board = withoutSlash(board);
    CURL* curl = curl_easy_init();
    Transfer transfer{{}, &cancelled};
    std::string reason;
    // form stays null when either the handle or the mime part could not be made, and both cases
    // end up as "out of memory".
    curl_mime* form = curl ? curl_mime_init(curl) : nullptr;
    if (form) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, "replay");
        curl_mime_filename(part, "run.nfr");
        curl_mime_data(part, reinterpret_cast<const char*>(replay.data()), replay.size());
        part = curl_mime_addpart(form);
        curl_mime_name(part, "name");
        curl_mime_data(part, name.c_str(), CURL_ZERO_TERMINATED);
        part = curl_mime_addpart(form);
        curl_mime_name(part, "token");
        curl_mime_data(part, token.c_str(), CURL_ZERO_TERMINATED);
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    }
    const long status = form ? request(curl, board + "/api/runs", transfer, reason) : 0;
    if (form) curl_mime_free(form);
    long long id = 0;
    std::string error;
    if (!form) {
        tell("Could not reach the board:", "out of memory");
    } else if (status == 0) {
        tell("Could not reach the board:", reason);
    } else if (status == 409 && jsonText(transfer.reply, "error", error) &&
               error.rfind("this run was sent already, as run ", 0) == 0) {
        // The message ends with the run number: rfind(' ') finds the last space and atoll reads
        // what follows. "...as run 812" records 812, so the next submit stops locally.
        SentRuns(sentFolder).remember(address, digest, std::atoll(error.c_str() + error.rfind(' ') + 1));
        // For the example above this gives "as run 812.".
        tell("The board has this run already:", error.substr(error.find("as run")) + ".");
    } else if (status != 202 || !jsonNumber(transfer.reply, "id", id)) {
        // The run stays kept here: nothing is lost by a refusal.
        if (!jsonText(transfer.reply, "error", error)) error = "it answered " + std::to_string(status);
        // Only a 4xx counts as a refusal. For example, a 503 with no error field reads "Could not
        // reach the board: it answered 503".
        tell(status >= 400 && status < 500 ? "The board refused the run:" : "Could not reach the board:", error);
    } else {
        // Recorded before polling, so a run whose polls are cancelled is still never sent twice.
        SentRuns(sentFolder).remember(address, digest, id);
        tell("Sent as run " + std::to_string(id) + ".", "The board is playing it again...");
        // Turns the handle from the multipart POST into a GET for the polls; the form has already
        // been freed.
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        const std::string url = board + "/api/runs/" + std::to_string(id);
        bool settled = false;
        // At most 180 rounds. Each sleeps in ten 100 ms steps that check cancelled, so the loop
        // gives up within about a tenth of a second.
        for (int second = 0; second < pollSeconds && !settled && !cancelled; ++second) {
            for (int tenth = 0; tenth < 10 && !cancelled; ++tenth)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::string state;
            // A failed request, a status other than 200, or a state still pending just waits for
            // the next second.
            if (request(curl, url, transfer, reason) != 200 || !jsonText(transfer.reply, "status", state)) continue;
            // stage stays 1 when the board leaves it out.
            long long rank = 0, score = 0, stage = 1;
            std::string kind;
            // "verified" with no rank keeps polling.
            if (state == "verified" && jsonNumber(transfer.reply, "rank", rank)) {
                jsonNumber(transfer.reply, "score", score);
                jsonNumber(transfer.reply, "stage", stage);
                jsonText(transfer.reply, "board", kind);
                // A board field of "arcade" shows "arcade"; anything else shows "stage N".
                tell("Verified: rank " + std::to_string(rank) + " on " + boardOf(kind == "arcade" ? 0 : 1, stage),
                     "Score " + std::to_string(score) + ", run " + std::to_string(id));
                settled = true;
            } else if (state == "rejected") {
                if (!jsonText(transfer.reply, "reason", error)) error = "no reason given";
                tell("Rejected:", error);
                settled = true;
            }
        }
        if (!settled && !cancelled)
            tell("The board has not played run " + std::to_string(id) + " yet.", "Look on its page later.");
    }
    if (curl) curl_easy_cleanup(curl);
    // Cleared last, so busy() stays true until the handle is gone.
    running = false;
}

// Blocks the caller for up to timeoutMs. It uses a flag that is never raised, so it cannot be
// cancelled.
bool requestTicket(const std::string& board, const std::string& name, const std::string& token, long timeoutMs,
                   BoardTicket& ticket) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    const std::atomic<bool> never{false};
    Transfer transfer{{}, &never};
    std::string reason;
    // The name is URL-escaped; if escaping fails, it is sent empty.
    char* escapedName = curl_easy_escape(curl, name.c_str(), static_cast<int>(name.size()));
    const std::string form = "name=" + std::string(escapedName ? escapedName : "") + "&token=" + token;
    curl_free(escapedName);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    // Set after request()'s own limits, which are for uploads.
    const long status = request(curl, withoutSlash(board) + "/api/tickets", transfer, reason, timeoutMs);
    curl_easy_cleanup(curl);
    long long seed = 0;
    // Success needs status 201, a ticket of 1 to maxTicketLength characters and a numeric seed.
    if (status != 201 || !jsonText(transfer.reply, "ticket", ticket.text) ||
        !jsonNumber(transfer.reply, "seed", seed) || ticket.text.empty() || ticket.text.size() > maxTicketLength)
        return false;
    // A seed outside the range of unsigned is converted modulo 2^32.
    ticket.seed = static_cast<unsigned>(seed);
    return true;
}

SentRuns::SentRuns(std::string folder) : folder(std::move(folder)) {}

// Gives 0 for an empty digest and for a file that is missing, unreadable or over the size limit.
long long SentRuns::runAt(const std::string& board, const std::string& digest) const {
    std::string kept;
    if (digest.empty() ||
        readRegularFile(folder + "/" + sentRunsFile, maxSentRunsBytes, kept).outcome != FileRead::Read)
        return 0;
    // One line a run: digest, the board's number, the board.
    const std::string start = digest + " ";
    for (std::size_t at = 0; at < kept.size();) {
        std::size_t end = kept.find('\n', at);
        // The last line may lack its newline.
        if (end == std::string::npos) end = kept.size();
        const std::string line = kept.substr(at, end - at);
        at = end + 1;
        const std::size_t space = line.find(' ', start.size());
        if (line.rfind(start, 0) == 0 && space != std::string::npos && line.substr(space + 1) == withoutSlash(board))
            return std::atoll(line.c_str() + start.size());
    }
    return 0;
}

void SentRuns::remember(const std::string& board, const std::string& digest, long long id) {
    // Empty digests and pairs already listed are skipped, so no line is written twice.
    if (digest.empty() || runAt(board, digest) != 0) return;
    std::string kept;
    // The outcome is ignored: a missing file leaves kept empty, and a new file is started.
    readRegularFile(folder + "/" + sentRunsFile, maxSentRunsBytes, kept);
    // The oldest lines go first when the file is full.
    const std::string line = digest + " " + std::to_string(id) + " " + withoutSlash(board) + "\n";
    // Whole lines are dropped from the front until the new line fits in 262144 bytes; the loop
    // stops if no newline is left.
    while (kept.size() + line.size() > maxSentRunsBytes && kept.find('\n') != std::string::npos)
        kept.erase(0, kept.find('\n') + 1);
    int error = 0;
    // Written only when the folder exists or could be made; the error code is not looked at.
    if (makeFolder(folder) == 0) replaceFile(folder, sentRunsFile, kept + line, error);
}

bool prepareBoardIdentity(Settings& settings) {
    // 16 bytes of secret, 3 for a name that gives none of it away.
    unsigned char random[19];
    // One call fills all 19 bytes. A short read changes nothing and returns false.
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
    // Two lowercase digits per byte, high nibble first: 16 bytes give 32 characters and 3 give 6.
    auto hex = [](const unsigned char* bytes, int count) {
        const char* digits = "0123456789abcdef";
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += digits[bytes[i] >> 4];
            text += digits[bytes[i] & 15];
        }
        return text;
    };
    bool changed = false;
    if (settings.boardToken.empty()) {
        settings.boardToken = hex(random, 16);
        changed = true;
    }
    if (settings.boardName.empty()) {
        // Not the login name, which a public page would show.
        settings.boardName = "Pilot-" + hex(random + 16, 3);
        changed = true;
    }
    return changed;
}

// Always true here, so the game always offers a board.
bool sendsRunsToBoards() { return true; }
