/*
 * Tests ScoreFile against the Save/Save.zrd file in a fresh ScratchDir per case. Saving must write
 * the scrambled bytes, round-trip any state, leave no Save/Save.zrd.tmp behind, and on failure
 * report the errno with the old file and in-memory state kept. Loading must decode odd but
 * readable files silently, clamp garbage into range, and fall back to progress 1 and zero scores
 * with a message when the file cannot be opened. The last group checks that recordScore keeps the
 * best value per slot and raiseProgress stays within 1..8.
 */
#include "app/ScoreFile.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Slots = std::array<int, 9>;
using Records = std::vector<std::pair<int, int>>;  // slot, value

// Relative paths, resolved inside the current test's ScratchDir.
const char kSave[] = "Save/Save.zrd";
// The name the save writes to first; after a successful save it must no longer exist.
const char kTemp[] = "Save/Save.zrd.tmp";

// Scrambled by hand from the file rules. Progress line: the code word shifted
// by -1,+1,-1,-1,+1 ("MOROK" -> "LPQNL", "VOLIS" -> "UPKHT"). Score lines: the
// five digits plus the key digits 5.. of "24593541471760452855427963121238379777900970302270597716563016181936206199",
// five per slot (slot 0: "54147", so "00000" -> "edadg"; '0' + '1' = 'a').
const std::string kFreshFile =
    "LPQNL\nedadg\nagf`d\nebhee\ndbgif\ncabab\nchcgi\ngggi`\n`ig`c\n`bbg`\n";
// Progress 8 with the slots of kFullSlots.
const Slots kFullSlots = {7, 99999, 12345, 0, 1, 10000, 54321, 99998, 42};
// Ten lines of five characters plus a line end, 60 bytes, the size the 4096-byte padding cases
// below subtract.
const std::string kFullFile =
    "UPKHT\nedadn\njpoim\nfdkij\ndbgif\ncabac\ndhcgi\nlkjka\nirpik\n`bbkb\n";
// Offset 6 skips the progress line and its line end, leaving the nine score lines.
const std::string kFullScoreLines = kFullFile.substr(6);

// Reads all nine slots through scoreAt, so comparisons cover the whole state.
Slots slotsOf(const ScoreFile& file) {
    Slots slots{};
    for (int s = 0; s < 9; ++s) slots[s] = file.scoreAt(s);
    return slots;
}

// Puts '\r' before every '\n' to make Windows line ends.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Lets permission-bit cases skip, since root passes them regardless.
bool runningAsRoot() { return geteuid() == 0; }

// ---------------------------------------------------------------- saving

