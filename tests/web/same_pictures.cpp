// Checks the browser build's re-packed pictures against the originals:
// every PNG under ORIGINALS must have a copy under COPIES with the same
// pixels, alpha included, and every other file an identical copy.
// Usage: ninefold_samepictures ORIGINALS COPIES
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SamePictures.h"

namespace fs = std::filesystem;

namespace {

// Reads a whole file as raw bytes, for the exact comparison of files that are not PNGs.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ORIGINALS COPIES\n", argv[0]);
        return 2;
    }
    const fs::path originals = argv[1], copies = argv[2];
    int pictures = 0, others = 0, wrong = 0;
    // Byte totals of the originals and of their copies, summed only over files that match.
    std::uintmax_t before = 0, after = 0;
    // Walks every level below ORIGINALS; folders and other entries that are not regular files are
    // skipped, and only the files found there are checked, so extra files under COPIES go
    // unnoticed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(originals)) {
        if (!entry.is_regular_file()) continue;
        // The path under ORIGINALS is both where the copy is looked for under COPIES and the name
        // printed for a mismatch.
        const fs::path name = fs::relative(entry.path(), originals);
        const fs::path copy = copies / name;
        std::string difference;
        // A missing copy is reported as wrong but added to neither the picture nor the other-file
        // count.
        if (!fs::is_regular_file(copy)) {
            difference = "no copy";
        } else if (entry.path().extension() == ".png") {
            difference = pictureDifference(entry.path().string(), copy.string());
            ++pictures;
        } else {
            if (contents(entry.path()) != contents(copy)) difference = "not the same bytes";
            ++others;
        }
        if (!difference.empty()) {
            std::printf("%s: %s\n", name.c_str(), difference.c_str());
            ++wrong;
            continue;
        }
        // Reached only for a match, so the sizes printed at the end compare originals and copies
        // file for file.
        before += entry.file_size();
        after += fs::file_size(copy);
    }
    // Any mismatch fails the run before the size summary, which is printed only when every file
    // agrees.
    if (wrong) {
        std::printf("%d of %d files differ from the originals\n", wrong, pictures + others);
        return 1;
    }
    std::printf("%d pictures with the same pixels and %d files the same: %.2f MB, %.2f MB before\n", pictures, others,
                after / 1e6, before / 1e6);
    return 0;
}
