/*
 * Verifies a replay in a separate process, so that CPU, memory and wall-time limits can be
 * enforced and a crash stays out of the worker. verifyInChild, on the worker's side, writes the
 * replay to an in-memory file, forks, and execs a command with the caps added as arguments. It
 * then reads a verdict line from the child's standard output and diagnostics from its standard
 * error, and turns the exit status or signal into a reason when no verdict arrives.
 * answerVerification reads a replay on standard input and writes the encoded verdict on standard
 * output, and encode and decode define that text.
 */
#include "board/RunVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "replay/Replay.h"

namespace {

// The verdict crosses the pipe as text: `ok score frames mode start reached`
// on one line, or `no` and the reason.
std::string encode(const RunVerdict& verdict) {
    if (!verdict.ok) return "no " + verdict.reason;
    return "ok " + std::to_string(verdict.score) + " " + std::to_string(verdict.frames) + " " +
           std::to_string(verdict.mode) + " " + std::to_string(verdict.startStage) + " " +
           std::to_string(verdict.stageReached);
}

// Refuses a "no " line with an empty reason, and an "ok" line with fewer than five numbers or
// anything after the fifth: %c matches only when a character follows, which makes the count six.
// For example, "ok 1200 3600 0 1 4" decodes, while the same line with a trailing space returns
// false.
bool decode(const std::string& text, RunVerdict& verdict) {
    if (text.rfind("no ", 0) == 0) {
        verdict = RunVerdict{};
        verdict.reason = text.substr(3);
        return !verdict.reason.empty();
    }
    long long score, frames, mode, start, reached;
    char tail;
    if (std::sscanf(text.c_str(), "ok %lld %lld %lld %lld %lld%c", &score, &frames, &mode, &start, &reached,
                    &tail) != 5)
        return false;
    verdict = RunVerdict{};
    verdict.ok = true;
    verdict.score = static_cast<int>(score);
    verdict.frames = static_cast<Uint32>(frames);
    verdict.mode = static_cast<int>(mode);
    verdict.startStage = static_cast<int>(start);
    verdict.stageReached = static_cast<int>(reached);
    return true;
}

// Written in the "no " form so that decode can turn it into a verdict. The cap is shown in MiB;
// for example, 268435456 bytes gives 256.
std::string memoryVerdict(const VerifyCaps& caps) {
    return "no verification needed more than the " + std::to_string(caps.addressSpaceBytes >> 20) +
           " MB of memory it may use";
}

void limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit value{soft, hard};
    setrlimit(resource, &value);
}

