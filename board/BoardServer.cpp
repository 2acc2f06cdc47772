/*
 * Runs an HTTP leaderboard on httplib: it hands out signed tickets, records when a ticket's run
 * ends, takes replay uploads, and serves run records, replay files, board JSON and an HTML page.
 * Each accepted socket goes through GuardedServer, which caps concurrent connections per address
 * and wraps the socket in DeadlineStream so the whole request and reply have fixed deadlines. The
 * pre-routing handler then applies a per-minute request limit before the routes set up in
 * Impl::route dispatch to Impl's handlers. Handlers check their input first and touch Storage only
 * while holding storageLock. The constructor sets the routes, bind must succeed before serve
 * blocks in the listen loop, and stop ends that loop.
 */
#include "board/BoardServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "board/Storage.h"
#include "board/Submission.h"
#include "engine/SettingsFile.h"
#include "replay/RunDigest.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock milliseconds since the Unix epoch, unlike the steady Clock used for deadlines; these
// values are stored with tickets and later subtracted from one another, so they need a shared
// epoch.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Reads and writes one connection against deadlines of the whole request:
// httplib's own timeouts are per read, so a client sending a byte now and
// then would hold a thread for ever.
class DeadlineStream : public httplib::Stream {
public:
    // Both limits are absolute instants, so each wait only uses up what time is left rather than
    // starting a fresh timeout.
    DeadlineStream(socket_t socket, Clock::time_point readBy, Clock::time_point writeBy)
        : sock(socket), readBy(readBy), writeBy(writeBy) {}

