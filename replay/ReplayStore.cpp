#include "replay/ReplayStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// The sequence number of a kept run's file name, or -1 for any other file.
long runNumber(const std::string& name) {
    long number = -1;
    int length = 0;
    if (std::sscanf(name.c_str(), "run-%6ld-%*8d-%*6d.nfr%n", &number, &length) < 1) return -1;
    return static_cast<std::size_t>(length) == name.size() ? number : -1;
}

bool writeReplacing(const std::string& folder, const std::string& name, const std::vector<Uint8>& bytes,
                    int& error) {
    const std::string path = folder + "/" + name;
    const std::string temporary = path + ".tmp";
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        error = errno;
        return false;
    }
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = errno;
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) break;
        written += static_cast<std::size_t>(step);
    }
    bool ok = written == bytes.size() && fsync(descriptor) == 0;
    error = ok ? 0 : (errno ? errno : EIO);
    if (close(descriptor) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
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
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return fail(errno);

    std::vector<std::string> kept = runs();
    long number = 1;
    if (!kept.empty()) number = runNumber(kept.back().substr(folder.size() + 1)) + 1;
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char name[64];
    std::snprintf(name, sizeof name, "run-%06ld-%04d%02d%02d-%02d%02d%02d.nfr", number % 1000000,
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    int error = 0;
    if (!writeReplacing(folder, name, file, error)) return fail(error);
    for (int slot : bestSlots) {
        if (slot < 0 || slot >= slotCount) continue;
        const std::string best = bestPath(slot);
        if (!writeReplacing(folder, best.substr(folder.size() + 1), file, error)) return fail(error);
    }

    kept = runs();
    for (std::size_t i = 0; i + keptRuns < kept.size(); ++i) unlink(kept[i].c_str());
    const int listing = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing >= 0) {
        fsync(listing);
        close(listing);
    }
    return true;
}
