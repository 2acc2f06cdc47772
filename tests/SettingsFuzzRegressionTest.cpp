// Every settings file the fuzzer was seeded with or once failed on, through
// the same check the fuzz target runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/fuzz/SettingsCheck.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputsIn(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(NINEFOLD_SOURCE_DIR) / "tests/fuzz" / folder))
        if (entry.is_regular_file() && entry.path().filename() != "README") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void checkAll(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ScratchDir dir;
        testing::internal::CaptureStderr();
        const std::string fault = checkSettingsInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(fault, "");
    }
}

TEST(SettingsFuzzInputs, SeedCorpusPasses) {
    const auto files = inputsIn("settings-corpus");
    ASSERT_FALSE(files.empty());
    checkAll(files);
}

TEST(SettingsFuzzInputs, EveryInputThatOnceFailedPasses) { checkAll(inputsIn("settings-regressions")); }

// The check must notice a file too big to read, or the fuzzer never reaches
// the keeping aside: one byte past the bound is refused and kept.
TEST(SettingsFuzzInputs, AFileOverTheBoundIsKeptAside) {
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
