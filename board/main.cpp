/*
 * Starts the board program in one of four roles chosen by flags: a verification child answering a
 * worker, a one-off re-verification of every ranked run, a worker-only process, or the default web
 * server with worker threads. main parses options into BoardOptions and WorkerOptions, checks the
 * game data and listen address, and records its own executable as the verifier. It then blocks
 * SIGTERM and SIGINT so one waiter thread can stop workers and server in order. Each worker thread
 * opens its own Storage while the server takes the first.
 */
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "board/BoardServer.h"
#include "board/Storage.h"
#include "board/Submission.h"
#include "board/Ticket.h"
#include "board/Worker.h"
#include "engine/SafeFile.h"
#include "engine/Version.h"

namespace {

const char* const usage =
    "Usage: ninefold-board --db sqlite:PATH|postgresql://... [--listen HOST:PORT] [--port-file FILE] [--workers N]\n"
    "       ninefold-board --worker --db ...         (verifies only)\n"
    "       ninefold-board --reverify --db ...       (re-plays every ranked run, un-ranks what fails)\n"
    "Options: --cpu-seconds N, --memory-mb N, --max-frames N, --max-body BYTES, --max-unpacked BYTES,\n"
    "         --requests-per-minute N, --runs-per-minute N (0: no limit), --lease-seconds N,\n"
    "         --timeout-seconds N (a whole request), --connections-per-address N (0: no cap), --threads N,\n"
    "         --proxy ADDRESS (trust its X-Real-IP), --secret-file FILE (signs tickets),\n"
    "         --unticketed apart|refuse, --ticket-tolerance-seconds N,\n"
    "         --game-data DIR (the game's pictures and sounds), --version, --help\n";

// Rejects empty text, trailing characters, overflow (errno set) and values outside low..high;
// "12x", or "99999" against 0..65535, both fail.
bool number(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// Exit status 2 marks a usage error, apart from the 1 of runtime failures.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "ninefold-board: %s\n%s", message.c_str(), usage);
    std::exit(2);
}

// Set by writePortFile so main exits with 1 after an orderly stop.
bool failed = false;

// The port as a line of its own, for a script that started us on port 0.
bool writePortFile(const std::string& path, int port) {
    const std::size_t slash = path.rfind('/');
    // Example: "ports/p" splits into folder "ports" and name "p", "/p" into "/" and "p", and "p"
    // into "." and "p".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int error = 0;
    if (replaceFile(folder, name, std::to_string(port) + "\n", error)) return true;
    std::fprintf(stderr, "ninefold-board: cannot write the port to %s: %s\n", path.c_str(), std::strerror(error));
    failed = true;
    return false;
}

// The key that signs tickets: given, or kept beside a SQLite database and
// made there the first time. Every front of a board must share it.
bool loadSecret(const std::string& file, const std::string& database, std::string& secret, std::string& error) {
    std::string path = file;
    if (path.empty()) {
        // Only a SQLite database has a folder to keep the key beside.
        if (database.rfind("sqlite:", 0) != 0) {
            error = "a board on PostgreSQL signs its tickets with --secret-file FILE, the same file for every front";
            return false;
        }
        // Strips the seven-character "sqlite:" prefix, so sqlite:data/board.db keeps its key in
        // data/board.secret.
        const std::string db = database.substr(7);
        const std::size_t slash = db.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : db.substr(0, slash);
        path = folder + "/board.secret";
        std::string kept;
        // A key is made only when the file is missing; any other read problem is reported by the
        // read below.
        if (readRegularFile(path, 4096, kept).outcome == FileRead::Missing) {
            // 32 random bytes, written as 64 hex characters.
            const std::string made = randomHex(32);
            int failure = 0;
            if (made.empty() || !replaceFile(folder, "board.secret", made + "\n", failure)) {
                error = "cannot make " + path + ": " + std::strerror(failure);
                return false;
            }
        }
    }
    const FileRead read = readRegularFile(path, 4096, secret);
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    if (read.outcome != FileRead::Read || secret.size() < 16) {
        error = "cannot read the ticket key " + path + ": " +
                (read.outcome == FileRead::Read ? std::string("shorter than 16 bytes") : read.reason);
        return false;
    }
    return true;
}

// Plays every ranked run again with this build's verifier; those that no
// longer verify leave the boards with the reason.
int reverify(Storage& storage, const WorkerOptions& working) {
    int checked = 0, unranked = 0;
    std::int64_t after = 0;
    for (;;) {
        // Pages through ranked runs 50 at a time, each page starting after the last id seen.
        const std::vector<Job> runs = storage.rankedRuns(after, 50);
        if (runs.empty()) break;
        for (const Job& run : runs) {
            after = run.id;
            RunVerdict verdict = verifyInChild(run.replay, working.caps, working.verifier);
            // A busy machine gets up to five more tries, retrySeconds apart; a run that is still
            // unanswered stays ranked.
            for (int tries = 0; verdict.retry && tries < 5; ++tries) {
                std::this_thread::sleep_for(std::chrono::seconds(working.retrySeconds));
                verdict = verifyInChild(run.replay, working.caps, working.verifier);
            }
            ++checked;
            if (verdict.retry) {
                std::fprintf(stderr, "ninefold-board: run %lld left ranked: %s\n", static_cast<long long>(run.id),
                             verdict.reason.c_str());
                continue;
            }
            const Finding finding = judge(run, verdict);
            if (finding.verified) continue;
            const std::string reason = "no longer verifies with ninefold " + gameVersion() + ": " + finding.reason;
            // Counted only when storage reports the run as unranked.
            if (storage.unrank(run.id, reason)) {
                ++unranked;
                std::printf("run %lld unranked: %s\n", static_cast<long long>(run.id), reason.c_str());
            }
        }
    }
    // Example: one run checked prints "1 ranked run played again, 0 unranked".
    std::printf("%d ranked run%s played again, %d unranked\n", checked, checked == 1 ? "" : "s", unranked);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string database;
    std::string listen = "127.0.0.1:8390";
    std::string portFile;
    bool workerOnly = false;
    bool verifyChild = false;
    bool reverifying = false;
    std::string secretFile;
    int workers = 1;
    BoardOptions options;
    // Defaults that the options below may override.
    options.caps.gameData = NINEFOLD_GAME_DATA;
    options.gameVersion = gameVersion();
    WorkerOptions working;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (option == "--version") {
            std::printf("ninefold-board %s\n", gameVersion().c_str());
            return 0;
        }
        if (option == "--worker" || option == "--verify-child" || option == "--reverify") {
            (option == "--worker" ? workerOnly : option == "--reverify" ? reverifying : verifyChild) = true;
            continue;
        }
        // Every other option takes the next argument; a missing one ends the program with the
        // usage text.
        if (i + 1 >= argc) fail(option + " needs a value");
        const char* value = argv[++i];
        long long n = 0;
        // numeric leaves through fail on a bad value, so what it returns is always within
        // low..high.
        auto numeric = [&](long long low, long long high) {
            if (!number(value, low, high, n))
                fail(option + " takes a number from " + std::to_string(low) + " to " + std::to_string(high));
            return n;
        };
        if (option == "--db") database = value;
        else if (option == "--listen") listen = value;
        else if (option == "--port-file") portFile = value;
        else if (option == "--workers") workers = static_cast<int>(numeric(0, 64));
        else if (option == "--cpu-seconds") options.caps.cpuSeconds = static_cast<int>(numeric(1, 3600));
        else if (option == "--max-frames") options.caps.maxFrames = static_cast<Uint32>(numeric(1, 10000000));
        else if (option == "--memory-mb")
            options.caps.addressSpaceBytes = static_cast<std::size_t>(numeric(64, 1 << 20)) << 20;
        else if (option == "--max-body") options.maxBodyBytes = static_cast<std::size_t>(numeric(1024, 64 << 20));
        else if (option == "--max-unpacked")
            options.maxUnpackedBytes = static_cast<std::size_t>(numeric(1024, 64 << 20));
        else if (option == "--requests-per-minute") options.requestsPerMinute = static_cast<int>(numeric(0, 1000000));
        else if (option == "--runs-per-minute") options.runsPerMinute = static_cast<int>(numeric(0, 1000000));
        else if (option == "--game-data") options.caps.gameData = value;
        else if (option == "--lease-seconds") working.leaseSeconds = static_cast<int>(numeric(1, 86400));
        else if (option == "--timeout-seconds") options.timeoutSeconds = static_cast<int>(numeric(1, 600));
        else if (option == "--connections-per-address")
            options.connectionsPerAddress = static_cast<int>(numeric(0, 100000));
        else if (option == "--proxy") options.proxyAddress = value;
        else if (option == "--threads") options.threads = static_cast<int>(numeric(1, 1024));
        else if (option == "--secret-file") secretFile = value;
        else if (option == "--ticket-tolerance-seconds") options.timing.toleranceMs = numeric(0, 3600) * 1000;
        else if (option == "--unticketed") {
            if (std::strcmp(value, "apart") != 0 && std::strcmp(value, "refuse") != 0)
                fail("--unticketed takes apart or refuse");
            options.refuseUnticketed = std::strcmp(value, "refuse") == 0;
        } else fail("unknown option " + option);
    }
    // A verification's own process, started by a worker.
    if (verifyChild) return answerVerification(verifyRun, options.caps);
    if (database.empty()) fail("--db is needed");
    // A re-played stage loads the game's pictures and sounds by their paths.
    const std::string& data = options.caps.gameData;
    struct stat images {}, sounds {};
    // Both Images and Sound must exist as directories under the game data folder.
    if (stat((data + "/Images").c_str(), &images) != 0 || !S_ISDIR(images.st_mode) ||
        stat((data + "/Sound").c_str(), &sounds) != 0 || !S_ISDIR(sounds.st_mode))
        fail("the game's pictures and sounds are not in " + data + " (install ninefold, or give --game-data)");
    const std::size_t colon = listen.rfind(':');
    long long port = 0;
    // The port follows the last colon, so a host holding colons keeps all but the port; port 0
    // lets the system choose.
    if (colon == std::string::npos || !number(listen.c_str() + colon + 1, 0, 65535, port))
        fail("--listen takes HOST:PORT (port 0: any free port)");
    options.host = listen.substr(0, colon);
    options.port = static_cast<int>(port);
    working.caps = options.caps;
    // Each verification runs this very program afresh.
    char self[4096] = {};
    // readlink does not terminate its result, so the buffer starts zeroed and one byte is kept
    // back.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        std::fprintf(stderr, "ninefold-board: cannot find its own program: %s\n", std::strerror(errno));
        return 1;
    }
    working.verifier = {self, "--verify-child"};

    // SIGTERM and SIGINT are taken by one thread, which stops everything in
    // order; a verification child is not one of ours to wait for.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGINT);
    // Blocked before any thread starts, so every thread inherits the mask and only sigwait
    // receives these signals.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    // A write to a closed connection then returns an error instead of ending the process.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    std::unique_ptr<Storage> storage = openStorage(database, error);
    if (!storage) {
        std::fprintf(stderr, "ninefold-board: cannot open the database: %s\n", error.c_str());
        return 1;
    }
    // Re-verification needs neither the ticket key nor a server.
    if (reverifying) return reverify(*storage, working);
    // A worker-only process signs no tickets, so it loads no key.
    if (!workerOnly && !loadSecret(secretFile, database, options.secret, error)) {
        std::fprintf(stderr, "ninefold-board: %s\n", error.c_str());
        return 1;
    }
    std::atomic<bool> stop{false};
    if (workerOnly) {
        std::thread waiter([&] {
            int signal;
            sigwait(&stopping, &signal);
            stop = true;
        });
        waiter.detach();
        runWorker(*storage, working, stop);
        return 0;
    }

    std::vector<std::thread> workerThreads;
    for (int i = 0; i < workers; ++i) {
        // Each worker thread gets a Storage of its own, moved into its lambda.
        std::unique_ptr<Storage> own = openStorage(database, error);
        if (!own) {
            std::fprintf(stderr, "ninefold-board: cannot open the database: %s\n", error.c_str());
            return 1;
        }
        workerThreads.emplace_back([&stop, &working, own = std::move(own)]() mutable {
            runWorker(*own, working, stop);
        });
    }
    BoardServer server(options, std::move(storage));
    std::thread waiter([&] {
        int signal;
        sigwait(&stopping, &signal);
        stop = true;
        server.stop();
    });
    // bind returns the port actually taken, the system's choice when port 0 was asked.
    const int bound = server.bind(error);
    if (bound < 0) {
        std::fprintf(stderr, "ninefold-board: %s\n", error.c_str());
        // Signalling itself wakes the waiter, which sets stop and stops the server, so the joins
        // below return.
        kill(getpid(), SIGTERM);
    } else {
        // Said only once the port is taken, so that a script can wait for it.
        std::fprintf(stderr, "ninefold-board %s: listening on %s:%d with %d worker%s\n", gameVersion().c_str(),
                     options.host.c_str(), bound, workers, workers == 1 ? "" : "s");
        if (!portFile.empty() && !writePortFile(portFile, bound)) kill(getpid(), SIGTERM);
        else server.serve();
    }
    // The waiter has set stop by the time it returns, so the worker loops end and their joins
    // finish.
    waiter.join();
    for (std::thread& worker : workerThreads) worker.join();
    // Exit status 1 follows a failed bind or port file; any other stop gives 0.
    return bound < 0 || failed ? 1 : 0;
}