    bool is_readable() const override { return wait(POLLIN, readBy); }
    bool is_writable() const override { return wait(POLLOUT, writeBy); }
    // Serves bytes from a 4096-byte buffer and refills it only when it is used up. For example, if
    // recv gets 4096 bytes and the caller asks for 100, 100 are returned, and the next 3996 come
    // from the buffer without polling. A timeout returns -1, and a closed peer returns 0.
    ssize_t read(char* ptr, size_t size) override {
        if (taken == held) {
            if (!is_readable()) return -1;
            ssize_t got;
            do got = recv(sock, buffer, sizeof buffer, 0);
            while (got < 0 && errno == EINTR);
            // A value of 0 (peer closed) or a real error is returned as is; taken and held stay
            // equal, so a later call tries recv again.
            if (got <= 0) return got;
            taken = 0;
            held = static_cast<std::size_t>(got);
        }
        // Asking for more than the buffer holds gives a short read and does not wait for more
        // data.
        const std::size_t given = std::min(size, held - taken);
        std::memcpy(ptr, buffer + taken, given);
        taken += given;
        return static_cast<ssize_t>(given);
    }
    // Makes one send per call, which may send fewer than size bytes; MSG_NOSIGNAL makes a closed
    // peer give an error instead of SIGPIPE.
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t sent;
        do sent = send(sock, ptr, size, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(getsockname, ip, port); }
    socket_t socket() const override { return sock; }

private:
    // Recomputes the time left on each pass, so retrying after EINTR never stretches the deadline;
    // a poll timeout or any other poll error gives false.
    bool wait(short event, Clock::time_point by) const {
        for (;;) {
            // Less than 1 ms left truncates to 0 and counts as expired.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(by - Clock::now()).count();
            if (left <= 0) return false;
            pollfd wanted{sock, event, 0};
            const int ready = poll(&wanted, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            return ready > 0;
        }
    }
    // The get argument is getpeername or getsockname. If the call fails or the family is neither
    // IPv4 nor IPv6, ip ends up empty and port 0, so all such connections share the empty-string
    // key in perAddressCount.
    void addressOf(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        ip.clear();
        port = 0;
        if (get(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        // Zero-filled so that an unhandled family copies out an empty string.
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
            inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
            port = ntohs(v4->sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
            inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
            port = ntohs(v6->sin6_port);
        }
        ip = text;
    }

    socket_t sock;
    Clock::time_point readBy, writeBy;
    char buffer[4096];
    // taken counts bytes already handed out and held counts bytes in buffer; taken never exceeds
    // held.
    std::size_t taken = 0, held = 0;
};

// One request a connection, which must arrive whole by its deadline and be
// answered within as long again; an address holds a few connections at once.
class GuardedServer : public httplib::Server {
public:
    // deadlineSeconds bounds reading, and writing is allowed twice that. A perAddress of zero or
    // less turns off the cap, and proxyAddress is exempt from it.
    GuardedServer(int deadlineSeconds, int perAddress, std::string proxyAddress)
        : deadline(std::chrono::seconds(deadlineSeconds)), perAddress(perAddress),
          proxyAddress(std::move(proxyAddress)) {}

private:
    bool process_and_close_socket(socket_t socket) override {
        const Clock::time_point start = Clock::now();
        // Both deadlines are measured from accept. With deadline 10 s, the request must arrive
        // whole by 10 s and the reply must be written by 20 s.
        DeadlineStream stream(socket, start + deadline, start + 2 * deadline);
        std::string address;
        int port = 0;
        // The address is read once and the same string is used to decrement below, so the admit
        // and release counts stay balanced.
        stream.get_remote_ip_and_port(address, port);
        bool done = false;
        if (admit(address)) {
            bool closed = false;
            // Passing true closes the connection after this single request. The count drops under
            // the lock afterwards, and erasing at zero keeps the map limited to addresses with
            // open connections.
            done = process_request(stream, true, closed, nullptr);
            std::lock_guard<std::mutex> hold(lock);
            if (--perAddressCount[address] == 0) perAddressCount.erase(address);
        } else {
            const std::string body = "{\"error\": \"too many connections at once from this address\"}\n";
            const std::string refusal = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                                        "Connection: close\r\nContent-Length: " +
                                        std::to_string(body.size()) + "\r\n\r\n" + body;
            // Sent without blocking and with the result ignored, so a client that is not reading
            // cannot hold this thread. There is no decrement here because admit did not increment.
            send(socket, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        // Shutting down writing before close sends the end of stream after any queued reply bytes;
        // refused connections return false.
        shutdown(socket, SHUT_WR);
        close(socket);
        return done;
    }

    // Checks and increments under one lock, so two connections arriving at the same moment cannot
    // both pass when the count is one below the cap. With perAddress 3, a fourth concurrent
    // connection is refused. Exempt addresses are still counted so that the decrement matches.
    bool admit(const std::string& address) {
        std::lock_guard<std::mutex> hold(lock);
        // A proxy speaks for everyone; it caps its clients itself.
        if (perAddress > 0 && address != proxyAddress) {
            const auto held = perAddressCount.find(address);
            if (held != perAddressCount.end() && held->second >= perAddress) return false;
        }
        ++perAddressCount[address];
        return true;
    }

    const Clock::duration deadline;
    const int perAddress;
    const std::string proxyAddress;
    std::mutex lock;
    std::map<std::string, int> perAddressCount;
};

// Passed to Storage::best as the limit on runs fetched for the boards.
const int boardLength = 20;

// Requests of each address in the current minute.
class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : perMinute(perMinute) {}
    bool allow(const std::string& address, std::int64_t now) {
        if (perMinute <= 0) return true;
        std::lock_guard<std::mutex> hold(lock);
        // now is in seconds here, since callers pass std::time, not nowMs.
        const std::int64_t minute = now / 60;
        if (minute != currentMinute) {
            counts.clear();
            currentMinute = minute;
        }
        // Refused requests still increment, so an address over its limit stays refused until the
        // minute rolls over.
        return ++counts[address] <= perMinute;
    }

private:
    int perMinute;
    std::mutex lock;
    std::int64_t currentMinute = 0;
    std::map<std::string, int> counts;
};

// jsonString supplies the quoting, so reason may contain any text.
std::string errorJson(const std::string& reason) { return "{\"error\": " + jsonString(reason) + "}"; }

void answer(httplib::Response& response, int status, const std::string& json) {
    response.status = status;
    response.set_content(json + "\n", "application/json");
}

// Mode 0 is arcade, and every other mode value is labelled a stage board.
const char* boardName(int mode) { return mode == 0 ? "arcade" : "stage"; }

// score, stage_reached, frames and rank appear only for verified runs, and other statuses get a
// null score. reason is filled only for rejected or unranked runs and is null otherwise.
std::string runJson(const StoredRun& run, int rank) {
    std::string json = "{\"id\": " + std::to_string(run.id) + ", \"status\": " + jsonString(run.status) +
                       ", \"name\": " + jsonString(run.name) + ", \"board\": " + jsonString(boardName(run.mode)) +
                       ", \"stage\": " + std::to_string(run.startStage) +
                       ", \"submitted\": " + std::to_string(run.submitted);
    if (run.status == "verified")
        json += ", \"score\": " + std::to_string(run.score) + ", \"stage_reached\": " +
                std::to_string(run.stageReached) + ", \"frames\": " + std::to_string(run.frames) +
                ", \"rank\": " + std::to_string(rank);
    else
        json += ", \"score\": null";
    json += ", \"reason\": " + (run.status == "rejected" || run.status == "unranked" ? jsonString(run.reason)
                                                                                  : std::string("null"));
    return json + ", \"ticketed\": " + (run.ticketed ? "true" : "false") + "}";
}

// Formats in UTC to the minute; for example, 0 seconds gives "1970-01-01 00:00".
std::string dateText(std::int64_t seconds) {
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm parts;
    gmtime_r(&at, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

std::string boardTitle(int mode, int stage) {
    return mode == 0 ? std::string("Arcade") : "Stage " + std::to_string(stage);
}

}  // namespace

// options is declared first, so it is built before requests, submissions and server, whose
// initializers read from options after the argument has been moved into it.
struct BoardServer::Impl {
    BoardOptions options;
    std::unique_ptr<Storage> storage;
    std::mutex storageLock;
    RateLimiter requests;
    RateLimiter submissions;
    GuardedServer server;

    Impl(BoardOptions given, std::unique_ptr<Storage> storage)
        : options(std::move(given)), storage(std::move(storage)), requests(options.requestsPerMinute),
          submissions(options.runsPerMinute),
          server(options.timeoutSeconds, options.connectionsPerAddress, options.proxyAddress) {}

    // Who sent it: behind the proxy, the address the proxy says.
    std::string clientOf(const httplib::Request& request) const {
        // X-Real-IP counts only when the connection comes from the configured proxy; from any
        // other peer the header is ignored, so a client cannot pick its own rate-limit key.
        if (!options.proxyAddress.empty() && request.remote_addr == options.proxyAddress &&
            request.has_header("X-Real-IP"))
            return request.get_header_value("X-Real-IP");
        return request.remote_addr;
    }

    // A field of a form, multipart or URL-encoded (as a browser's fetch sends it).
    static std::string field(const httplib::Request& request, const char* name) {
        // A missing field gives an empty string in both form encodings, and the validators below
        // then refuse it.
        if (request.is_multipart_form_data()) return request.has_file(name) ? request.get_file_value(name).content : "";
        return request.get_param_value(name);
    }

    // Validates the name and token, creates the ticket id and seed, claims the name, stores the
    // ticket, and replies with the signed ticket text. Empty random output is answered with 503
    // before anything is stored.
    void giveTicket(const httplib::Request& request, httplib::Response& response) {
        const std::string name = field(request, "name");
        const std::string token = field(request, "token");
        if (!validBoardName(name))
            return answer(response, 400, errorJson("a name is 1 to 16 printable characters, no space at the ends"));
        if (!validBoardToken(token)) return answer(response, 400, errorJson("the token is not one the game makes"));
        Ticket ticket;
        ticket.id = randomHex(16);
        const std::string seed = randomHex(4);
        if (ticket.id.empty() || seed.empty())
            return answer(response, 503, errorJson("the board has no randomness to give"));
        // The seed is hex text read into a 32-bit value.
        ticket.seed = static_cast<std::uint32_t>(std::stoul(seed, nullptr, 16));
        ticket.name = name;
        ticket.tokenHash = tokenHash(token);
        ticket.issuedMs = nowMs();
        {
            // The name claim and the ticket insert share one lock, so no other request can claim
            // the name between them. The claim time is in seconds.
            std::lock_guard<std::mutex> hold(storageLock);
            if (storage->claimName(name, ticket.tokenHash, ticket.issuedMs / 1000) == Storage::Claim::Refused)
                return answer(response, 400, errorJson("this name belongs to another player"));
            storage->addTicket(ticket);
        }
        // Signing happens outside the lock because it only reads the ticket's own fields and the
        // secret.
        const std::string text =
            signedTicket(options.secret, ticket.id, ticket.issuedMs, ticket.seed, name, ticket.tokenHash);
        answer(response, 201, "{\"ticket\": " + jsonString(text) + ", \"seed\": " + std::to_string(ticket.seed) + "}");
    }

    // The game says a ticket's run ended: the board's clock is what counts.
    void endTicket(const httplib::Request& request, httplib::Response& response) {
        // The time is taken before any parsing, so the stored end is when the request was handled.
        // after_ms is this time minus issuedMs, both from nowMs.
        const std::int64_t now = nowMs();
        TicketText text;
        const std::string digest = field(request, "digest");
        if (!parseTicket(field(request, "ticket"), text))
            return answer(response, 400, errorJson("the ticket is not one this board gave"));
        // Only exactly 64 lowercase hex digits pass; uppercase digits are refused.
        if (digest.size() != 64 || digest.find_first_not_of("0123456789abcdef") != std::string::npos)
            return answer(response, 400, errorJson("the digest is 64 hex digits"));
        std::lock_guard<std::mutex> hold(storageLock);
        const std::optional<Ticket> record = storage->ticket(text.id);
        // An unknown id and a bad signature get the same reply, so the two cases are not told
        // apart.
        if (!record || !ticketHolds(options.secret, text, record->name, record->tokenHash))
            return answer(response, 400, errorJson("the ticket is not one this board gave"));
        if (!storage->endTicket(text.id, digest, now))
            return answer(response, 409, errorJson("this ticket's run has ended already"));
        answer(response, 200, "{\"ended\": " + std::to_string(now) + ", \"after_ms\": " +
                                  std::to_string(now - record->issuedMs) + "}");
    }

    // Checks run cheapest first: rate limit, form shape, name and token, the replay's claim and
    // its size caps, then the full decode, the digest and the ticket. Each failure returns before
    // any storage is written.
    void submit(const httplib::Request& request, httplib::Response& response) {
        if (!submissions.allow(clientOf(request), std::time(nullptr)))
            return answer(response, 429, errorJson("too many runs from this address; try again in a minute"));
        if (!request.is_multipart_form_data() || !request.has_file("replay") || !request.has_file("name") ||
            !request.has_file("token"))
            return answer(response, 400, errorJson("send multipart/form-data with replay, name and token"));
        // A reference into the request, so the upload is copied only once, into replay.
        const std::string& file = request.get_file_value("replay").content;
        const std::string name = request.get_file_value("name").content;
        const std::string token = request.get_file_value("token").content;
        if (!validBoardName(name))
            return answer(response, 400, errorJson("a name is 1 to 16 printable characters, no space at the ends"));
        if (!validBoardToken(token)) return answer(response, 400, errorJson("the token is not one the game makes"));
        const std::vector<Uint8> replay(file.begin(), file.end());
        RunClaim claim;
        std::string reason;
        // The claimed unpacked size and frame count are checked against the caps before
        // decodeReplay runs, so a recording that is too large is refused before it is decoded.
        if (!readClaim(replay, claim, reason)) return answer(response, 400, errorJson(reason));
        if (claim.gameVersion != options.gameVersion)
            return answer(response, 400,
                          errorJson("the run was recorded by ninefold " + claim.gameVersion +
                                    "; this board takes runs of ninefold " + options.gameVersion));
        if (claim.readsSize > options.maxUnpackedBytes)
            return answer(response, 413,
                          errorJson("the recording unpacks to more than " +
                                    std::to_string(options.maxUnpackedBytes) + " bytes"));
        if (claim.frames > options.caps.maxFrames)
            return answer(response, 413,
                          errorJson("the run is longer than " + std::to_string(options.caps.maxFrames) + " frames"));
        Replay run;
        if (!decodeReplay(replay.data(), replay.size(), options.gameVersion, run, reason))
            return answer(response, 400, errorJson(reason));
        const std::string digest = runDigest(run);
        if (digest.empty()) return answer(response, 400, errorJson("the recording is corrupted"));
        TicketText ticket;
        // The ticket travels inside the replay, and an empty ticket means the run was unticketed.
        const bool ticketed = !run.ticket.empty();
        if (ticketed && !parseTicket(run.ticket, ticket))
            return answer(response, 403, errorJson("the ticket is not one this board gave"));
        if (!ticketed && options.refuseUnticketed)
            return answer(response, 403, errorJson("this board ranks only runs played under its tickets"));
        StoredRun entry;
        entry.name = name;
        entry.submitted = std::time(nullptr);
        entry.mode = claim.mode;
        entry.startStage = claim.startStage;
        entry.claimedScore = claim.endScore;
        entry.ticketed = ticketed;
        const std::string hash = tokenHash(token);
        AddedRun added;
        {
            std::lock_guard<std::mutex> hold(storageLock);
            // The name claim, ticket check and insert share one lock, so all three see the same
            // storage state.
            if (storage->claimName(name, hash, entry.submitted) == Storage::Claim::Refused)
                return answer(response, 400, errorJson("this name belongs to another player"));
            if (ticketed) {
                const std::optional<Ticket> record = storage->ticket(ticket.id);
                const std::string problem = ticketProblem(options.secret, ticket, record ? &*record : nullptr, name,
                                                          hash, run, digest, options.timing);
                if (!problem.empty())
                    return answer(response, problem.rfind("the ticket was used", 0) == 0 ? 409 : 403,
                                  errorJson(problem));
            }
            added = storage->addRun(entry, replay, digest, ticketed ? ticket.id : "");
        }
        // A 202 pending reply means the run was stored and not yet ranked; sameRun holds the id of
        // the earlier identical run.
        if (added.sameRun != 0)
            return answer(response, 409,
                          errorJson("this run was sent already, as run " + std::to_string(added.sameRun)));
        if (added.ticketTaken) return answer(response, 409, errorJson("the ticket was used by another run"));
        answer(response, 202, "{\"id\": " + std::to_string(added.id) + ", \"status\": \"pending\"}");
    }

    void showRun(const httplib::Request& request, httplib::Response& response) {
        std::optional<StoredRun> run;
        int rank = 0;
        {
            std::lock_guard<std::mutex> hold(storageLock);
            // The route's pattern allows at most 15 digits, and 999999999999999 fits in a long
            // long, so stoll cannot overflow here.
            run = storage->run(std::stoll(request.matches[1]));
            if (run && run->status == "verified") rank = storage->rankOf(*run);
        }
        if (!run) return answer(response, 404, errorJson("no such run"));
        answer(response, 200, runJson(*run, rank));
    }

    void sendReplay(const httplib::Request& request, httplib::Response& response) {
        std::optional<std::vector<Uint8>> replay;
        const std::int64_t id = std::stoll(request.matches[1]);
        {
            std::lock_guard<std::mutex> hold(storageLock);
            replay = storage->replay(id);
        }
        if (!replay) return answer(response, 404, errorJson("no verified run has that number"));
        // The download is named run-ID.nfr after the requested id.
        response.set_header("Content-Disposition", "attachment; filename=\"run-" + std::to_string(id) + ".nfr\"");
        response.set_content(std::string(replay->begin(), replay->end()), "application/octet-stream");
    }

    // Every board's best runs: arcade, then stages 1 to 9; those played
    // under a ticket, or those without one.
    std::vector<std::pair<std::string, std::vector<StoredRun>>> boards(bool ticketed) {
        std::vector<std::pair<std::string, std::vector<StoredRun>>> all;
        all.emplace_back("arcade", std::vector<StoredRun>());
        for (int stage = 1; stage <= 9; ++stage) all.emplace_back(std::to_string(stage), std::vector<StoredRun>());
        std::vector<StoredRun> runs;
        {
            std::lock_guard<std::mutex> hold(storageLock);
            runs = storage->best(ticketed, boardLength);
        }
        for (StoredRun& run : runs)
            if (run.startStage >= 1 && run.startStage <= 9)
                all[run.mode == 0 ? 0 : run.startStage].second.push_back(std::move(run));
        return all;
    }

    // The result looks like {"version": ..., "arcade": [...], "stages": {"1": [...], ...},
    // "apart": {the same for unticketed runs}}.
    void showBoards(httplib::Response& response) {
        answer(response, 200,
               "{\"version\": " + jsonString(options.gameVersion) + ", " + boardsJson(true) +
                   ", \"apart\": {" + boardsJson(false) + "}}");
    }

    // Returns a fragment with no opening brace. Since boards always yields stages 1 to 9, the
    // "stages" object is always opened, and the final "}" closes it.
    std::string boardsJson(bool ticketed) {
        std::string json = "\"arcade\": ";
        bool firstStage = true;
        for (const auto& [key, runs] : boards(ticketed)) {
            if (key != "arcade") {
                json += firstStage ? ", \"stages\": {" : ", ";
                json += jsonString(key) + ": ";
                firstStage = false;
            }
            json += "[";
            int rank = 0;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                // Ranked as /api/runs/ID ranks: ties share the better place.
                if (i == 0 || runs[i].score != runs[i - 1].score) rank = static_cast<int>(i) + 1;
                json += (i ? ", " : "") + runJson(runs[i], rank);
            }
            json += "]";
        }
        return json + "}";
    }

    void showPage(const httplib::Request& request, httplib::Response& response) {
        std::string page =
            "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Ninefold board</title>"
            "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:2em}"
            "td,th{padding:.2em .8em;border-bottom:1px solid #ccc;text-align:left}</style></head><body>\n"
            "<h1>Ninefold board</h1>\n<p>Runs of ninefold " +
            htmlEscaped(options.gameVersion) +
            ", each played again by the board before it ranks.</p>\n"
            "<form method=\"get\" action=\"/\"><label>Player <input name=\"player\" maxlength=\"16\"></label> "
            "<button>Show runs</button></form>\n";
        // Whatever the query holds is looked up as given and escaped before being echoed into the
        // page, and at most 50 runs are listed.
        const std::string player = request.get_param_value("player");
        if (!player.empty()) {
            std::vector<StoredRun> runs;
            {
                std::lock_guard<std::mutex> hold(storageLock);
                runs = storage->playerRuns(player, 50);
            }
            page += "<h2>Runs of " + htmlEscaped(player) + "</h2>\n<table id=\"player\"><tr><th>Run</th>"
                    "<th>Board</th><th>Status</th><th>Score</th><th>Date</th><th>Reason</th></tr>\n";
            for (const StoredRun& run : runs)
                page += "<tr><td>" + std::to_string(run.id) + "</td><td>" + boardTitle(run.mode, run.startStage) +
                        (run.ticketed ? "" : " (no ticket)") +
                        "</td><td>" + run.status + "</td><td>" +
                        (run.status == "verified" ? std::to_string(run.score) : "") + "</td><td>" +
                        dateText(run.submitted) + "</td><td>" + htmlEscaped(run.reason) + "</td></tr>\n";
            page += "</table>\n";
        }
        // Ticketed boards come first. Empty boards are skipped, except the ticketed arcade board,
        // which always gets a table.
        for (const bool ticketed : {true, false}) {
            for (const auto& [key, runs] : boards(ticketed)) {
                if (runs.empty() && (key != "arcade" || !ticketed)) continue;
                const std::string title = (key == "arcade" ? "Arcade" : "Stage " + key) +
                                          (ticketed ? "" : ", runs played without a ticket");
                page += "<h2>" + title + "</h2>\n<table class=\"board\" id=\"board-" +
                        (ticketed ? "" : "apart-") + key +
                        "\"><tr><th>Rank</th><th>Name</th><th>Score</th><th>Stage reached</th><th>Date</th>"
                        "<th>Replay</th></tr>\n";
                int rank = 0;
                for (std::size_t i = 0; i < runs.size(); ++i) {
                    if (i == 0 || runs[i].score != runs[i - 1].score) rank = static_cast<int>(i) + 1;
                    const std::string id = std::to_string(runs[i].id);
                    page += "<tr><td>" + std::to_string(rank) + "</td><td class=\"name\">" + htmlEscaped(runs[i].name) +
                            "</td><td>" + std::to_string(runs[i].score) + "</td><td>" +
                            std::to_string(runs[i].stageReached) + "</td><td>" + dateText(runs[i].submitted) +
                            "</td><td><a href=\"/api/runs/" + id + "/replay\">run-" + id + ".nfr</a></td></tr>\n";
                }
                page += "</table>\n";
            }
        }
        page += "</body></html>\n";
        // Stops all scripts and outside loads; inline styles are allowed for the page's style
        // block, and form-action 'self' lets the player form submit to this server.
        response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
        response.set_content(page, "text/html; charset=utf-8");
    }

    // Called once from the constructor, before bind, since routes and handlers must be set before
    // the server accepts connections.
    void route() {
        server.set_payload_max_length(options.maxBodyBytes);
        // These are httplib's per-read limits; the whole-request limit comes from DeadlineStream.
        server.set_read_timeout(options.timeoutSeconds, 0);
        server.set_write_timeout(options.timeoutSeconds, 0);
        // One request a connection, so that its deadline is the request's.
        server.set_keep_alive_max_count(1);
        const int threads = options.threads;
        // Each server gets a fixed pool of options.threads workers.
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        // Runs before every route, the HTML page included, keyed by clientOf.
        server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            if (requests.allow(clientOf(request), std::time(nullptr)))
                return httplib::Server::HandlerResponse::Unhandled;
            answer(response, 429, errorJson("too many requests from this address; try again in a minute"));
            return httplib::Server::HandlerResponse::Handled;
        });
        server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
        // Errors the library answers itself (too large, unknown path) get the API's JSON too.
        server.set_error_handler([this](const httplib::Request&, httplib::Response& response) {
            // A body already written by a handler is left alone; only the library's own error
            // replies are turned into JSON.
            if (!response.body.empty()) return;
            if (response.status == 413)
                answer(response, 413, errorJson("the request is larger than " +
                                                std::to_string(options.maxBodyBytes) + " bytes"));
            else
                answer(response, response.status,
                       errorJson(response.status == 404 ? "no such page" : "the request could not be read"));
        });
        // A database that fails answers 503; the request changes nothing.
        server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            answer(response, 503, errorJson("the board's database is not available"));
        });
        server.Post("/api/runs", [this](const auto& request, auto& response) { submit(request, response); });
        server.Post("/api/tickets", [this](const auto& request, auto& response) { giveTicket(request, response); });
        server.Post("/api/tickets/end", [this](const auto& request, auto& response) { endTicket(request, response); });
        // httplib matches the whole path, so /api/runs/5/replay goes to the next route, not this
        // one.
        server.Get(R"(/api/runs/(\d{1,15}))", [this](const auto& request, auto& response) { showRun(request, response); });
        server.Get(R"(/api/runs/(\d{1,15})/replay)",
                   [this](const auto& request, auto& response) { sendReplay(request, response); });
        server.Get("/api/boards", [this](const auto&, auto& response) { showBoards(response); });
        server.Get("/", [this](const auto& request, auto& response) { showPage(request, response); });
    }
};

