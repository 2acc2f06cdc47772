// Every replay file the fuzzer was seeded with or once failed on, through the
// same check the fuzz target runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/ReplayCheck.h"

namespace fs = std::filesystem;

namespace {

// Lists the regular files of one folder under tests/fuzz in the source tree, README aside, sorted
// by path so that each run checks them in the same order.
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
        // checkReplayInput gives an empty string for an input that passes; any text it returns is
        // the failure.
        EXPECT_EQ(checkReplayInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
    }
}

TEST(ReplayFuzzInputs, SeedCorpusPasses) {
    const auto files = inputsIn("replay-corpus");
    // An empty corpus would pass while checking nothing, so it must hold files; the regressions
    // folder may be empty.
    ASSERT_FALSE(files.empty());
    checkAll(files);
}

TEST(ReplayFuzzInputs, EveryInputThatOnceFailedPasses) { checkAll(inputsIn("replay-regressions")); }

}  // namespace
