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
    BoardClient();
    ~BoardClient();  // gives up what is under way
    BoardClient(const BoardClient&) = delete;
    BoardClient& operator=(const BoardClient&) = delete;

    // Starts sending `replay` to `board` (its address); false when a
    // submission is still under way.
    bool submit(const std::string& board, std::vector<Uint8> replay, const std::string& name,
                const std::string& token);
    bool busy() const { return running; }

    // The news: a headline and a detail of at most 160 characters each.
    // Copied into the caller's strings (which should have that room
    // reserved) only when it changed since `seen`; returns its number.
    unsigned news(unsigned seen, std::string& headline, std::string& detail) const;
    // For what the screen itself has to say (a slot without a run).
    void tell(const std::string& headline, const std::string& detail);

private:
    void send(std::string board, std::vector<Uint8> replay, std::string name, std::string token);

    mutable std::mutex lock;
    std::string headline;
    std::string detail;
    unsigned number = 0;
    std::thread worker;
    std::atomic<bool> running{false};
    std::atomic<bool> cancelled{false};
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