BoardServer::BoardServer(BoardOptions options, std::unique_ptr<Storage> storage)
    : impl(std::make_unique<Impl>(std::move(options), std::move(storage))) {
    impl->route();
}

BoardServer::~BoardServer() = default;

// Returns the port that was bound, which matters when options.port is 0 and the system picks one,
// or -1 with a message in error.
int BoardServer::bind(std::string& error) {
    // SO_REUSEADDR alone: httplib's default SO_REUSEPORT would let a second
    // board listen beside the first and split the runs between them.
    impl->server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Cleared so that a stale errno is not appended to a failure the library reports without
    // setting one.
    errno = 0;
    // Port 0 asks for any free port, and bind_to_any_port returns it or -1. Otherwise
    // bind_to_port's bool becomes the configured port or -1.
    const int port = impl->options.port == 0 ? impl->server.bind_to_any_port(impl->options.host)
                     : impl->server.bind_to_port(impl->options.host.c_str(), impl->options.port) ? impl->options.port
                                                                                                : -1;
    if (port <= 0) {
        error = "cannot listen on " + impl->options.host + ":" + std::to_string(impl->options.port);
        if (errno != 0) error += ": " + std::string(std::strerror(errno));
        return -1;
    }
    return port;
}

// Blocks in httplib's accept loop until stop is called from another thread.
void BoardServer::serve() { impl->server.listen_after_bind(); }

void BoardServer::stop() { impl->server.stop(); }
