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
    // "pending", "verified", "rejected", or "unranked": verified once, but no
    // longer by the board's current verifier.
    std::string status;
    int mode = 0;                // Replay::Mode: 0 arcade, 1 one stage
    int startStage = 1;
    int claimedScore = 0;
    int score = 0;               // as re-played (verified)
    int stageReached = 0;
    std::int64_t frames = 0;
    std::string reason;          // why it was rejected or unranked
    bool ticketed = false;       // played under one of the board's tickets
};

// A ticket the board gave for one run of one player. Times in milliseconds
// since 1970; `endedMs` 0 until the game says the run ended.
struct Ticket {
    std::string id;
    std::string name;
    std::string tokenHash;
    std::int64_t issuedMs = 0;
    std::uint32_t seed = 0;
    std::int64_t endedMs = 0;
    std::string digest;       // of the run that ended under it
    std::int64_t usedBy = 0;  // the run submitted with it
};

// What adding a run did: its id, or the run with the same inputs already
// there, or the ticket taken by another run meanwhile.
struct AddedRun {
    std::int64_t id = 0;
    std::int64_t sameRun = 0;
    bool ticketTaken = false;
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
    // Adds a pending run unless a run with the same `digest` (runDigest) is
    // pending, verified or unranked; with `ticketId`, also marks that ticket
    // used by it, in the same transaction.
    virtual AddedRun addRun(const StoredRun& run, const std::vector<Uint8>& replay, const std::string& digest,
                            const std::string& ticketId) = 0;
    virtual std::optional<StoredRun> run(std::int64_t id) = 0;
    // 1 + the verified runs of the same board (and kind, ticketed or not) that scored more.
    virtual int rankOf(const StoredRun& run) = 0;
    // The replay of a verified run.
    virtual std::optional<std::vector<Uint8>> replay(std::int64_t id) = 0;
    // The best `count` verified runs of every board (arcade, then stages 1
    // to 9), best first, in one query: ticketed runs, or those played
    // without a ticket.
    virtual std::vector<StoredRun> best(bool ticketed, int count) = 0;
    // A player's latest runs, any status.
    virtual std::vector<StoredRun> playerRuns(const std::string& name, int count) = 0;

    // Takes the oldest pending run nobody holds; runs already taken
    // `maxAttempts` times by workers that never finished are rejected.
    virtual std::optional<Job> takeJob(const std::string& lease, std::int64_t now, int leaseSeconds,
                                       int maxAttempts) = 0;
    // False when the lease was lost (the run went to another worker).
    virtual bool finishJob(const Job& job, const Finding& finding) = 0;
    // Gives the run back to the queue, to be taken again from `untilSeconds`
    // on, without counting the attempt: a verification the machine was too
    // busy to finish. False when the lease was lost.
    virtual bool postponeJob(const Job& job, std::int64_t untilSeconds) = 0;

    virtual void addTicket(const Ticket& ticket) = 0;
    virtual std::optional<Ticket> ticket(const std::string& id) = 0;
    // Stamps the end of a ticket's run once; false when it had ended before.
    virtual bool endTicket(const std::string& id, const std::string& digest, std::int64_t nowMs) = 0;

    // The verified runs, oldest first, with their replays, for the
    // re-verification of a new release: `afterId` pages through them.
    virtual std::vector<Job> rankedRuns(std::int64_t afterId, int count) = 0;
    // A verified run that no longer verifies leaves the boards, with the reason.
    virtual bool unrank(std::int64_t id, const std::string& reason) = 0;
};

// `sqlite:PATH` or `postgresql://…` (also `postgres://…`); null with the
// reason in `error` when it cannot be opened.
std::unique_ptr<Storage> openStorage(const std::string& address, std::string& error);

// The shared reason for runs whose workers kept dying.
std::string abandonedReason(int attempts);
