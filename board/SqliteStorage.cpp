/*
 * Keeps the board's players, runs, tickets and verification queue in one SQLite file behind the
 * Storage interface. The constructor opens the file, turns on WAL journaling and a busy wait, and
 * creates tables and indexes in a form that is harmless to repeat on an existing file. Each method
 * prepares a short-lived Statement, binds parameters by position and steps it. The methods that
 * read and then write (addRun, takeJob) run inside an immediate transaction. Single-statement
 * updates rely on guards in their WHERE clauses and report through sqlite3_changes whether exactly
 * one row changed.
 */
#include <sqlite3.h>

#include <stdexcept>

#include "board/Storage.h"

namespace {

// Every statement uses IF NOT EXISTS, so running the whole script on each open creates a new file
// and leaves an existing one as it is. A run is free to take while its status is 'pending' and
// lease_until is earlier than now; runs_queue serves that lookup in id order.
const char* const schema = R"(
CREATE TABLE IF NOT EXISTS players (
  name TEXT PRIMARY KEY, token_hash TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, submitted INTEGER NOT NULL,
  status TEXT NOT NULL, mode INTEGER NOT NULL, start_stage INTEGER NOT NULL,
  claimed_score INTEGER NOT NULL, score INTEGER NOT NULL DEFAULT 0,
  stage_reached INTEGER NOT NULL DEFAULT 0, frames INTEGER NOT NULL DEFAULT 0,
  reason TEXT NOT NULL DEFAULT '', replay BLOB,
  lease TEXT, lease_until INTEGER NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS runs_queue ON runs (status, id);
CREATE INDEX IF NOT EXISTS runs_board ON runs (mode, start_stage, status, score);
CREATE INDEX IF NOT EXISTS runs_player ON runs (name, id);
CREATE TABLE IF NOT EXISTS tickets (
  id TEXT PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL, issued_ms INTEGER NOT NULL,
  seed INTEGER NOT NULL, ended_ms INTEGER NOT NULL DEFAULT 0, digest TEXT NOT NULL DEFAULT '',
  used_by INTEGER NOT NULL DEFAULT 0);
)";

// Columns a board of an earlier release did not have.
const char* const addedColumns[] = {
    "ALTER TABLE runs ADD COLUMN digest TEXT",
    "ALTER TABLE runs ADD COLUMN ticketed INTEGER NOT NULL DEFAULT 0",
};

// The order of these names is the column index readRun reads, from 0 for id to 11 for ticketed, so
// adding or moving a name means changing readRun to match.
const char* const runColumns =
    "id, name, submitted, status, mode, start_stage, claimed_score, score, stage_reached, frames, reason, ticketed";

// One prepared statement, finalized when it goes.
class Statement {
public:
    // Length -1 makes SQLite read sql up to its terminating zero; a failed prepare throws, so no
    // Statement exists without a prepared handle.
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    // The handle is finalized here, and copying is deleted so this happens exactly once.
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Positions start at 1, as SQLite's parameters do; each bind returns the statement so calls
    // can be chained.
    Statement& bind(int at, std::int64_t value) {
        sqlite3_bind_int64(statement, at, value);
        return *this;
    }
    Statement& bind(int at, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before step;
        // the explicit length keeps any zero bytes inside the text.
        sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int at, const std::vector<Uint8>& bytes) {
        sqlite3_bind_blob(statement, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row.
    bool step() {
        // Any other status, such as a constraint failure or SQLITE_BUSY once the busy timeout has
        // passed, throws with the connection's message.
        const int status = sqlite3_step(statement);
        if (status == SQLITE_ROW) return true;
        if (status == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    std::int64_t number(int column) const { return sqlite3_column_int64(statement, column); }
    std::string text(int column) const {
        // A NULL column gives a null pointer, which is returned as an empty string.
        const unsigned char* value = sqlite3_column_text(statement, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    std::vector<Uint8> bytes(int column) const {
        // SQLite gives a null pointer for a NULL or zero-length blob, and both come back as an
        // empty vector.
        const Uint8* value = static_cast<const Uint8*>(sqlite3_column_blob(statement, column));
        return value ? std::vector<Uint8>(value, value + sqlite3_column_bytes(statement, column))
                     : std::vector<Uint8>();
    }

private:
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

// Maps a row selected with runColumns into a StoredRun; the int fields are narrowed from 64-bit
// column values.
StoredRun readRun(const Statement& row) {
    StoredRun run;
    run.id = row.number(0);
    run.name = row.text(1);
    run.submitted = row.number(2);
    run.status = row.text(3);
    run.mode = static_cast<int>(row.number(4));
    run.startStage = static_cast<int>(row.number(5));
    run.claimedScore = static_cast<int>(row.number(6));
    run.score = static_cast<int>(row.number(7));
    run.stageReached = static_cast<int>(row.number(8));
    run.frames = row.number(9);
    run.reason = row.text(10);
    run.ticketed = row.number(11) != 0;
    return run;
}

class SqliteStorage : public Storage {
public:
    // SQLITE_OPEN_NOFOLLOW refuses a path that is a symbolic link. A failed open can still leave a
    // handle that carries the error, so the message is read from it before closing; a null handle
    // means none could be allocated.
    explicit SqliteStorage(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                            nullptr) != SQLITE_OK) {
            const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            db = nullptr;
            throw std::runtime_error(reason);
        }
        // The server and its workers wait for each other's writes.
        sqlite3_busy_timeout(db, 10000);
        // WAL lets readers go on while one connection writes, and synchronous=NORMAL syncs less
        // often in that mode.
        run("PRAGMA journal_mode=WAL");
        run("PRAGMA synchronous=NORMAL");
        run(schema);
        // ALTER TABLE ADD COLUMN fails when the column exists, so each of these runs on every
        // open; any error they raise is caught the same way.
        for (const char* column : addedColumns) {
            try {
                run(column);
            } catch (const std::runtime_error&) {
                // Already there.
            }
        }
        // Created only after the digest column is ensured, since the index refers to it. Because
        // the index is partial, any number of rejected runs may share a digest, but only one run
        // that is pending, verified or unranked; this backs the duplicate check in addRun.
        run("CREATE UNIQUE INDEX IF NOT EXISTS runs_digest ON runs (digest) WHERE status <> 'rejected'");
    }
    ~SqliteStorage() override { sqlite3_close(db); }

    // ON CONFLICT DO NOTHING makes the insert change a row only for a new name, and
    // sqlite3_changes tells that case apart. For an existing name the stored hash is compared; a
    // different hash, or a row missing by the time of the second query, gives Refused.
    Claim claimName(const std::string& name, const std::string& tokenHash, std::int64_t now) override {
        Statement insert(db, "INSERT INTO players (name, token_hash, created) VALUES (?, ?, ?) "
                             "ON CONFLICT (name) DO NOTHING");
        insert.bind(1, name).bind(2, tokenHash).bind(3, now).step();
        if (sqlite3_changes(db) == 1) return Claim::Registered;
        Statement held(db, "SELECT token_hash FROM players WHERE name = ?");
        held.bind(1, name);
        return held.step() && held.text(0) == tokenHash ? Claim::Holder : Claim::Refused;
    }

    AddedRun addRun(const StoredRun& entry, const std::vector<Uint8>& replay, const std::string& digest,
                    const std::string& ticketId) override {
        // Taking the write lock before the digest check means two submissions of the same run
        // cannot both pass the check and both insert.
        run("BEGIN IMMEDIATE");
        try {
            AddedRun result;
            Statement same(db, "SELECT id FROM runs WHERE digest = ? AND status <> 'rejected'");
            same.bind(1, digest);
            // For a duplicate, only sameRun is set and id stays 0; the transaction, which wrote
            // nothing, is committed.
            if (same.step()) {
                result.sameRun = same.number(0);
                run("COMMIT");
                return result;
            }
            Statement insert(db, "INSERT INTO runs (name, submitted, status, mode, start_stage, claimed_score, "
                                 "replay, digest, ticketed) VALUES (?, ?, 'pending', ?, ?, ?, ?, ?, ?)");
            insert.bind(1, entry.name).bind(2, entry.submitted).bind(3, entry.mode).bind(4, entry.startStage);
            insert.bind(5, entry.claimedScore).bind(6, replay).bind(7, digest).bind(8, entry.ticketed ? 1 : 0).step();
            // id is INTEGER PRIMARY KEY, so the inserted rowid is the new run's id.
            result.id = sqlite3_last_insert_rowid(db);
            if (!ticketId.empty()) {
                // The used_by = 0 guard lets only an unused ticket be taken. If another run took
                // it, or the id matches no ticket, no row changes, and the rollback also removes
                // the run just inserted, so both ids come back 0 with ticketTaken set.
                Statement use(db, "UPDATE tickets SET used_by = ? WHERE id = ? AND used_by = 0");
                use.bind(1, result.id).bind(2, ticketId).step();
                if (sqlite3_changes(db) != 1) {
                    run("ROLLBACK");
                    return AddedRun{0, 0, true};
                }
            }
            run("COMMIT");
            return result;
        } catch (...) {
            run("ROLLBACK");
            throw;
        }
    }

    std::optional<StoredRun> run(std::int64_t id) override {
        Statement select(db, (std::string("SELECT ") + runColumns + " FROM runs WHERE id = ?").c_str());
        select.bind(1, id);
        if (!select.step()) return std::nullopt;
        return readRun(select);
    }

    // Only strictly higher scores are counted, so equal scores share a place. With verified runs
    // of 900, 700 and 700 on one board, each 700 run gets 1 + 1 = 2. The entry itself need not be
    // verified or stored.
    int rankOf(const StoredRun& entry) override {
        Statement count(db, "SELECT COUNT(*) FROM runs WHERE status = 'verified' AND mode = ? "
                            "AND start_stage = ? AND score > ? AND ticketed = ?");
        count.bind(1, entry.mode).bind(2, entry.startStage).bind(3, entry.score).bind(4, entry.ticketed ? 1 : 0);
        count.step();
        return 1 + static_cast<int>(count.number(0));
    }

    std::optional<std::vector<Uint8>> replay(std::int64_t id) override {
        // Pending, rejected and unranked runs give nullopt, the same as an unknown id.
        Statement select(db, "SELECT replay FROM runs WHERE id = ? AND status = 'verified'");
        select.bind(1, id);
        if (!select.step()) return std::nullopt;
        return select.bytes(0);
    }

    std::vector<StoredRun> best(bool ticketed, int count) override {
        // ROW_NUMBER numbers each (mode, start_stage) group from its highest score, with ties
        // going to the lower id, and the outer query keeps places up to count. With count 3, a
        // group of five verified runs contributes its top three. The outer ORDER BY then lays out
        // the groups by mode and stage.
        Statement select(db, (std::string("SELECT ") + runColumns + " FROM (SELECT " + runColumns +
                              ", ROW_NUMBER() OVER (PARTITION BY mode, start_stage ORDER BY score DESC, id) AS place "
                              "FROM runs WHERE status = 'verified' AND ticketed = ?) WHERE place <= ? "
                              "ORDER BY mode, start_stage, score DESC, id")
                                 .c_str());
        select.bind(1, ticketed ? 1 : 0).bind(2, count);
        std::vector<StoredRun> runs;
        while (select.step()) runs.push_back(readRun(select));
        return runs;
    }

    std::vector<StoredRun> playerRuns(const std::string& name, int count) override {
        // Newest first by id; SQLite reads a negative LIMIT as no limit.
        Statement select(db, (std::string("SELECT ") + runColumns +
                              " FROM runs WHERE name = ? ORDER BY id DESC LIMIT ?")
                                 .c_str());
        select.bind(1, name).bind(2, count);
        std::vector<StoredRun> runs;
        while (select.step()) runs.push_back(readRun(select));
        return runs;
    }

    std::optional<Job> takeJob(const std::string& lease, std::int64_t now, int leaseSeconds,
                               int maxAttempts) override {
        // Written at once, so two workers on one file never take the same run.
        run("BEGIN IMMEDIATE");
        try {
            // Pending runs whose lease has lapsed and that were already taken maxAttempts times
            // are rejected with the shared reason and lose their replay, so they are never handed
            // out again. With maxAttempts 3, a run whose third lease lapses is rejected here
            // instead of being taken a fourth time.
            Statement abandon(db, "UPDATE runs SET status = 'rejected', reason = ?, replay = NULL, lease = NULL "
                                  "WHERE status = 'pending' AND lease_until < ? AND attempts >= ?");
            abandon.bind(1, abandonedReason(maxAttempts)).bind(2, now).bind(3, maxAttempts).step();
            // Runs never taken have lease_until 0, so they qualify at once; a held run qualifies
            // again once its lease time has passed. The lowest id is taken first.
            Statement next(db, "SELECT id, mode, start_stage, claimed_score, replay FROM runs "
                               "WHERE status = 'pending' AND lease_until < ? ORDER BY id LIMIT 1");
            next.bind(1, now);
            std::optional<Job> job;
            if (next.step()) {
                job.emplace();
                job->id = next.number(0);
                job->lease = lease;
                job->mode = static_cast<int>(next.number(1));
                job->startStage = static_cast<int>(next.number(2));
                job->claimedScore = static_cast<int>(next.number(3));
                job->replay = next.bytes(4);
                // The attempt is counted when the run is taken, so a worker that dies still uses
                // up one of the maxAttempts.
                Statement take(db, "UPDATE runs SET lease = ?, lease_until = ?, attempts = attempts + 1 "
                                   "WHERE id = ?");
                take.bind(1, lease).bind(2, now + leaseSeconds).bind(3, job->id).step();
            }
            run("COMMIT");
            return job;
        } catch (...) {
            run("ROLLBACK");
            throw;
        }
    }

    bool finishJob(const Job& job, const Finding& finding) override {
        // Both statements require this job's lease and a pending status. A worker whose run was
        // retaken under another lease, or already finished, changes nothing and gets false. A
        // lapsed lease that nobody has replaced still finishes.
        Statement finish(db, finding.verified
                                 ? "UPDATE runs SET status = 'verified', score = ?, stage_reached = ?, frames = ?, "
                                   "reason = '', lease = NULL WHERE id = ? AND lease = ? AND status = 'pending'"
                                 : "UPDATE runs SET status = 'rejected', score = ?, stage_reached = ?, frames = ?, "
                                   "reason = ?, replay = NULL, lease = NULL "
                                   "WHERE id = ? AND lease = ? AND status = 'pending'");
        finish.bind(1, finding.score).bind(2, finding.stageReached).bind(3, finding.frames);
        // The verified statement has no reason parameter, so id and lease sit at 4 and 5; the
        // rejected statement binds reason at 4, which moves them to 5 and 6.
        const int next = finding.verified ? 4 : 5;
        if (!finding.verified) finish.bind(4, finding.reason);
        finish.bind(next, job.id).bind(next + 1, job.lease).step();
        return sqlite3_changes(db) == 1;
    }

    bool postponeJob(const Job& job, std::int64_t untilSeconds) override {
        // Clearing the lease and setting lease_until to the chosen time keeps takeJob from picking
        // the run before then. Subtracting one cancels the attempt that takeJob counted.
        Statement later(db, "UPDATE runs SET lease = NULL, lease_until = ?, attempts = attempts - 1 "
                            "WHERE id = ? AND lease = ? AND status = 'pending'");
        later.bind(1, untilSeconds).bind(2, job.id).bind(3, job.lease).step();
        return sqlite3_changes(db) == 1;
    }

    void addTicket(const Ticket& ticket) override {
        // ended_ms, digest and used_by keep their defaults of 0, empty and 0. An id that already
        // exists breaks the primary key, and step throws.
        Statement insert(db, "INSERT INTO tickets (id, name, token_hash, issued_ms, seed) VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, ticket.id).bind(2, ticket.name).bind(3, ticket.tokenHash).bind(4, ticket.issuedMs);
        insert.bind(5, static_cast<std::int64_t>(ticket.seed)).step();
    }

    std::optional<Ticket> ticket(const std::string& id) override {
        Statement select(db, "SELECT id, name, token_hash, issued_ms, seed, ended_ms, digest, used_by "
                             "FROM tickets WHERE id = ?");
        select.bind(1, id);
        if (!select.step()) return std::nullopt;
        Ticket ticket;
        ticket.id = select.text(0);
        ticket.name = select.text(1);
        ticket.tokenHash = select.text(2);
        ticket.issuedMs = select.number(3);
        // The seed is stored as a 64-bit integer, so a 32-bit value comes back unchanged through
        // this cast.
        ticket.seed = static_cast<std::uint32_t>(select.number(4));
        ticket.endedMs = select.number(5);
        ticket.digest = select.text(6);
        ticket.usedBy = select.number(7);
        return ticket;
    }

    bool endTicket(const std::string& id, const std::string& digest, std::int64_t nowMs) override {
        // The ended_ms = 0 guard lets the end be stamped only once; an unknown id also gives
        // false.
        Statement end(db, "UPDATE tickets SET ended_ms = ?, digest = ? WHERE id = ? AND ended_ms = 0");
        end.bind(1, nowMs).bind(2, digest).bind(3, id).step();
        return sqlite3_changes(db) == 1;
    }

    std::vector<Job> rankedRuns(std::int64_t afterId, int count) override {
        // The caller pages by passing the last id it received, starting from 0. The Jobs returned
        // here leave lease empty.
        Statement select(db, "SELECT id, mode, start_stage, claimed_score, replay FROM runs "
                             "WHERE status = 'verified' AND id > ? ORDER BY id LIMIT ?");
        select.bind(1, afterId).bind(2, count);
        std::vector<Job> jobs;
        while (select.step()) {
            Job job;
            job.id = select.number(0);
            job.mode = static_cast<int>(select.number(1));
            job.startStage = static_cast<int>(select.number(2));
            job.claimedScore = static_cast<int>(select.number(3));
            job.replay = select.bytes(4);
            jobs.push_back(std::move(job));
        }
        return jobs;
    }

    bool unrank(std::int64_t id, const std::string& reason) override {
        // Only a verified run changes; its replay is kept.
        Statement drop(db, "UPDATE runs SET status = 'unranked', reason = ? WHERE id = ? AND status = 'verified'");
        drop.bind(1, reason).bind(2, id).step();
        return sqlite3_changes(db) == 1;
    }

private:
    // sqlite3_exec runs each statement in sql in turn, which lets the multi-statement schema go
    // through one call. The message SQLite allocates is copied before it is freed.
    void run(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string reason = message ? message : "SQLite failed";
            sqlite3_free(message);
            throw std::runtime_error(reason);
        }
    }

    sqlite3* db = nullptr;
};

}  // namespace

// Turns a failure in the constructor into a null result, with the path prefixed to the reason in
// error.
std::unique_ptr<Storage> openSqliteStorage(const std::string& path, std::string& error) {
    try {
        return std::make_unique<SqliteStorage>(path);
    } catch (const std::exception& failure) {
        error = path + ": " + failure.what();
        return nullptr;
    }
}
