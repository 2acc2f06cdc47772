// Every score file the fuzzer was seeded with or once failed on, through the
// same check the fuzz target runs: values in range after loading, and a save
// of any state reached from there loads back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/fuzz/ScoreFileCheck.h"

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
        const std::string fault =
            checkScoreFileInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(fault, "");
    }
}

TEST(ScoreFileFuzzInputs, SeedCorpusPasses) {
    const auto files = inputsIn("corpus");
    ASSERT_FALSE(files.empty());
    checkAll(files);
}

TEST(ScoreFileFuzzInputs, EveryInputThatOnceFailedPasses) { checkAll(inputsIn("regressions")); }

// The check itself must notice a broken save, or the fuzzer proves nothing:
// with the Save folder unwritable the save fails and the check says so.
TEST(ScoreFileFuzzInputs, CheckReportsAFailedSave) {
    ScratchDir dir;
    dir.writeFile("Save/Save.zrd.tmp/blocker", "");
    testing::internal::CaptureStderr();
    const std::string fault = checkScoreFileInput(reinterpret_cast<const uint8_t*>("x\n"), 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fault.rfind("save failed", 0), 0u) << fault;
}

}  // namespace
