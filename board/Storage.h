#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One submitted run as the board keeps it.
struct StoredRun {
    std::int64_t id = 0;
    std::string name;
    std::int64_t submitted = 0;  // seconds since 1970, UTC
    std::string status;          // "pending", "verified" or "rejected"
    int mode = 0;                // Replay::Mode: 0 arcade, 1 one stage
    int startStage = 1;
    int claimedScore = 0;
    int score = 0;               // as re-played (verified)
    int stageReached = 0;
    std::int64_t frames = 0;
    std::string reason;          // why it was rejected
};

// A pending run taken by a worker until `leaseUntil`; a worker that dies
// lets the lease run out and the run goes back to the queue.
struct Job {
    std::int64_t id = 0;
    std::string lease;  // the taker's mark: only it may finish the job
    int mode = 0;
    int startStage = 1;
    int claimedScore = 0;
    std::vector<Uint8> replay;
};

// What a finished job leaves: verified with its figures, or rejected with
// the reason. A rejected run keeps no replay.
struct Finding {
    bool verified = false;
    int score = 0;
    int stageReached = 0;
    std::int64_t frames = 0;
    std::string reason;
};

// The board's database: players, runs and the queue of runs to verify. One
// object per thread or process; `now` is seconds since 1970.
class Storage {
public:
    virtual ~Storage() = default;

    enum class Claim { Registered, Holder, Refused };
    // Registers `name` to the token's hash, or tells whether the hash is the
    // one registered.
    virtual Claim claimName(const std::string& name, const std::string& tokenHash, std::int64_t now) = 0;
    virtual std::int64_t addRun(const StoredRun& run, const std::vector<Uint8>& replay) = 0;
    virtual std::optional<StoredRun> run(std::int64_t id) = 0;
    // 1 + the verified runs of the same board that scored more.
    virtual int rankOf(const StoredRun& run) = 0;
    // The replay of a verified run.
    virtual std::optional<std::vector<Uint8>> replay(std::int64_t id) = 0;
    // The best verified runs of one board: arcade (mode 0) or one stage.
    virtual std::vector<StoredRun> best(int mode, int startStage, int count) = 0;
    // A player's latest runs, any status.
    virtual std::vector<StoredRun> playerRuns(const std::string& name, int count) = 0;

    // Takes the oldest pending run nobody holds; runs already taken
    // `maxAttempts` times by workers that never finished are rejected.
    virtual std::optional<Job> takeJob(const std::string& lease, std::int64_t now, int leaseSeconds,
                                       int maxAttempts) = 0;
    // False when the lease was lost (the run went to another worker).
    virtual bool finishJob(const Job& job, const Finding& finding) = 0;
};

// `sqlite:PATH` or `postgresql://…` (also `postgres://…`); null with the
// reason in `error` when it cannot be opened.
std::unique_ptr<Storage> openStorage(const std::string& address, std::string& error);

// The shared reason for runs whose workers kept dying.
std::string abandonedReason(int attempts);
