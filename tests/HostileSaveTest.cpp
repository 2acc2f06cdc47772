// The score file in environments that fight back: permission bits that root
// would walk through (root's override is dropped for the test), and a write
// cut short by a file-size limit, as on a full disk.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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

// Lowers the effective capabilities that let root ignore permission bits, so
// a read-only folder is read-only for this test even when run as root; the
// previous set comes back at the end of the scope.
class PermissionBitsApply {
public:
    PermissionBitsApply() {
        if (syscall(SYS_capget, &header, saved) != 0) return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        changed = syscall(SYS_capset, &header, lowered) == 0;
    }
    ~PermissionBitsApply() {
        if (changed) syscall(SYS_capset, &header, saved);
    }
    // Whether permission bits now bind this process.
    static bool bind() {
        ScratchDir probe;
        fs::create_directory("locked");
        fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
        FILE* file = fopen("locked/probe", "w");
        if (file) fclose(file);
        return file == nullptr;
    }

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2] = {};
    bool changed = false;
};

const fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

struct PermissionCase {
    const char* name;
    std::function<void()> lock;  // run after the old file is in place
    bool loads;                  // the old file's progress and slot 0 are read
    bool saves;
    std::string saveMessage;
};
void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }

class ScoreFilePermissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(ScoreFilePermissions, LoadAndSaveAsThePermissionsAllow) {
    const PermissionCase& c = GetParam();
    ScratchDir dir;
    dir.writeFile(kSave, kOldFile);
    c.lock();
    PermissionBitsApply guard;
    if (!PermissionBitsApply::bind()) GTEST_SKIP() << "this process cannot give up root's override";

    testing::internal::CaptureStderr();
    ScoreFile file;
    const std::string loadMessage = testing::internal::GetCapturedStderr();
    EXPECT_EQ(file.getProgress(), c.loads ? 8 : 1);
    EXPECT_EQ(file.scoreAt(0), c.loads ? 7 : 0);
    EXPECT_EQ(loadMessage, c.loads ? "" : std::string("Error opening file: ") + strerror(EACCES) + "\n");

    file.recordScore(4, 2500);
    testing::internal::CaptureStderr();
    EXPECT_EQ(file.save(), c.saves);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.saveMessage);
    EXPECT_EQ(file.scoreAt(4), 2500);
    EXPECT_FALSE(fs::exists(kTemp));
    fs::permissions(kSave, fs::perms::owner_read, fs::perm_options::add);
    if (c.saves) {
        ScoreFile reread;
        EXPECT_EQ(reread.scoreAt(4), 2500);
    } else {
        EXPECT_EQ(dir.readFile(kSave), kOldFile);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScoreFilePermissions,
    ::testing::Values(
        PermissionCase{"ReadOnlySaveFolder", [] { fs::permissions("Save", kReadOnlyFolder); }, true, false,
                       std::string("Error saving file: ") + strerror(EACCES) + "\n"},
        // The file is replaced by renaming over it, which its own bits do not forbid.
        PermissionCase{"ReadOnlySaveFile", [] { fs::permissions(kSave, fs::perms::owner_read); }, true, true, ""},
        PermissionCase{"UnreadableSaveFile", [] { fs::permissions(kSave, fs::perms::owner_write); }, false,
                       true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Saves with files limited to `limit` bytes, as on a disk with that much
// room left: past the limit a write fails with EFBIG (the signal that would
// end the process is ignored meanwhile). Hands back what the save printed,
// through a pipe, which the limit does not touch.
bool saveWithRoomFor(ScoreFile& file, rlim_t limit, std::string& printed) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return true;
    fflush(stderr);
    const int realStderr = dup(2);
    dup2(pipeEnds[1], 2);
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);

    const bool saved = file.save();

    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);
    fflush(stderr);
    dup2(realStderr, 2);
    close(realStderr);
    close(pipeEnds[1]);
    char text[512];
    const ssize_t got = read(pipeEnds[0], text, sizeof text);
    close(pipeEnds[0]);
    printed.assign(text, got > 0 ? static_cast<size_t>(got) : 0);
    return saved;
}

// A disk that fills up while the new file is written, made by a file-size
// limit of a few bytes: the save reports it, the previous file stays as it
// was and no half-written temporary is left.
TEST(ScoreFileDiskFull, FailedWriteKeepsThePreviousFile) {
    ScratchDir dir;
    dir.writeFile(kSave, kOldFile);
    testing::internal::CaptureStderr();
    ScoreFile file;
    testing::internal::GetCapturedStderr();
    file.recordScore(3, 4321);

    for (rlim_t limit : {rlim_t{0}, rlim_t{20}, rlim_t{59}}) {
        SCOPED_TRACE(limit);
        std::string printed;
        EXPECT_FALSE(saveWithRoomFor(file, limit, printed));
        EXPECT_EQ(printed, std::string("Error saving file: ") + strerror(EFBIG) + "\n");
        EXPECT_EQ(dir.readFile(kSave), kOldFile);
        EXPECT_FALSE(fs::exists(kTemp));
    }
    // With room again the same state is saved.
    EXPECT_TRUE(file.save());
    ScoreFile reread;
    EXPECT_EQ(reread.scoreAt(3), 4321);
    EXPECT_EQ(reread.scoreAt(0), 7);
}

}  // namespace