TEST(ScoreFileSave, WritesTheScrambledBytes) {
    struct Case {
        const char* name;
        bool olderFile;  // a 300-character Save.zrd to replace; otherwise no ./Save at all
        int progress;
        Records records;
        std::string expected;
    };
    Records full;
    for (int s = 0; s < 9; ++s) full.push_back({s, kFullSlots[s]});
    std::string clamped = kFreshFile;
    // Offset 12 is the start of the third line, slot 1's score line (6 bytes of progress line, 6
    // of slot 0); it is replaced by kFullFile's line for 99999. Slot 3's -5 never enters memory,
    // so its line stays the fresh one.
    clamped.replace(12, 5, "jpoim");  // slot 1 holds 99999
    const std::vector<Case> cases = {
        {"fresh state into a missing Save folder", false, 1, {}, kFreshFile},
        {"full state over a longer older file", true, 8, full, kFullFile},
        {"over-large value stored as 99999, negative one as 0", true, 1,
         {{1, 100000}, {3, -5}}, clamped},
        {"progress asked above eight is written as eight", false, 100, {},
         "UPKHT" + kFreshFile.substr(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        // The older file is 301 bytes, far longer than the 60 the save writes, so a save that only
        // overwrote the start would leave a tail.
        if (c.olderFile) dir.writeFile(kSave, std::string(300, 'q') + "\n");
        // Opening with no file prints an error, captured here to keep the output quiet.
        testing::internal::CaptureStderr();
        ScoreFile file;
        testing::internal::GetCapturedStderr();
        file.raiseProgress(c.progress);
        for (auto [slot, value] : c.records) file.recordScore(slot, value);

        EXPECT_TRUE(file.save());
        EXPECT_EQ(dir.readFile(kSave), c.expected);
        EXPECT_FALSE(fs::exists(kTemp));
        // Clamping happens on the way to disk only.
        for (auto [slot, value] : c.records) {
            // Only positive values are checked: negatives never enter memory, and 100000 must
            // still read as 100000 after the clamped save.
            if (value > 0) {
                EXPECT_EQ(file.scoreAt(slot), value);
            }
        }
    }
}

// Each state is saved, loaded back and saved again; the second save must match the first byte for
// byte.
TEST(ScoreFileSave, RoundTripsStates) {
    const std::vector<std::pair<int, Slots>> states = {
        {1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, {7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {3, {99999, 99999, 99999, 99999, 99999, 99999, 99999, 99999, 99999}},
        {4, {12345, 12345, 12345, 12345, 12345, 12345, 12345, 12345, 12345}},
        {5, {0, 7, 99999, 12345, 0, 7, 99999, 12345, 0}},
        {6, {12345, 99999, 7, 0, 12345, 99999, 7, 0, 12345}},
        {7, {1, 10, 100, 1000, 10000, 9, 99, 999, 9999}},
        {8, kFullSlots},
    };
    for (const auto& [progress, slots] : states) {
        SCOPED_TRACE("progress " + std::to_string(progress));
        ScratchDir dir;
        std::string firstBytes;
        {
            testing::internal::CaptureStderr();
            // The block ends this ScoreFile's life before the next one loads the file.
            ScoreFile file;
            testing::internal::GetCapturedStderr();
            file.raiseProgress(progress);
            for (int s = 0; s < 9; ++s) file.recordScore(s, slots[s]);
            ASSERT_TRUE(file.save());
            firstBytes = dir.readFile(kSave);
        }
        ScoreFile loaded;
        EXPECT_EQ(loaded.getProgress(), progress);
        EXPECT_EQ(slotsOf(loaded), slots);
        ASSERT_TRUE(loaded.save());
        EXPECT_EQ(dir.readFile(kSave), firstBytes);
    }
}

// Recording and raising without save() leaves the file as it was, even when the object is
// destroyed.
TEST(ScoreFileSave, NothingIsWrittenWithoutSave) {
    ScratchDir dir;
    dir.writeFile(kSave, kFreshFile);
    {
        ScoreFile file;
        file.recordScore(0, 5000);
        file.raiseProgress(4);
    }
    EXPECT_EQ(dir.readFile(kSave), kFreshFile);
    EXPECT_FALSE(fs::exists(kTemp));
}

// Each case puts an obstacle in the way of the write; the save must fail
// cleanly, keep whatever was on disk and keep the scores in memory.
struct SaveFailure {
    const char* name;
    std::function<void(const ScratchDir&)> setUp;
    int error;                // errno the message must name
    const char* watched;      // a file whose bytes must survive
    bool temporaryRemains;    // the obstacle itself sits at the temporary's name
    bool rootProof;           // false: root writes through the obstacle
};
// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const SaveFailure& c, std::ostream* out) { *out << c.name; }

class ScoreFileSaveFailure : public testing::TestWithParam<SaveFailure> {};

TEST_P(ScoreFileSaveFailure, KeepsOldFileAndState) {
    const SaveFailure& c = GetParam();
    if (!c.rootProof && runningAsRoot()) GTEST_SKIP() << "root ignores permission bits";
    ScratchDir dir;
    c.setUp(dir);
    // An ASSERT failing inside setUp returns only from the lambda, so the test stops here.
    if (HasFatalFailure()) return;
    // For SaveIsARegularFile the watched file is "Save" itself.
    const std::string before = dir.readFile(c.watched);

    testing::internal::CaptureStderr();
    ScoreFile file;
    testing::internal::GetCapturedStderr();
    file.raiseProgress(6);
    file.recordScore(2, 4321);
    // 100000 is over the saved maximum; after the failed save memory must still hold it unclamped.
    file.recordScore(8, 100000);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.save());
    // The message names the final path even when the write fails on the temporary.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Error saving file ./Save/Save.zrd: ") + strerror(c.error) + "\n");
    EXPECT_EQ(dir.readFile(c.watched), before);
    // symlink_status checks the name itself without following a link; only the folder obstacle,
    // which sits at the temporary's name, remains.
    EXPECT_EQ(fs::exists(fs::symlink_status(kTemp)), c.temporaryRemains);
    EXPECT_EQ(file.getProgress(), 6);
    EXPECT_EQ(file.scoreAt(2), 4321);
    EXPECT_EQ(file.scoreAt(8), 100000);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ScoreFileSaveFailure,
    testing::Values(
        SaveFailure{"SaveIsARegularFile",
                    [](const ScratchDir& d) { d.writeFile("Save", "not a folder\n"); },
                    ENOTDIR, "Save", false, true},
        SaveFailure{"TemporaryNameIsAFolder",
                    [](const ScratchDir& d) {
                        d.writeFile(kSave, kFreshFile);
                        // A folder at the temporary's name makes the write fail with EISDIR.
                        fs::create_directory(kTemp);
                    },
                    EISDIR, kSave, true, true},
        SaveFailure{"ReadOnlySaveFolder",
                    [](const ScratchDir& d) {
                        d.writeFile(kSave, kFreshFile);
                        // Read and search only, no write bit, so creating the temporary fails with
                        // EACCES.
                        fs::permissions("Save", fs::perms::owner_read | fs::perms::owner_exec |
                                                    fs::perms::group_read | fs::perms::group_exec |
                                                    fs::perms::others_read | fs::perms::others_exec);
                    },
                    EACCES, kSave, false, false}),
    [](const testing::TestParamInfo<SaveFailure>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- loading

TEST(ScoreFileLoad, DecodesFiles) {
    struct Case {
        const char* name;
        std::string content;
        int progress;
        Slots slots;
    };
    const Slots zeros{};
    std::string extraLines;
    // Twenty more lines past the tenth, which must leave the slots exactly as kFullSlots.
    for (int i = 0; i < 20; ++i) extraLines += "jpoim\n";
    // The NUL case is 18 bytes: 6 for the progress line, five NULs and a line end, then one 6-byte
    // score line. The padded case is 60 + 4036 = 4096 bytes, exactly at the limit.
    const std::vector<Case> cases = {
        {"fresh file", kFreshFile, 1, zeros},
        {"full file", kFullFile, 8, kFullSlots},
        {"progress five", "EBKHS" + kFreshFile.substr(5), 5, zeros},
        {"CRLF line ends", crlf(kFullFile), 8, kFullSlots},
        {"no line end after the last line", kFullFile.substr(0, kFullFile.size() - 1), 8, kFullSlots},
        {"only three score lines", "UPKHT\nedadn\njpoim\nfdkij\n", 8,
         {7, 99999, 12345, 0, 0, 0, 0, 0, 0}},
        {"only the progress line", "SJKUB\n", 2, zeros},
        {"short and empty lines", "OFJQB\nffd\n\niejf\ndbgif\ncabab\nchcgi\ngggi`\n`ig`c\ni\n", 3,
         {123, 0, 4321, 0, 0, 0, 0, 0, 9}},
        // Read in 50-character pieces, the tail would decode as "0141." in slot 0.
        {"300-character progress line", "UPKHT" + std::string(295, 'e') + "\n" + kFullScoreLines, 8,
         kFullSlots},
        {"300-character score line",
         "UPKHT\nedadn" + std::string(295, 'e') + "\n" + kFullScoreLines.substr(6), 8, kFullSlots},
        {"lines after the tenth are ignored", kFullFile + extraLines, 8, kFullSlots},
        {"empty file", "", 1, zeros},
        {"unshifted code word matches nothing", "VOLIS\n" + kFullScoreLines, 1, kFullSlots},
        {"short progress line matches nothing", "UPKH\n" + kFullScoreLines, 1, kFullSlots},
        {"decoded minus signs are clamped to 0", "UPKHT\nbecgk\nagf`d\nbbhig\n", 8, zeros},
        {"NUL bytes in score lines", std::string("LPQNL\n\0\0\0\0\0\nagf`d\n", 18), 1, zeros},
        {"padded with line ends to the 4096-byte limit", kFullFile + std::string(4096 - 60, '\n'), 8,
         kFullSlots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.writeFile(kSave, c.content);
        testing::internal::CaptureStderr();
        ScoreFile file;
        // A readable file, however odd, must print nothing.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(file.getProgress(), c.progress);
        EXPECT_EQ(slotsOf(file), c.slots);
    }
}

TEST(ScoreFileLoad, GarbageStaysInRange) {
    // A fixed seed gives the same garbage on every run.
    std::mt19937 random(1234);
    auto bytes = [&](size_t count, bool withLineEnds) {
        std::string out;
        for (size_t i = 0; i < count; ++i) {
            char c = static_cast<char>(random() & 0xff);
            // Line ends are replaced with 'x', so that blob is one long line.
            if (!withLineEnds && c == '\n') c = 'x';
            out += c;
        }
        return out;
    };
    const std::vector<std::pair<const char*, std::string>> blobs = {
        {"NUL bytes", std::string(64, '\0')},
        {"0xFF bytes", std::string(200, '\xff')},
        {"10 KB without a line end", bytes(10000, false)},
        {"random bytes with line ends", bytes(4000, true)},
        {"many tiny lines", std::string(5000, '\n')},
    };
    for (const auto& [name, content] : blobs) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        dir.writeFile(kSave, content);
        ScoreFile file;
        // Only the ranges are checked: progress 1..8 and every slot 0..99999.
        EXPECT_GE(file.getProgress(), 1);
        EXPECT_LE(file.getProgress(), 8);
        for (int s = 0; s < 9; ++s) {
            EXPECT_GE(file.scoreAt(s), 0);
            EXPECT_LE(file.scoreAt(s), 99999);
        }
    }
}

// Files that cannot be read give the defaults and the C runtime's message.
// (What the save then does with them is in HostileSaveTest.cpp.)
struct LoadFailure {
    const char* name;
    std::function<void(const ScratchDir&)> setUp;
    int error;       // the reason the message names
    bool rootProof;
};
void PrintTo(const LoadFailure& c, std::ostream* out) { *out << c.name; }

class ScoreFileLoadFailure : public testing::TestWithParam<LoadFailure> {};

// Every case must give progress 1 and all slots 0, with the opening error for ./Save/Save.zrd.
TEST_P(ScoreFileLoadFailure, FallsBackToDefaults) {
    const LoadFailure& c = GetParam();
    if (!c.rootProof && runningAsRoot()) GTEST_SKIP() << "root ignores permission bits";
    ScratchDir dir;
    c.setUp(dir);
    testing::internal::CaptureStderr();
    ScoreFile file;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Error opening file ./Save/Save.zrd: ") + strerror(c.error) + "\n");
    EXPECT_EQ(file.getProgress(), 1);
    EXPECT_EQ(slotsOf(file), Slots{});
}

INSTANTIATE_TEST_SUITE_P(
    Unreadable, ScoreFileLoadFailure,
    testing::Values(
        LoadFailure{"NoSaveFolder", [](const ScratchDir&) {}, ENOENT, true},
        LoadFailure{"EmptySaveFolder", [](const ScratchDir&) { fs::create_directory("Save"); }, ENOENT,
                    true},
        LoadFailure{"SaveIsARegularFile", [](const ScratchDir& d) { d.writeFile("Save", "x\n"); },
                    ENOTDIR, true},
        LoadFailure{"DanglingLink",
                    [](const ScratchDir&) {
                        fs::create_directory("Save");
                        // The link target is relative to Save and does not exist, so opening fails
                        // with ENOENT.
                        fs::create_symlink("nowhere", kSave);
                    },
                    ENOENT, true},
        LoadFailure{"SaveFileIsAFolder", [](const ScratchDir&) { fs::create_directories(kSave); },
                    EISDIR, true},
        LoadFailure{"OneByteOverTheLimit",
                    [](const ScratchDir& d) { d.writeFile(kSave, kFullFile + std::string(4097 - 60, '\n')); },
                    EFBIG, true},
        LoadFailure{"SaveFileWithoutReadPermission",
                    [](const ScratchDir& d) {
                        d.writeFile(kSave, kFullFile);
                        // With no permission bits opening fails with EACCES, except for root, so
                        // rootProof is false.
                        fs::permissions(kSave, fs::perms::none);
                    },
                    EACCES, false}),
    [](const testing::TestParamInfo<LoadFailure>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- in memory

TEST(ScoreFileMemory, RecordScoreKeepsTheBestPerSlot) {
    struct Case {
        const char* name;
        Records records;
        Slots slots;
    };
    // INT_MAX stays INT_MAX in memory, since clamping happens only on save. Slot numbers as far
    // out as INT_MIN and INT_MAX must be ignored.
    const std::vector<Case> cases = {
        {"higher value replaces", {{0, 100}, {0, 250}}, {250, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"lower or equal value is ignored", {{4, 900}, {4, 899}, {4, 900}},
         {0, 0, 0, 0, 900, 0, 0, 0, 0}},
        {"negative value never enters", {{3, -5}, {3, INT_MIN}}, {}},
        {"large values are kept as given", {{8, 100000}, {7, INT_MAX}},
         {0, 0, 0, 0, 0, 0, 0, INT_MAX, 100000}},
        {"slots outside 0..8 are ignored",
         {{9, 500}, {-1, 500}, {INT_MAX, 500}, {INT_MIN, 500}, {8, 1}},
         {0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        testing::internal::CaptureStderr();
        ScoreFile file;
        testing::internal::GetCapturedStderr();
        for (auto [slot, value] : c.records) file.recordScore(slot, value);
        EXPECT_EQ(slotsOf(file), c.slots);
        // Reading a slot outside 0..8 gives 0.
        for (int outside : {-1, 9, INT_MIN, INT_MAX}) EXPECT_EQ(file.scoreAt(outside), 0);
    }
}

TEST(ScoreFileMemory, RaiseProgressNeverLowersNorPassesEight) {
    struct Case {
        std::vector<int> raises;
        int progress;
    };
    // Progress starts at 1, ignores values at or below the current one and caps at 8. For {2, 9,
    // 4}: 2, then 9 capped to 8, then 4 ignored, giving 8.
    const std::vector<Case> cases = {
        {{}, 1},      {{3}, 3},     {{5, 2}, 5},       {{0, -7, INT_MIN}, 1},
        {{8, 1}, 8},  {{9}, 8},     {{INT_MAX}, 8},    {{2, 9, 4}, 8},
    };
    for (const Case& c : cases) {
        // Names the trace by the list of raises, since these cases carry no name.
        SCOPED_TRACE(testing::PrintToString(c.raises));
        ScratchDir dir;
        testing::internal::CaptureStderr();
        ScoreFile file;
        testing::internal::GetCapturedStderr();
        for (int value : c.raises) file.raiseProgress(value);
        EXPECT_EQ(file.getProgress(), c.progress);
    }
}

}  // namespace
