// Every file the game writes, in folders that fight back: one table of
// hostile things planted where each kind of file (scores, settings, replays,
// screenshots) is read or written; then the score file's own cases:
// permission bits that root would walk through (root's override is dropped
// for the test), and a write cut short by a file-size limit, as on a full disk.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <functional>
#include <iterator>
#include <set>
#include <regex>
#include <string>
#include <vector>

#include "app/ScoreFile.h"
#include "engine/Display.h"
#include "engine/SafeFile.h"
#include "engine/SettingsFile.h"
#include "engine/Version.h"
#include "replay/Replay.h"
#include "replay/ReplayStore.h"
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

// The names the save moved unreadable files aside to.
std::vector<fs::path> keptAside() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator("Save"))
        if (entry.path().filename().string().rfind("Save.zrd.unreadable-", 0) == 0) found.push_back(entry.path());
    return found;
}

std::string keptMessage(const fs::path& aside) {
    return "Kept the unreadable score file as ./" + aside.string() + "\n";
}


// ---- One table over every kind of file the game writes ----

// What the game does with one kind of file, from a scratch working folder.
struct FileKind {
    const char* name;
    const char* folder;
    // The names the next save may write: one for a file that is replaced,
    // a few for a new file named by the time (this second and the next two).
    std::function<std::vector<std::string>()> targets;
    bool makesNewFiles;   // a new name each time: anything there is passed over
    std::function<void()> load;     // as at start; null when the game never reads it
    std::function<bool()> save;     // true when it says it saved
    std::function<void()> checkSaved;
};
void PrintTo(const FileKind& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> stampedNames(const char* format) {
    std::vector<std::string> names;
    const std::time_t now = std::time(nullptr);
    for (int ahead = 0; ahead < 3; ++ahead) {
        const std::time_t then = now + ahead;
        std::tm local = {};
        localtime_r(&then, &local);
        char name[96];
        std::strftime(name, sizeof name, format, &local);
        names.push_back(name);
    }
    return names;
}

const std::string kReplayBytes = "a replay's bytes";

// Every entry of `folder` that is a regular file holding `bytes`.
int filesHolding(const std::string& folder, const std::string& bytes) {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!fs::is_regular_file(fs::symlink_status(entry.path()))) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) == bytes) ++found;
    }
    return found;
}

const FileKind kKinds[] = {
    {"ScoreFile", "Save", [] { return std::vector<std::string>{"Save.zrd"}; }, false,
     [] { ScoreFile file; },
     [] {
         ScoreFile file;
         file.recordScore(4, 2500);
         return file.save();
     },
     [] {
         ScoreFile reread;
         EXPECT_EQ(reread.scoreAt(4), 2500);
     }},
    {"Settings", "config", [] { return std::vector<std::string>{"settings.ini"}; }, false,
     [] {
         Settings settings;
         loadSettings("config/settings.ini", settings);
     },
     [] {
         Settings settings;
         settings.musicVolume = 3;
         return saveSettings("config", settings);
     },
     [] {
         Settings settings;
         loadSettings("config/settings.ini", settings);
         EXPECT_EQ(settings.musicVolume, 3);
     }},
    {"BestReplay", "Replays", [] { return std::vector<std::string>{"best-slot-1.nfr"}; }, false,
     [] {
         Replay replay;
         std::string reason;
         EXPECT_FALSE(loadReplay("Replays/best-slot-1.nfr", gameVersion(), replay, reason));
     },
     [] { return ReplayStore().keep(std::vector<Uint8>(kReplayBytes.begin(), kReplayBytes.end()), {0}); },
     [] { EXPECT_EQ(fs::file_size("Replays/best-slot-1.nfr"), kReplayBytes.size()); }},
    {"RunReplay", "Replays", [] { return stampedNames("run-000001-%Y%m%d-%H%M%S.nfr"); }, true, nullptr,
     [] { return ReplayStore().keep(std::vector<Uint8>(kReplayBytes.begin(), kReplayBytes.end()), {}); },
     [] { EXPECT_EQ(filesHolding("Replays", kReplayBytes), 1); }},
    {"Screenshot", "Screenshots", [] { return stampedNames("Ninefold_%Y-%m-%d_%H-%M-%S.png"); }, true, nullptr,
     [] {
         SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xff0000, 0xff00, 0xff, 0);
         testing::internal::CaptureStdout();
         const std::string path = saveScreenshot(frame);
         const std::string told = testing::internal::GetCapturedStdout();
         SDL_FreeSurface(frame);
         EXPECT_NE(told.find(path), std::string::npos) << told;
         return !path.empty();
     },
     [] {
         int pictures = 0;
         for (const auto& entry : fs::directory_iterator("Screenshots")) {
             if (!fs::is_regular_file(fs::symlink_status(entry.path()))) continue;
             std::ifstream in(entry.path(), std::ios::binary);
             char magic[4] = {};
             in.read(magic, sizeof magic);
             if (std::string(magic, sizeof magic) == "\x89PNG") ++pictures;
         }
         EXPECT_EQ(pictures, 1);
     }},
};

