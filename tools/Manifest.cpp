/*
 * Keeps a process-wide list of asset records, at most one per path, and writes it out as a
 * tab-separated table sorted by path. `recordAsset` may be called any number of times and in any
 * order. `writeManifest` sorts a copy, so the stored list keeps its insertion order and the
 * manifest can be written again.
 */
#include "Manifest.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
std::vector<AssetRecord>& records() {
    static std::vector<AssetRecord> all;
    return all;
}
}  // namespace

void recordAsset(const AssetRecord& record) {
    auto& all = records();
    // Drops any earlier record for the same path, so the latest call for a path wins.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const AssetRecord& r) { return r.path == record.path; }),
              all.end());
    all.push_back(record);
}

bool writeManifest(const std::string& file) {
    auto all = records();
    std::sort(all.begin(), all.end(),
              [](const AssetRecord& a, const AssetRecord& b) { return a.path < b.path; });
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return false;
    for (const auto& r : all) {
        if (r.keyed)
            std::fprintf(out, "%s\t%s\t%d\t%d\t%d,%d,%d\n", r.path.c_str(), r.format.c_str(),
                         r.width, r.height, r.keyR, r.keyG, r.keyB);
        else
            std::fprintf(out, "%s\t%s\t%d\t%d\tnone\n", r.path.c_str(), r.format.c_str(),
                         r.width, r.height);
    }
    // A failure to close, such as a failed flush, is also reported as false.
    return std::fclose(out) == 0;
}