// Retries on EINTR and after short writes, and fails on any other error or a write of zero bytes.
bool writeAll(int out, const std::string& text) {
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = write(out, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Set before the verification starts: a new that fails says so and ends
// the child, since no memory is left to unwind with.
char outOfMemory[160];
// Uses only write and _exit, since allocation may be impossible here. It exits with 0 so that
// verifyInChild decodes the message as an ordinary rejection.
void sayOutOfMemory() {
    const ssize_t ignored = write(1, outOfMemory, std::strlen(outOfMemory));
    (void)ignored;
    _exit(0);
}

// Uses the monotonic clock, so changes to the system clock cannot move a deadline.
double secondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Reads errno, so it must run before anything else can change errno; verifyInChild restores fork's
// errno before calling it.
RunVerdict failedToStart() {
    RunVerdict failed;
    failed.reason = std::string("the board could not start a verification: ") + std::strerror(errno);
    return failed;
}

}  // namespace

int answerVerification(VerifyFunction verify, const VerifyCaps& caps) {
    std::vector<Uint8> replay;
    Uint8 buffer[65536];
    for (;;) {
        const ssize_t got = read(0, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return 1;
        if (got == 0) break;
        replay.insert(replay.end(), buffer, buffer + got);
        // Stops reading once past maxReplayFileBytes and passes what it has read to verify.
        if (replay.size() > maxReplayFileBytes) break;
    }
    // The message is formatted now, while memory is still free, and it is cut to the buffer's size
    // if longer.
    std::snprintf(outOfMemory, sizeof outOfMemory, "%s", memoryVerdict(caps).c_str());
    std::set_new_handler(sayOutOfMemory);
    RunVerdict verdict;
    try {
        verdict = verify(replay, caps);
    } catch (const std::bad_alloc&) {
        sayOutOfMemory();
    }
    // Line breaks become spaces so the verdict stays on the one line the format expects. The exit
    // code is 1 when the verdict cannot be written.
    std::string text = encode(verdict);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return writeAll(1, text) ? 0 : 1;
}

RunVerdict verifyInChild(const std::vector<Uint8>& replay, const VerifyCaps& caps,
                         const std::vector<std::string>& command) {
    // Everything the child needs is made before the fork: a worker has
    // other threads, and the child may only make system calls until exec.
    std::vector<std::string> arguments = command;
    // The caps are appended last, with memory in MiB; for example, cpuSeconds 20 adds
    // "--cpu-seconds 20".
    for (const std::string& extra :
         {std::string("--max-frames"), std::to_string(caps.maxFrames), std::string("--cpu-seconds"),
          std::to_string(caps.cpuSeconds), std::string("--memory-mb"), std::to_string(caps.addressSpaceBytes >> 20)})
        arguments.push_back(extra);
    // argv points into arguments, so arguments must not change after this point.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The replay is written whole into an in-memory file before the fork, so the parent never
    // blocks feeding the child; the offset is reset so the child reads from the start.
    // Close-on-exec keeps every descriptor out of the new program except the three that dup2 puts
    // on 0, 1 and 2.
    const int input = memfd_create("replay", MFD_CLOEXEC);
    if (input < 0) return failedToStart();
    if (!writeAll(input, std::string(replay.begin(), replay.end())) || lseek(input, 0, SEEK_SET) != 0) {
        close(input);
        return failedToStart();
    }
    int verdictPipe[2], errorPipe[2];
    if (pipe2(verdictPipe, O_CLOEXEC) != 0) {
        close(input);
        return failedToStart();
    }
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        for (int end : {input, verdictPipe[0], verdictPipe[1]}) close(end);
        return failedToStart();
    }
    const pid_t child = fork();
    if (child == 0) {
        // Dies with the worker: a killed worker leaves no verification behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the worker died before prctl took effect, the child has already been handed to init
        // and quits.
        if (getppid() == 1) _exit(1);
        // Exit code 3 is reported later as the game's data being out of reach.
        if (!caps.gameData.empty() && chdir(caps.gameData.c_str()) != 0) _exit(3);
        if (dup2(input, 0) < 0 || dup2(verdictPipe[1], 1) < 0 || dup2(errorPipe[1], 2) < 0) _exit(1);
        // At cpuSeconds the soft limit sends SIGXCPU, and one second later the hard limit sends
        // SIGKILL; both are reported as running out of CPU time.
        limit(RLIMIT_CPU, static_cast<rlim_t>(caps.cpuSeconds), static_cast<rlim_t>(caps.cpuSeconds) + 1);
        limit(RLIMIT_AS, caps.addressSpaceBytes, caps.addressSpaceBytes);
        limit(RLIMIT_CORE, 0, 0);
        limit(RLIMIT_FSIZE, 0, 0);  // the verifier has nothing to write
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Saved at once, because the closes below may change errno.
    const int forkError = errno;
    // Closing the parent's copies of the write ends lets the reads see end of file once the child
    // exits.
    for (int end : {input, verdictPipe[1], errorPipe[1]}) close(end);
    if (child < 0) {
        close(verdictPipe[0]);
        close(errorPipe[0]);
        errno = forkError;
        return failedToStart();
    }

    // A child asleep or blocked spends no CPU time; the wall clock stops it,
    // late enough that a busy machine's share of a core is rarely cut short,
    // and a run it does cut short is verified again later.
    const double deadline = secondsNow() + (caps.wallSeconds > 0 ? caps.wallSeconds : 3.0 * caps.cpuSeconds + 10);
    std::string text, errors;
    bool timedOut = false;
    const std::size_t longest = 4096;
    pollfd ends[2] = {{verdictPipe[0], POLLIN, 0}, {errorPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        const double left = deadline - secondsNow();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        // The added millisecond rounds up, so poll does not return at once with a timeout of 0
        // when less than a millisecond is left.
        const int ready = poll(ends, 2, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        // A poll that timed out goes back to the top, where the deadline check ends the loop.
        if (ready <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || !(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[512];
            const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            // End of file or a read error closes that end, and the loop ends once both ends are
            // closed.
            if (got <= 0) {
                close(ends[i].fd);
                ends[i].fd = -1;
                --open;
                continue;
            }
            // Past 8192 bytes only the last 4096 are kept; for example, 8500 bytes shrink to 4096.
            // A verdict cut this way no longer starts with "ok" or "no" and fails to decode.
            std::string& to = i == 0 ? text : errors;
            to.append(buffer, static_cast<std::size_t>(got));
            // The last of what it says on standard error is what tells.
            if (to.size() > 2 * longest) to.erase(0, to.size() - longest);
        }
    }
    for (const pollfd& end : ends)
        if (end.fd >= 0) close(end.fd);
    // The child is killed only on timeout; otherwise it has already closed both pipes.
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    rusage used{};
    // Blocks until the child is gone, retrying when interrupted, and also collects the child's CPU
    // use.
    while (wait4(child, &status, 0, &used) < 0 && errno == EINTR) {
    }
    const double cpuSeconds = used.ru_utime.tv_sec + used.ru_stime.tv_sec +
                              (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;

    RunVerdict verdict;
    // A verdict counts only when the child exited with 0 and printed a line that decodes; every
    // other case is explained below in order of precedence.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && decode(text, verdict)) return verdict;
    RunVerdict failed;
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // A memory message on standard error takes precedence over the exit status; "emory" matches
    // both "Memory" and "memory".
    for (const char* said : {"emory", "bad_alloc"})
        if (errors.find(said) != std::string::npos) {
            decode(memoryVerdict(caps), failed);
            return failed;
        }
    // SIGKILL without a timeout can only come from outside this function, and the hard RLIMIT_CPU
    // set in the child is one such source.
    if (signal == SIGXCPU || (signal == SIGKILL && !timedOut)) {
        failed.reason = "verification ran out of its " + std::to_string(caps.cpuSeconds) + " s of CPU time";
    } else if (timedOut && cpuSeconds < caps.cpuSeconds) {
        failed.retry = true;
        failed.reason = "the machine was too busy to finish the verification";
    } else if (timedOut) {
        failed.reason = "verification did not finish in time";
    } else if (signal != 0) {
        failed.reason = std::string("verification stopped: ") + strsignal(signal);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        failed.reason = "the board could not start its verifier";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        failed.reason = "the board cannot reach the game's data";
    } else {
        // What the verifier last said, on one line.
        std::string line = errors.substr(0, errors.find_last_not_of("\n") + 1);
        line = line.substr(line.find_last_of('\n') + 1);
        failed.reason = line.empty() ? "verification failed without a verdict" : "verification failed: " + line;
    }
    return failed;
}
