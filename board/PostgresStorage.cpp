/*
 * Implements the Storage interface on one PostgreSQL connection through libpqxx, holding players
 * and their token hashes, submitted runs with their replays, and play tickets. Each method opens
 * its own transaction on that connection and commits or aborts it before returning, so calls on
 * one instance must not overlap. A run starts as 'pending', is leased to a worker by takeJob, and
 * ends as 'verified' or 'rejected' through finishJob, or goes back to the queue through
 * postponeJob; unrank can later turn a verified run into 'unranked'. The constructor creates the
 * schema before anything else, and openPostgresStorage turns a failed connection or schema setup
 * into an error string.
 */
#include <pqxx/pqxx>

#include "board/Storage.h"

namespace {

// Every statement uses IF NOT EXISTS, so running the schema on each start leaves an existing
// database as it is. The partial unique index lets at most one run that is not rejected hold a
// given digest, while a rejected run's replay can be sent again.
const char* const schema = R"(
CREATE TABLE IF NOT EXISTS players (
  name TEXT PRIMARY KEY, token_hash TEXT NOT NULL, created BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS runs (
  id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, submitted BIGINT NOT NULL,
  status TEXT NOT NULL, mode INTEGER NOT NULL, start_stage INTEGER NOT NULL,
  claimed_score INTEGER NOT NULL, score INTEGER NOT NULL DEFAULT 0,
  stage_reached INTEGER NOT NULL DEFAULT 0, frames BIGINT NOT NULL DEFAULT 0,
  reason TEXT NOT NULL DEFAULT '', replay BYTEA,
  lease TEXT, lease_until BIGINT NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS runs_queue ON runs (status, id);
CREATE INDEX IF NOT EXISTS runs_board ON runs (mode, start_stage, status, score);
CREATE INDEX IF NOT EXISTS runs_player ON runs (name, id);
ALTER TABLE runs ADD COLUMN IF NOT EXISTS digest TEXT;
ALTER TABLE runs ADD COLUMN IF NOT EXISTS ticketed INTEGER NOT NULL DEFAULT 0;
CREATE UNIQUE INDEX IF NOT EXISTS runs_digest ON runs (digest) WHERE status <> 'rejected';
CREATE TABLE IF NOT EXISTS tickets (
  id TEXT PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL, issued_ms BIGINT NOT NULL,
  seed BIGINT NOT NULL, ended_ms BIGINT NOT NULL DEFAULT 0, digest TEXT NOT NULL DEFAULT '',
  used_by BIGINT NOT NULL DEFAULT 0);
)";

// The column order here sets the indices readRun reads, 0 through 11; adding or moving a column
// means changing readRun to match.
const std::string runColumns =
    "id, name, submitted, status, mode, start_stage, claimed_score, score, stage_reached, frames, reason, ticketed";

pqxx::binarystring toBytes(const std::vector<Uint8>& bytes) {
    return pqxx::binarystring(bytes.data(), bytes.size());
}

std::vector<Uint8> fromBytes(const pqxx::field& field) {
    const pqxx::binarystring bytes(field);
    return std::vector<Uint8>(bytes.data(), bytes.data() + bytes.size());
}

// Expects a row in runColumns order. ticketed is stored as an INTEGER, and any value other than
// zero reads as true.
StoredRun readRun(const pqxx::row& row) {
    StoredRun run;
    run.id = row[0].as<std::int64_t>();
    run.name = row[1].as<std::string>();
    run.submitted = row[2].as<std::int64_t>();
    run.status = row[3].as<std::string>();
    run.mode = row[4].as<int>();
    run.startStage = row[5].as<int>();
    run.claimedScore = row[6].as<int>();
    run.score = row[7].as<int>();
    run.stageReached = row[8].as<int>();
    run.frames = row[9].as<std::int64_t>();
    run.reason = row[10].as<std::string>();
    run.ticketed = row[11].as<int>() != 0;
    return run;
}

std::vector<StoredRun> readRuns(const pqxx::result& rows) {
    std::vector<StoredRun> runs;
    for (const pqxx::row& row : rows) runs.push_back(readRun(row));
    return runs;
}

class PostgresStorage : public Storage {
public:
    // The connection opens in the member initializer, so a bad address throws before any schema
    // work. The advisory lock is scoped to the transaction and is released by the commit.
    explicit PostgresStorage(const std::string& address) : connection(address) {
        pqxx::work work(connection);
        // Servers and workers starting together make the tables once.
        work.exec("SELECT pg_advisory_xact_lock(3094)");
        work.exec(schema);
        work.commit();
    }

    // Returns Registered when the insert adds the name. When the name is already taken, it
    // compares the stored token hash: an equal hash gives Holder, and a different hash, or no row
    // at all, gives Refused.
    Claim claimName(const std::string& name, const std::string& tokenHash, std::int64_t now) override {
        pqxx::work work(connection);
        const pqxx::result added = work.exec_params(
            "INSERT INTO players (name, token_hash, created) VALUES ($1, $2, $3) ON CONFLICT (name) DO NOTHING",
            name, tokenHash, now);
        if (added.affected_rows() == 1) {
            work.commit();
            return Claim::Registered;
        }
        const pqxx::result held = work.exec_params("SELECT token_hash FROM players WHERE name = $1", name);
        work.commit();
        return !held.empty() && held[0][0].as<std::string>() == tokenHash ? Claim::Holder : Claim::Refused;
    }

    // The digest conflict targets the partial index, so a rejected run with the same digest does
    // not block the insert. When a ticket id is given, the insert and the ticket's use commit
    // together or not at all.
    AddedRun addRun(const StoredRun& entry, const std::vector<Uint8>& replay, const std::string& digest,
                    const std::string& ticketId) override {
        pqxx::work work(connection);
        // Two fronts adding the same run at once: the second waits for the
        // first and adds nothing.
        const pqxx::result added = work.exec_params(
            "INSERT INTO runs (name, submitted, status, mode, start_stage, claimed_score, replay, digest, ticketed) "
            "VALUES ($1, $2, 'pending', $3, $4, $5, $6, $7, $8) "
            "ON CONFLICT (digest) WHERE status <> 'rejected' DO NOTHING RETURNING id",
            entry.name, entry.submitted, entry.mode, entry.startStage, entry.claimedScore, toBytes(replay), digest,
            entry.ticketed ? 1 : 0);
        AddedRun result;
        // No returned row means a live run already has this digest; its id goes into sameRun and
        // id stays at its default. If the select finds nothing, neither field is set.
        if (added.empty()) {
            const pqxx::result same =
                work.exec_params("SELECT id FROM runs WHERE digest = $1 AND status <> 'rejected'", digest);
            work.commit();
            if (!same.empty()) result.sameRun = same[0][0].as<std::int64_t>();
            return result;
        }
        result.id = added[0][0].as<std::int64_t>();
        // Claims the ticket only while used_by is still 0. If another run already used it, the new
        // run is rolled back and the result has zeros in its first two fields and true in its
        // third.
        if (!ticketId.empty() &&
            work.exec_params("UPDATE tickets SET used_by = $1 WHERE id = $2 AND used_by = 0", result.id, ticketId)
                    .affected_rows() != 1) {
            work.abort();
            return AddedRun{0, 0, true};
        }
        work.commit();
        return result;
    }

    std::optional<StoredRun> run(std::int64_t id) override {
        pqxx::work work(connection);
        const pqxx::result rows = work.exec_params("SELECT " + runColumns + " FROM runs WHERE id = $1", id);
        work.commit();
        if (rows.empty()) return std::nullopt;
        return readRun(rows[0]);
    }

    // The rank is one plus the number of verified runs on the same board (mode, start stage and
    // ticketed) with a strictly higher score, so equal scores share a rank. For example, with 900,
    // 800 and 800 on the board, an entry scoring 800 ranks 2.
    int rankOf(const StoredRun& entry) override {
        pqxx::work work(connection);
        const pqxx::result rows = work.exec_params(
            "SELECT COUNT(*) FROM runs WHERE status = 'verified' AND mode = $1 AND start_stage = $2 AND score > $3 "
            "AND ticketed = $4",
            entry.mode, entry.startStage, entry.score, entry.ticketed ? 1 : 0);
        work.commit();
        return 1 + rows[0][0].as<int>();
    }

    // Only verified runs give out their replay; any other status, or a NULL replay column, yields
    // nothing.
    std::optional<std::vector<Uint8>> replay(std::int64_t id) override {
        pqxx::work work(connection);
        const pqxx::result rows =
            work.exec_params("SELECT replay FROM runs WHERE id = $1 AND status = 'verified'", id);
        work.commit();
        if (rows.empty() || rows[0][0].is_null()) return std::nullopt;
        return fromBytes(rows[0][0]);
    }

    // Returns at most count verified runs per (mode, start stage) board, drawn from ticketed or
    // unticketed runs only. ROW_NUMBER breaks score ties by id, so an equal score never pushes the
    // list past count. For example, with count 3 and scores 500, 500, 400, 300, it returns both
    // 500s (lower id first) and the 400.
    std::vector<StoredRun> best(bool ticketed, int count) override {
        pqxx::work work(connection);
        const pqxx::result rows = work.exec_params(
            "SELECT " + runColumns + " FROM (SELECT " + runColumns +
                ", ROW_NUMBER() OVER (PARTITION BY mode, start_stage ORDER BY score DESC, id) AS place FROM runs "
                "WHERE status = 'verified' AND ticketed = $1) AS ranked WHERE place <= $2 "
                "ORDER BY mode, start_stage, score DESC, id",
            ticketed ? 1 : 0, count);
        work.commit();
        return readRuns(rows);
    }

    // Returns the player's runs in any status, newest id first, at most count of them.
    std::vector<StoredRun> playerRuns(const std::string& name, int count) override {
        pqxx::work work(connection);
        const pqxx::result rows = work.exec_params(
            "SELECT " + runColumns + " FROM runs WHERE name = $1 ORDER BY id DESC LIMIT $2", name, count);
        work.commit();
        return readRuns(rows);
    }

    // First rejects pending runs whose lease has expired after maxAttempts tries, freeing their
    // replays. Then it leases the oldest pending run whose lease_until has passed; a fresh run has
    // 0 there, so it qualifies at once. For example, with maxAttempts 3, a run taken three times
    // and left each time is rejected on the next call. The lease string is what finishJob and
    // postponeJob match later.
    std::optional<Job> takeJob(const std::string& lease, std::int64_t now, int leaseSeconds,
                               int maxAttempts) override {
        pqxx::work work(connection);
        work.exec_params(
            "UPDATE runs SET status = 'rejected', reason = $1, replay = NULL, lease = NULL "
            "WHERE status = 'pending' AND lease_until < $2 AND attempts >= $3",
            abandonedReason(maxAttempts), now, maxAttempts);
        // Workers on many machines pass over each other's rows instead of waiting.
        const pqxx::result rows = work.exec_params(
            "UPDATE runs SET lease = $1, lease_until = $2, attempts = attempts + 1 WHERE id = ("
            "  SELECT id FROM runs WHERE status = 'pending' AND lease_until < $3 ORDER BY id LIMIT 1"
            "  FOR UPDATE SKIP LOCKED) "
            "RETURNING id, mode, start_stage, claimed_score, replay",
            lease, now + leaseSeconds, now);
        work.commit();
        if (rows.empty()) return std::nullopt;
        Job job;
        job.id = rows[0][0].as<std::int64_t>();
        job.lease = lease;
        job.mode = rows[0][1].as<int>();
        job.startStage = rows[0][2].as<int>();
        job.claimedScore = rows[0][3].as<int>();
        job.replay = fromBytes(rows[0][4]);
        return job;
    }

    // Applies the finding only while this lease still holds the pending run. If the lease passed
    // to another worker or the run is already done, it returns false and leaves the row unchanged.
    // A rejection drops the replay, and a verification keeps it for replay().
    bool finishJob(const Job& job, const Finding& finding) override {
        pqxx::work work(connection);
        const pqxx::result done =
            finding.verified
                ? work.exec_params("UPDATE runs SET status = 'verified', score = $1, stage_reached = $2, "
                                   "frames = $3, reason = '', lease = NULL "
                                   "WHERE id = $4 AND lease = $5 AND status = 'pending'",
                                   finding.score, finding.stageReached, finding.frames, job.id, job.lease)
                : work.exec_params("UPDATE runs SET status = 'rejected', score = $1, stage_reached = $2, "
                                   "frames = $3, reason = $4, replay = NULL, lease = NULL "
                                   "WHERE id = $5 AND lease = $6 AND status = 'pending'",
                                   finding.score, finding.stageReached, finding.frames, finding.reason, job.id,
                                   job.lease);
        work.commit();
        return done.affected_rows() == 1;
    }

    // untilSeconds is an absolute time compared with takeJob's now, not a duration. Taking one off
    // attempts means a postponement does not count toward abandonment.
    bool postponeJob(const Job& job, std::int64_t untilSeconds) override {
        pqxx::work work(connection);
        const pqxx::result done = work.exec_params(
            "UPDATE runs SET lease = NULL, lease_until = $1, attempts = attempts - 1 "
            "WHERE id = $2 AND lease = $3 AND status = 'pending'",
            untilSeconds, job.id, job.lease);
        work.commit();
        return done.affected_rows() == 1;
    }

    // ended_ms, digest and used_by start at 0, '' and 0, which endTicket and addRun test for. The
    // seed goes through int64 because BIGINT has no unsigned form, and ticket() casts it back.
    void addTicket(const Ticket& ticket) override {
        pqxx::work work(connection);
        work.exec_params("INSERT INTO tickets (id, name, token_hash, issued_ms, seed) VALUES ($1, $2, $3, $4, $5)",
                         ticket.id, ticket.name, ticket.tokenHash, ticket.issuedMs,
                         static_cast<std::int64_t>(ticket.seed));
        work.commit();
    }

    std::optional<Ticket> ticket(const std::string& id) override {
        pqxx::work work(connection);
        const pqxx::result rows = work.exec_params(
            "SELECT id, name, token_hash, issued_ms, seed, ended_ms, digest, used_by FROM tickets WHERE id = $1", id);
        work.commit();
        if (rows.empty()) return std::nullopt;
        Ticket ticket;
        ticket.id = rows[0][0].as<std::string>();
        ticket.name = rows[0][1].as<std::string>();
        ticket.tokenHash = rows[0][2].as<std::string>();
        ticket.issuedMs = rows[0][3].as<std::int64_t>();
        ticket.seed = static_cast<std::uint32_t>(rows[0][4].as<std::int64_t>());
        ticket.endedMs = rows[0][5].as<std::int64_t>();
        ticket.digest = rows[0][6].as<std::string>();
        ticket.usedBy = rows[0][7].as<std::int64_t>();
        return ticket;
    }

    // Ends a ticket only once: the first call records the time and digest, and later calls match
    // no row and return false.
    bool endTicket(const std::string& id, const std::string& digest, std::int64_t nowMs) override {
        pqxx::work work(connection);
        const pqxx::result done = work.exec_params(
            "UPDATE tickets SET ended_ms = $1, digest = $2 WHERE id = $3 AND ended_ms = 0", nowMs, digest, id);
        work.commit();
        return done.affected_rows() == 1;
    }

    // Pages through verified runs in id order: pass the last id seen as afterId, starting from 0,
    // until a page comes back empty. These Jobs carry no lease.
    std::vector<Job> rankedRuns(std::int64_t afterId, int count) override {
        pqxx::work work(connection);
        const pqxx::result rows = work.exec_params(
            "SELECT id, mode, start_stage, claimed_score, replay FROM runs WHERE status = 'verified' AND id > $1 "
            "ORDER BY id LIMIT $2",
            afterId, count);
        work.commit();
        std::vector<Job> jobs;
        for (const pqxx::row& row : rows) {
            Job job;
            job.id = row[0].as<std::int64_t>();
            job.mode = row[1].as<int>();
            job.startStage = row[2].as<int>();
            job.claimedScore = row[3].as<int>();
            job.replay = fromBytes(row[4]);
            jobs.push_back(std::move(job));
        }
        return jobs;
    }

    // Only a verified run can become unranked. It keeps its score and replay, but rankOf, best and
    // replay() no longer see it, since they all select 'verified'.
    bool unrank(std::int64_t id, const std::string& reason) override {
        pqxx::work work(connection);
        const pqxx::result done = work.exec_params(
            "UPDATE runs SET status = 'unranked', reason = $1 WHERE id = $2 AND status = 'verified'", reason, id);
        work.commit();
        return done.affected_rows() == 1;
    }

private:
    pqxx::connection connection;
};

}  // namespace

// Connection and schema failures both surface as exceptions from the constructor; they come back
// here as nullptr with the message.
std::unique_ptr<Storage> openPostgresStorage(const std::string& address, std::string& error) {
    try {
        return std::make_unique<PostgresStorage>(address);
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
}
