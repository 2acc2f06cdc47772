#include "board/RunVerifier.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// The verdict crosses the pipe as text: `ok score frames mode start reached`
// on one line, or `no` and the reason.
std::string encode(const RunVerdict& verdict) {
    if (!verdict.ok) return "no " + verdict.reason;
    return "ok " + std::to_string(verdict.score) + " " + std::to_string(verdict.frames) + " " +
           std::to_string(verdict.mode) + " " + std::to_string(verdict.startStage) + " " +
           std::to_string(verdict.stageReached);
}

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

void limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit value{soft, hard};
    setrlimit(resource, &value);
}

[[noreturn]] void runChild(int out, const std::vector<Uint8>& replay, const VerifyCaps& caps,
                           VerifyFunction verify) {
    // Dies with the worker: a killed worker leaves no verification behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(1);
    limit(RLIMIT_CPU, static_cast<rlim_t>(caps.cpuSeconds), static_cast<rlim_t>(caps.cpuSeconds) + 1);
    limit(RLIMIT_AS, caps.addressSpaceBytes, caps.addressSpaceBytes);
    limit(RLIMIT_CORE, 0, 0);
    limit(RLIMIT_FSIZE, 0, 0);  // the verifier has nothing to write
    RunVerdict verdict;
    try {
        if (!caps.gameData.empty() && chdir(caps.gameData.c_str()) != 0)
            verdict.reason = "the board cannot reach the game's data: " + std::string(std::strerror(errno));
        else
            verdict = verify(replay, caps);
    } catch (const std::bad_alloc&) {
        verdict.reason = "verification ran out of memory";
    }
    std::string text = encode(verdict);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = write(out, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) _exit(1);
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    _exit(0);
}

double secondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

}  // namespace

RunVerdict verifyInChild(const std::vector<Uint8>& replay, const VerifyCaps& caps, VerifyFunction verify) {
    RunVerdict failed;
    int ends[2];
    if (pipe(ends) != 0) {
        failed.reason = std::string("the board could not start a verification: ") + std::strerror(errno);
        return failed;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        failed.reason = std::string("the board could not start a verification: ") + std::strerror(errno);
        return failed;
    }
    if (child == 0) {
        close(ends[0]);
        runChild(ends[1], replay, caps, verify);
    }
    close(ends[1]);

    // A child asleep or blocked spends no CPU time; the wall clock stops it,
    // late enough that a busy machine's share of a core is never cut short.
    const double deadline = secondsNow() + 3.0 * caps.cpuSeconds + 10;
    std::string text;
    bool timedOut = false;
    const std::size_t longest = 4096;
    for (;;) {
        const double left = deadline - secondsNow();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wanted{ends[0], POLLIN, 0};
        const int ready = poll(&wanted, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[512];
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (text.size() < longest) text.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    RunVerdict verdict;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && decode(text, verdict)) return verdict;
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (signal == SIGXCPU || (signal == SIGKILL && !timedOut))
        failed.reason = "verification ran out of its " + std::to_string(caps.cpuSeconds) + " s of CPU time";
    else if (timedOut)
        failed.reason = "verification did not finish in time";
    else if (signal != 0)
        failed.reason = std::string("verification stopped: ") + strsignal(signal);
    else
        failed.reason = "verification failed without a verdict";
    return failed;
}
