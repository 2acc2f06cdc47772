#include "replay/ReplayStore.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/SafeFile.h"
#include "replay/Replay.h"

namespace {

// Run numbers grow past six digits rather than wrap: a wrapped number would
// sort first and have the new run deleted as the oldest at once.
const long highestRunNumber = 999999999;

// The sequence number of a kept run's file name, or -1 for any other file.
long runNumber(const std::string& name) {
    long number = -1;
    int length = 0;
    if (std::sscanf(name.c_str(), "run-%9ld-%*8d-%*6d.nfr%n", &number, &length) < 1) return -1;
    return static_cast<std::size_t>(length) == name.size() && number >= 0 ? number : -1;
}

std::string runName(long number, const std::tm& local) {
    char name[64];
    std::snprintf(name, sizeof name, "run-%06ld-%04d%02d%02d-%02d%02d%02d.nfr", number, local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

}  // namespace

ReplayStore::ReplayStore(std::string folder) : folder(std::move(folder)) {}

std::string ReplayStore::bestPath(int slot) const {
    return folder + "/best-slot-" + std::to_string(slot + 1) + ".nfr";
}

bool ReplayStore::hasBest(int slot) const {
    struct stat info;
    return stat(bestPath(slot).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> ReplayStore::runs() const {
    std::vector<std::pair<long, std::string>> found;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const long number = runNumber(entry->d_name);
            if (number >= 0) found.emplace_back(number, entry->d_name);
        }
        closedir(listing);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& run : found) names.push_back(folder + "/" + run.second);
    return names;
}

bool ReplayStore::keep(const std::vector<Uint8>& file, const std::vector<int>& bestSlots) {
    auto fail = [&](int error) {
        std::fprintf(stderr, "Cannot keep the replay in %s: %s\n", folder.c_str(), std::strerror(error));
        return false;
    };
    if (const int error = makeFolder(folder)) return fail(error);

    std::vector<std::string> kept = runs();
    long number = 1;
    if (!kept.empty()) number = runNumber(kept.back().substr(folder.size() + 1)) + 1;
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    // A name already taken (by anything, a dangling link too) moves on to the next number.
    const int tries = 100;
    if (number > highestRunNumber - tries) return fail(EOVERFLOW);
    const std::string bytes(file.begin(), file.end());
    std::string written;
    int error = 0;
    if (!writeNewFile(folder, [&](int n) { return runName(number + n, local); }, tries, bytes, written, error))
        return fail(error);
    for (int slot : bestSlots) {
        if (slot < 0 || slot >= slotCount) continue;
        const std::string best = bestPath(slot);
        std::string aside;
        if (!keepAsideIfUnreadable(best, maxReplayFileBytes, aside, error) ||
            !replaceFile(folder, best.substr(folder.size() + 1), bytes, error))
            return fail(error);
        if (!aside.empty()) std::fprintf(stderr, "Kept the unreadable replay as %s\n", aside.c_str());
    }

    // The oldest go; the run just written is the newest and always stays.
    kept = runs();
    for (std::size_t i = 0; i + keptRuns < kept.size(); ++i)
        if (kept[i] != written) unlink(kept[i].c_str());
    return true;
}

bool ReplayStore::keepPractice(const std::vector<Uint8>& file) {
    // Apart from the last runs and the bests, so practice never pushes them out.
    if (const int error = makeFolder("./Replays")) {
        std::fprintf(stderr, "Cannot keep the replay in ./Replays: %s\n", std::strerror(error));
        return false;
    }
    return ReplayStore("./Replays/Practice").keep(file, {});
}
