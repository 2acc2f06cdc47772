// Every input a fuzzer was seeded with or once failed on, for each loader the
// fuzzers attack, through the same check its fuzz target runs; and, for each
// check, one fixture showing the check itself notices the fault it is for,
// or the fuzzer would prove nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/fuzz/ReplayCheck.h"
#include "tests/fuzz/ReplayVerifyCheck.h"
#include "tests/fuzz/ScoreFileCheck.h"
#include "tests/fuzz/SettingsCheck.h"

namespace fs = std::filesystem;

namespace {

using Check = std::string (*)(const uint8_t*, size_t);

struct Loader {
    const char* name;
    Check check;
    const char* seeds;        // under tests/fuzz
    const char* regressions;  // under tests/fuzz
};

const Loader loaders[] = {
    {"ScoreFile", checkScoreFileInput, "corpus", "regressions"},
    {"Replay", checkReplayInput, "replay-corpus", "replay-regressions"},
    {"ReplayVerification", checkReplayVerification, "verify-corpus", "verify-regressions"},
    {"Settings", checkSettingsInput, "settings-corpus", "settings-regressions"},
};

void PrintTo(const Loader& loader, std::ostream* out) { *out << loader.name; }

std::vector<fs::path> inputsIn(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(NINEFOLD_SOURCE_DIR) / "tests/fuzz" / folder))
        if (entry.is_regular_file() && entry.path().filename() != "README") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Each input in a fresh scratch folder, as the loaders write beside what they read.
void checkAll(const Loader& loader, const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ScratchDir dir;
        testing::internal::CaptureStderr();
        const std::string fault = loader.check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(fault, "");
    }
}

class FuzzInputs : public ::testing::TestWithParam<Loader> {};

TEST_P(FuzzInputs, SeedCorpusPasses) {
    const auto files = inputsIn(GetParam().seeds);
    ASSERT_FALSE(files.empty());
    checkAll(GetParam(), files);
}

TEST_P(FuzzInputs, EveryInputThatOnceFailedPasses) { checkAll(GetParam(), inputsIn(GetParam().regressions)); }

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzInputs, ::testing::ValuesIn(loaders),
                         [](const ::testing::TestParamInfo<Loader>& info) { return std::string(info.param.name); });

// With the Save folder unwritable the score file's save fails, and the check says so.
TEST(FuzzCheck, ScoreFileCheckReportsAFailedSave) {
    ScratchDir dir;
    dir.writeFile("Save/Save.zrd.tmp/blocker", "");
    testing::internal::CaptureStderr();
    const std::string fault = checkScoreFileInput(reinterpret_cast<const uint8_t*>("x\n"), 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fault.rfind("save failed", 0), 0u) << fault;
}

// A settings file one byte past the bound is refused, and the check sees it
// kept aside rather than replaced.
TEST(FuzzCheck, SettingsFileOverTheBoundIsKeptAside) {
    ScratchDir dir;
    const std::string bytes = "music volume = 3\n" + std::string(64 << 10, '#');
    testing::internal::CaptureStderr();
    EXPECT_EQ(checkSettingsInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("File too large"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Kept the unreadable settings file as config/settings.ini.unreadable-"), std::string::npos)
        << printed;
}

}  // namespace
