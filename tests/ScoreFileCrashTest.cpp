// A save killed with SIGKILL at any point leaves the old score file or the
// new one, never a damaged one, and never loses a file it could not read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/ScoreFile.h"
#include "tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const char kSave[] = "Save/Save.zrd";
const char kTemp[] = "Save/Save.zrd.tmp";
// Progress 8, slot 0 = 7, the other slots 0.
const std::string kOldFile = "UPKHT\nedadn\nagf`d\nebhee\ndbgif\ncabab\nchcgi\ngggi`\n`ig`c\n`bbg`\n";
// Unreadable: one byte more than the game reads.
const std::string kTooLong = kOldFile + std::string(4097 - kOldFile.size(), 'x');

std::string bytesOf(const fs::path& path) {
    FILE* in = fopen(path.c_str(), "rb");
    if (!in) return "<missing>";
    std::string bytes(8192, '\0');
    bytes.resize(fread(bytes.data(), 1, bytes.size(), in));
    fclose(in);
    return bytes;
}

// Everything in Save/ but the temporary: name -> bytes.
std::vector<std::pair<std::string, std::string>> savedFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator("Save"))
        if (entry.path() != fs::path(kTemp)) files.push_back({entry.path().filename().string(), bytesOf(entry.path())});
    std::sort(files.begin(), files.end());
    return files;
}

// Runs `body` in a child process with stderr silenced; the parent gets its id.
pid_t inChild(const std::function<void()>& body) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        body();
        _exit(0);
    }
    return pid;
}

// What a run that finds `before` and records 2500 in slot 4 saves.
std::string savedAfter(const std::string& before) {
    ScratchDir dir;
    if (!before.empty()) dir.writeFile(kSave, before);
    testing::internal::CaptureStderr();
    ScoreFile file;
    file.recordScore(4, 2500);
    file.save();
    testing::internal::GetCapturedStderr();
    return bytesOf(kSave);
}

ScoreFile::SaveStep stopAt;
void stopHere(ScoreFile::SaveStep step) {
    if (step == stopAt) raise(SIGSTOP);
}

struct Before {
    const char* name;
    std::string content;   // empty: no file at all
    bool readable;
};

// For every step of the save and every kind of file it replaces: the child
// loads, records a score and saves; it stops after the step and is killed
// with SIGKILL. What is on disk then must be the old file or the new one,
// the unread file must be somewhere, and the next run must load and save.
TEST(ScoreFileCrash, KillAfterEveryStepLeavesOldOrNewFile) {
    const std::vector<Before> befores = {
        {"no file yet", "", true},
        {"a readable file", kOldFile, true},
        {"an unreadable file", kTooLong, false},
    };
    int kills = 0;
    int damaged = 0;
    for (const Before& before : befores) {
        for (int step = 0; step < ScoreFile::kSaveSteps; ++step) {
            SCOPED_TRACE(std::string(before.name) + ", killed after step " + std::to_string(step));
            const std::string newFile = savedAfter(before.content);
            ScratchDir dir;
            fs::create_directory("Save");
            if (!before.content.empty()) dir.writeFile(kSave, before.content);

            stopAt = static_cast<ScoreFile::SaveStep>(step);
            const pid_t child = inChild([] {
                ScoreFile::afterSaveStep = stopHere;
                ScoreFile file;
                file.recordScore(4, 2500);
                file.save();
            });
            ASSERT_GT(child, 0);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the save never reached the step";
            kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ++kills;

            const std::string now = bytesOf(kSave);
            // An unread file may already be aside (checked below) with no new file yet.
            const bool oldOrNew = now == newFile || now == (before.readable ? before.content : "") ||
                                  (now == "<missing>" && (before.content.empty() || !before.readable));
            bool unreadKept = before.readable;
            for (const auto& [name, bytes] : savedFiles())
                if (bytes == before.content) unreadKept = true;
            EXPECT_TRUE(oldOrNew) << now;
            EXPECT_TRUE(unreadKept);
            if (!oldOrNew || !unreadKept) ++damaged;

            // The next run copes with whatever the kill left.
            testing::internal::CaptureStderr();
            {
                ScoreFile next;
                next.recordScore(3, 10);
                EXPECT_TRUE(next.save());
            }
            testing::internal::GetCapturedStderr();
            ScoreFile last;
            EXPECT_EQ(last.scoreAt(3), 10);
            EXPECT_FALSE(fs::exists(fs::symlink_status(kTemp)));
        }
    }
    std::cout << "kills after a save step: " << kills << " tried, " << damaged << " files damaged\n";
}

// Kills at random moments while a child saves two states in turn as fast as
// it can: whatever moment the kill lands on, the file is one of the two.
TEST(ScoreFileCrash, KillAtRandomMomentsLeavesOneOfTheStates) {
    const std::string newFile = savedAfter(kOldFile);
    ScratchDir dir;
    dir.writeFile(kSave, kOldFile);
    std::mt19937 random(21);
    const int kKills = 200;
    int damaged = 0;
    int oldOnes = 0;
    for (int i = 0; i < kKills; ++i) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = inChild([&] {
            ScoreFile old;
            ScoreFile raised;
            raised.recordScore(4, 2500);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(1);
            for (;;) {
                old.save();
                raised.save();
            }
        });
        ASSERT_GT(child, 0);
        close(ready[1]);
        char go = 0;
        EXPECT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        // A save with its two fsyncs takes from microseconds (tmpfs) to tens of
        // milliseconds (a disk): the kill lands anywhere in the first few.
        usleep(static_cast<useconds_t>(random() % 50000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = bytesOf(kSave);
        if (now == kOldFile) ++oldOnes;
        if (now != kOldFile && now != newFile) {
            ++damaged;
            ADD_FAILURE() << "kill " << i << " left " << now;
        }
        dir.writeFile(kSave, kOldFile);  // each child starts from the old state
    }
    std::cout << "kills at random moments: " << kKills << " tried (" << oldOnes << " left the old file, "
              << kKills - oldOnes - damaged << " the new one), " << damaged << " files damaged\n";
}

}  // namespace