// Where a hostile thing is planted: at the name the save writes, or at the
// temporary it writes first.
enum class Spot { Target, Temporary };

struct HostileSetup {
    const char* name;
    Spot spot;
    std::function<void(const std::string&)> plant;
    bool unreadable;           // what a read refuses: kept aside, never replaced
    bool needsPermissionBits;  // only means something when root's override is dropped
};
void PrintTo(const HostileSetup& c, std::ostream* out) { *out << c.name; }

const char kOutside[] = "outside.txt";
const char kOutsideText[] = "the player's own file, outside the game's folders\n";

void plantFile(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

const HostileSetup kSetups[] = {
    {"LinkToAFileOutside", Spot::Target, [](const std::string& at) { fs::create_symlink("../outside.txt", at); },
     false, false},
    {"DanglingLink", Spot::Target, [](const std::string& at) { fs::create_symlink("../planted.txt", at); }, false,
     false},
    {"Fifo", Spot::Target, [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, true, false},
    {"Folder", Spot::Target,
     [](const std::string& at) {
         fs::create_directory(at);
         plantFile(at + "/keep", "keep\n");
     },
     true, false},
    {"UnreadableFile", Spot::Target,
     [](const std::string& at) {
         plantFile(at, "nobody may read this\n");
         fs::permissions(at, fs::perms::owner_write);
     },
     true, true},
    // Sparse, so it costs no disk.
    {"HugeFile", Spot::Target,
     [](const std::string& at) {
         plantFile(at, "");
         fs::resize_file(at, 100'000'000);
     },
     true, false},
    {"LinkAtTemporary", Spot::Temporary, [](const std::string& at) { fs::create_symlink("../outside.txt", at); },
     false, false},
    {"DanglingLinkAtTemporary", Spot::Temporary,
     [](const std::string& at) { fs::create_symlink("../planted.txt", at); }, false, false},
    {"FifoAtTemporary", Spot::Temporary, [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
     false, false},
    {"StaleTemporary", Spot::Temporary, [](const std::string& at) { plantFile(at, "half a file"); }, false,
     false},
};

std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class HostileFolder : public ::testing::TestWithParam<std::tuple<FileKind, HostileSetup>> {};

// Nothing written outside the game's folder, nothing waited on, the file
// saved, and what could not be read kept under another name.
TEST_P(HostileFolder, SavesWithoutWritingThroughOrLosingAnything) {
    const FileKind& kind = std::get<0>(GetParam());
    const HostileSetup& setup = std::get<1>(GetParam());
    ScratchDir dir;
    dir.writeFile(kOutside, kOutsideText);
    fs::create_directory(kind.folder);
    const std::string folder = kind.folder;
    const std::vector<std::string> targets = kind.targets();
    for (const std::string& target : targets) {
        const std::string temporary =
            kind.makesNewFiles ? target + "." + std::to_string(getpid()) + ".tmp" : target + ".tmp";
        setup.plant(folder + "/" + (setup.spot == Spot::Target ? target : temporary));
    }
    PermissionBitsApply guard;
    if (setup.needsPermissionBits && !PermissionBitsApply::bind())
        GTEST_SKIP() << "this process cannot give up root's override";
    const std::set<std::string> before = entriesOf(".");
    const std::set<std::string> plantedBefore = entriesOf(folder);

    // A regression here would block on a FIFO; the alarm ends the test instead.
    alarm(60);
    testing::internal::CaptureStderr();
    if (kind.load) kind.load();
    const bool saved = kind.save();
    const std::string printed = testing::internal::GetCapturedStderr();
    alarm(0);

    EXPECT_TRUE(saved) << printed;
    EXPECT_EQ(dir.readFile(kOutside), kOutsideText);
    EXPECT_FALSE(fs::exists(fs::symlink_status("planted.txt"))) << "written through a dangling link";
    EXPECT_EQ(entriesOf("."), before) << "nothing new beside the game's folder";
    kind.checkSaved();

    int keptAside = 0;
    for (const std::string& name : entriesOf(folder)) {
        if (name.find(".unreadable-") != std::string::npos) ++keptAside;
        const bool temporary = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
        // A new file's temporaries for the seconds not used are only planted, never touched.
        if (temporary && !kind.makesNewFiles) ADD_FAILURE() << "left behind: " << name;
    }
    const bool atTarget = setup.spot == Spot::Target;
    if (kind.makesNewFiles && atTarget) {
        // Passed over for a fresh name, and left exactly as planted.
        EXPECT_EQ(keptAside, 0);
        for (const std::string& target : targets) EXPECT_TRUE(plantedBefore.count(target) == 1) << target;
        for (const std::string& target : targets) EXPECT_TRUE(fs::exists(fs::symlink_status(folder + "/" + target)));
    } else {
        EXPECT_EQ(keptAside, atTarget && setup.unreadable ? 1 : 0) << printed;
        if (!kind.makesNewFiles) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "/" + targets[0])));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileTheGameWrites, HostileFolder,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kSetups)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// What a save killed before its rename leaves (a temporary of any kind) is
// removed at the next start; nothing else in the folder is, and a link is
// removed, never followed.
TEST(StrandedTemporaries, AreRemovedAndNothingElse) {
    ScratchDir dir;
    dir.writeFile(kOutside, kOutsideText);
    dir.writeFile("Replays/run-000007-20260101-000000.nfr.tmp", "a whole replay, never renamed");
    dir.writeFile("Replays/run-000006-20260101-000000.nfr", "a kept run");
    dir.writeFile("Replays/notes.txt", "the player's own");
    fs::create_symlink("../outside.txt", "Replays/best-slot-1.nfr.tmp");
    ASSERT_EQ(mkfifo("Replays/best-slot-2.nfr.tmp", 0644), 0);
    fs::create_directory("Replays/folder.tmp");
    removeStrandedTemporaries("Replays");
    EXPECT_EQ(entriesOf("Replays"),
              (std::set<std::string>{"run-000006-20260101-000000.nfr", "notes.txt", "folder.tmp"}));
    EXPECT_EQ(dir.readFile(kOutside), kOutsideText);
}

// ---- The score file's own cases ----

struct PermissionCase {
    const char* name;
    std::function<void()> lock;  // run after the old file is in place
    bool loads;                  // the old file's progress and slot 0 are read
    bool saves;
    int saveError;               // 0: the save prints nothing about failing
    bool keptAside;              // the unread old file is kept under another name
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
    EXPECT_EQ(loadMessage, c.loads ? "" : std::string("Error opening file ./Save/Save.zrd: ") + strerror(EACCES) + "\n");

    file.recordScore(4, 2500);
    testing::internal::CaptureStderr();
    EXPECT_EQ(file.save(), c.saves);
    const std::string saveMessage = testing::internal::GetCapturedStderr();
    const std::vector<fs::path> aside = keptAside();
    ASSERT_EQ(aside.size(), c.keptAside ? 1u : 0u);
    EXPECT_EQ(saveMessage, c.saveError ? std::string("Error saving file ./Save/Save.zrd: ") + strerror(c.saveError) + "\n"
                           : c.keptAside ? keptMessage(aside[0])
                                         : "");
    EXPECT_EQ(file.scoreAt(4), 2500);
    EXPECT_FALSE(fs::exists(kTemp));
    // Both the new scores and the old unread ones survive.
    const fs::path old = c.keptAside ? aside[0] : fs::path(kSave);
    fs::permissions(old, fs::perms::owner_read, fs::perm_options::add);
    if (c.saves) {
        ScoreFile reread;
        EXPECT_EQ(reread.scoreAt(4), 2500);
    }
    if (!c.saves || c.keptAside) {
        EXPECT_EQ(dir.readFile(old.string()), kOldFile);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScoreFilePermissions,
    ::testing::Values(
        PermissionCase{"ReadOnlySaveFolder", [] { fs::permissions("Save", kReadOnlyFolder); }, true, false,
                       EACCES, false},
        // The file is replaced by renaming over it, which its own bits do not forbid.
        PermissionCase{"ReadOnlySaveFile", [] { fs::permissions(kSave, fs::perms::owner_read); }, true, true,
                       0, false},
        PermissionCase{"UnreadableSaveFile", [] { fs::permissions(kSave, fs::perms::owner_write); }, false,
                       true, 0, true},
        // The unread file can be neither kept aside nor replaced: it stays as it was.
        PermissionCase{"UnreadableSaveFileInReadOnlyFolder",
                       [] {
                           fs::permissions(kSave, fs::perms::owner_write);
                           fs::permissions("Save", kReadOnlyFolder);
                       },
                       false, false, EACCES, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Things at Save.zrd that are no score file: each is turned away at once
// (a regression here would spin or block before the first frame; the alarm
// ends the test instead of hanging it), the game starts from the defaults,
// and the first save keeps the thing under another name before writing.
struct HostileFile {
    const char* name;
    std::function<void()> place;
    std::string reason;                                // after "Error opening file ./Save/Save.zrd: "
    std::function<void(const fs::path&)> isKept;       // checks the thing at its new name
};
void PrintTo(const HostileFile& c, std::ostream* out) { *out << c.name; }

class ScoreFileHostileFile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(ScoreFileHostileFile, IsRefusedAtOnceAndKeptBySave) {
    const HostileFile& c = GetParam();
    ScratchDir dir;
    fs::create_directory("Save");
    c.place();

    alarm(60);
    testing::internal::CaptureStderr();
    ScoreFile file;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening file ./Save/Save.zrd: " + c.reason + "\n");
    alarm(0);
    EXPECT_EQ(file.getProgress(), 1);
    for (int s = 0; s < 9; ++s) EXPECT_EQ(file.scoreAt(s), 0);

    file.raiseProgress(3);
    file.recordScore(4, 2500);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(file.save());
    const std::string saveMessage = testing::internal::GetCapturedStderr();
    const std::vector<fs::path> aside = keptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(saveMessage, keptMessage(aside[0]));
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(Save\.zrd\.unreadable-\d{8}-\d{6})")))
        << aside[0];
    c.isKept(aside[0]);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kSave)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(kTemp)));
    {
        ScoreFile reread;
        EXPECT_EQ(reread.getProgress(), 3);
        EXPECT_EQ(reread.scoreAt(4), 2500);
    }

    // The file now on disk is the game's own: a second save replaces it.
    file.recordScore(5, 10);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(file.save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(keptAside().size(), 1u);
}

void linksTo(const fs::path& aside, const char* target) {
    EXPECT_TRUE(fs::is_symlink(aside));
    EXPECT_EQ(fs::read_symlink(aside), target);
}

const std::string kPaddedOverLimit = kOldFile + std::string(4097 - kOldFile.size(), 'x');

INSTANTIATE_TEST_SUITE_P(
    Things, ScoreFileHostileFile,
    ::testing::Values(
        HostileFile{"LinkToDevZero", [] { fs::create_symlink("/dev/zero", kSave); }, "Not a regular file",
                    [](const fs::path& aside) { linksTo(aside, "/dev/zero"); }},
        HostileFile{"LinkToDevFull", [] { fs::create_symlink("/dev/full", kSave); }, "Not a regular file",
                    [](const fs::path& aside) { linksTo(aside, "/dev/full"); }},
        HostileFile{"Fifo", [] { ASSERT_EQ(mkfifo(kSave, 0644), 0); }, "Not a regular file",
                    [](const fs::path& aside) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(aside))); }},
        // Sparse, so it costs no disk: 100 MB of NUL bytes, no line end.
        HostileFile{"HundredMegabytesWithoutLineEnds",
                    [] {
                        { FILE* f = fopen(kSave, "w"); ASSERT_TRUE(f); fclose(f); }
                        fs::resize_file(kSave, 100'000'000);
                    },
                    strerror(EFBIG),
                    [](const fs::path& aside) { EXPECT_EQ(fs::file_size(aside), 100'000'000u); }},
        // A good score file with junk after it: the scores are in the kept file.
        HostileFile{"ScoreFilePaddedPastTheLimit",
                    [] {
                        FILE* f = fopen(kSave, "w");
                        ASSERT_TRUE(f);
                        fwrite(kPaddedOverLimit.data(), 1, kPaddedOverLimit.size(), f);
                        fclose(f);
                    },
                    strerror(EFBIG),
                    [](const fs::path& aside) {
                        std::ifstream in(aside, std::ios::binary);
                        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kPaddedOverLimit);
                    }},
        HostileFile{"FolderWithAFileInside",
                    [] {
                        fs::create_directory(kSave);
                        FILE* f = fopen("Save/Save.zrd/keep", "w");
                        ASSERT_TRUE(f);
                        fclose(f);
                    },
                    strerror(EISDIR), [](const fs::path& aside) { EXPECT_TRUE(fs::exists(aside / "keep")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A leftover temporary that is a link: the save removes the link and never
// writes through it, whatever it points at.
TEST(ScoreFileSave, NeverWritesThroughALinkedTemporary) {
    const std::vector<std::pair<const char*, const char*>> targets = {
        {"a file outside Save", "../outside.txt"},
        {"the full device", "/dev/full"},
        {"nothing", "nowhere"},
    };
    for (const auto& [name, target] : targets) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        dir.writeFile("outside.txt", "not a score file\n");
        dir.writeFile(kSave, kOldFile);
        fs::create_symlink(target, kTemp);
        testing::internal::CaptureStderr();
        ScoreFile file;
        file.recordScore(4, 2500);
        EXPECT_TRUE(file.save());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(dir.readFile("outside.txt"), "not a score file\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(kTemp)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kSave)));
        struct stat info;
        ASSERT_EQ(stat(kSave, &info), 0);
        EXPECT_EQ(info.st_mode & 0022, 0u) << "written by the owner only";
        ScoreFile reread;
        EXPECT_EQ(reread.scoreAt(4), 2500);
        EXPECT_EQ(reread.scoreAt(0), 7);
    }
}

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
        EXPECT_EQ(printed, std::string("Error saving file ./Save/Save.zrd: ") + strerror(EFBIG) + "\n");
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
