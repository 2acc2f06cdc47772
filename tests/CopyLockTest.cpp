// One copy of the game per player folder: a second copy started beside a
// running one is told who holds the folder and leaves; a copy killed
// outright leaves a lock file that blocks nobody. Copies are forked
// children, as separate processes are what the lock tells apart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/CopyLock.h"
#include "tests/TestSupport.h"

namespace {

const char kLock[] = "./ninefold.lock";

struct Ended {
    int exitCode;
    std::string printed;  // standard error
};

// Runs `body` in a child with standard error sent back through a pipe and
// standard output silenced; what it returns is its exit code.
Ended inChild(const std::function<int()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, "no pipe"};
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], 2);
        if (!freopen("/dev/null", "w", stdout)) _exit(99);
        // A copy that should have been refused would play on: ended instead.
        alarm(60);
        const int code = body();
        fflush(nullptr);
        _exit(code);
    }
    close(pipeEnds[1]);
    std::string printed;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) printed.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed};
}

// A first copy holding the lock until it is killed.
class RunningCopy {
public:
    RunningCopy() {
        int ready[2];
        if (pipe(ready) != 0) return;
        fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            const char taken = playAlone(kLock) ? 'y' : 'n';
            if (write(ready[1], &taken, 1) != 1) _exit(1);
            for (;;) pause();
        }
        close(ready[1]);
        char taken = 0;
        holds = read(ready[0], &taken, 1) == 1 && taken == 'y';
        close(ready[0]);
    }
    ~RunningCopy() { kill(); }
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    bool alive() const { return pid > 0 && ::kill(pid, 0) == 0; }
    pid_t pid = -1;
    bool holds = false;
};

int runWith(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "ninefold");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    return runProgram(static_cast<int>(arguments.size()), argv.data());
}

// A second start while the first plays: refused when it would play, before
// any window; --version and a replay to watch do not ask for the folder.
TEST(CopyLock, ASecondCopyIsToldAndLeavesTheFirstAlone) {
    ScratchDir dir;
    RunningCopy first;
    ASSERT_TRUE(first.holds);
    const std::string running = "Ninefold is already running (process " + std::to_string(first.pid) + ")\n";
    struct Case {
        const char* name;
        std::function<int()> start;
        int exitCode;
        std::string printed;
    };
    const Case cases[] = {
        {"the lock alone", [] { return playAlone(kLock) ? 0 : 1; }, 1, running},
        {"the game", [] { return runWith({}); }, 1, running},
        {"the game in a window", [] { return runWith({"--window"}); }, 1, running},
        {"--version", [] { return runWith({"--version"}); }, 0, ""},
        {"a replay to watch", [] { return runWith({"--replay", "missing.nfr"}); }, 1,
         "Cannot play replay missing.nfr: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ended second = inChild(c.start);
        EXPECT_EQ(second.exitCode, c.exitCode);
        EXPECT_EQ(second.printed, c.printed);
        EXPECT_TRUE(first.alive());
    }
    EXPECT_FALSE(std::filesystem::exists("Save")) << "a refused copy touches nothing";
}

// The system lets go of a killed copy's lock; the file it leaves, holding
// the dead copy's number, is no obstacle, and the next copy holds it in turn.
TEST(CopyLock, AKilledCopyBlocksNobody) {
    ScratchDir dir;
    {
        RunningCopy killed;
        ASSERT_TRUE(killed.holds);
        killed.kill();
    }
    ASSERT_TRUE(std::filesystem::exists(kLock));
    RunningCopy next;
    EXPECT_TRUE(next.holds);
    const Ended third = inChild([] { return playAlone(kLock) ? 0 : 1; });
    EXPECT_EQ(third.exitCode, 1);
    EXPECT_EQ(third.printed, "Ninefold is already running (process " + std::to_string(next.pid) + ")\n");
}

// Something planted at the lock's name is never followed or waited on; the
// game plays on with a warning.
TEST(CopyLock, APlantedLinkOrFifoIsNeitherFollowedNorWaitedOn) {
    ScratchDir dir;
    dir.writeFile("outside.txt", "mine\n");
    std::filesystem::create_symlink("outside.txt", kLock);
    const Ended linked = inChild([] { return playAlone(kLock) ? 0 : 1; });
    EXPECT_EQ(linked.exitCode, 0);
    EXPECT_NE(linked.printed.find("Warning: cannot lock ./ninefold.lock"), std::string::npos) << linked.printed;
    EXPECT_EQ(dir.readFile("outside.txt"), "mine\n");

    std::filesystem::remove(kLock);
    ASSERT_EQ(mkfifo(kLock, 0644), 0);
    alarm(60);
    const Ended fifo = inChild([] { return playAlone(kLock) ? 0 : 1; });
    alarm(0);
    EXPECT_EQ(fifo.exitCode, 0);
    EXPECT_NE(fifo.printed.find("Warning: cannot lock"), std::string::npos) << fifo.printed;
}

}  // namespace
