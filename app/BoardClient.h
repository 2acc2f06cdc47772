#pragma once
#include <SDL.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Settings;

// Sends a best run to the scoreboard and follows it until the board has
// played it, all on a thread of its own with libcurl: a screen never waits
// for the network, it only reads the latest two lines of news.
class BoardClient {
public:
    // `sentFolder`: where the runs sent to each board are listed (SentRuns).
    explicit BoardClient(std::string sentFolder = "./Replays");
    ~BoardClient();  // gives up what is under way
    BoardClient(const BoardClient&) = delete;
    BoardClient& operator=(const BoardClient&) = delete;

    // Starts sending `replay` to `board` (its address); false when a
    // submission is still under way. `digest` is the run's runDigest: a run
    // the board took once is never sent to it again (see SentRuns).
    bool submit(const std::string& board, std::vector<Uint8> replay, const std::string& name,
                const std::string& token, const std::string& digest);

    // Tells `board`, on a thread of its own, that the run of `ticket` ended
    // with the run whose runDigest is `digest`, so that the board's clock
    // stamps the end even if the run is sent much later.
    void tellRunEnded(const std::string& board, const std::string& ticket, const std::string& digest);
    bool busy() const { return running; }

    // The news: a headline and a detail of at most 160 characters each.
    // Copied into the caller's strings (which should have that room
    // reserved) only when it changed since `seen`; returns its number.
    unsigned news(unsigned seen, std::string& headline, std::string& detail) const;
    // For what the screen itself has to say (a slot without a run).
    void tell(const std::string& headline, const std::string& detail);

private:
    void send(std::string board, std::vector<Uint8> replay, std::string name, std::string token,
              std::string digest);

    const std::string sentFolder;
    mutable std::mutex lock;
    std::string headline;
    std::string detail;
    unsigned number = 0;
    std::thread worker;
    std::thread ender;
    std::atomic<bool> running{false};
    std::atomic<bool> cancelled{false};
};

// A ticket for one ranked run: the board's signed text and the seed the
// run's random generator starts from.
struct BoardTicket {
    std::string text;
    unsigned seed = 0;
};
// Asks `board` for a ticket as a run starts, waiting at most `timeoutMs`:
// false (and the run plays without one) when the board does not answer in
// time or refuses.
bool requestTicket(const std::string& board, const std::string& name, const std::string& token, long timeoutMs,
                   BoardTicket& ticket);

// The runs sent to each board, in a file of the replays folder: a run is
// sent to a board at most once, whichever slot holds it.
class SentRuns {
public:
    explicit SentRuns(std::string folder = "./Replays");
    // The board's number for the run, or 0 when it was never taken there.
    long long runAt(const std::string& board, const std::string& digest) const;
    void remember(const std::string& board, const std::string& digest, long long id);

private:
    std::string folder;
};

// Whether this build sends runs to a board at all; where it does not, the
// game offers no board.
bool sendsRunsToBoards();

// Gives the settings a new secret token and a board name ("Pilot-" and six
// random hex digits) when they have none; true when it changed them, so
// that they are saved before the first submission.
bool prepareBoardIdentity(Settings& settings);

// Reads a JSON reply's number or string field; the board's replies only.
bool jsonNumber(const std::string& json, const std::string& field, long long& value);
bool jsonText(const std::string& json, const std::string& field, std::string& value);
