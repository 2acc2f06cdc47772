#include "engine/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/platform/Platform.h"

namespace {

const char notRegular[] = "Not a regular file";

FileRead missing(int error) { return {FileRead::Missing, error, std::strerror(error)}; }
FileRead refused(int error) { return {FileRead::Refused, error, std::strerror(error)}; }
FileRead refusedKind(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return refused(EISDIR);
    return {FileRead::Refused, EINVAL, notRegular};
}

// Opens `path` for reading when it is a regular file of at most `maxBytes`.
// Devices and FIFOs are turned away before opening, where a device could
// hand out bytes for ever and a FIFO block the open; the open never blocks
// or takes a terminal, and the check on the open file covers a swap between.
FileRead openRegular(const std::string& path, std::size_t maxBytes, int& descriptor) {
    descriptor = -1;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? missing(errno) : refused(errno);
    if (!S_ISREG(info.st_mode)) return refusedKind(info);
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return refused(EFBIG);
    descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return errno == ENOENT || errno == ENOTDIR ? missing(errno) : refused(errno);
    FileRead result{FileRead::Read, 0, ""};
    if (fstat(descriptor, &info) != 0)
        result = refused(errno);
    else if (!S_ISREG(info.st_mode))
        result = refusedKind(info);
    else if (static_cast<std::size_t>(info.st_size) > maxBytes)
        result = refused(EFBIG);
    if (result.outcome != FileRead::Read) {
        close(descriptor);
        descriptor = -1;
    }
    return result;
}

bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step < 0) return false;
        if (step == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(step);
    }
    return true;
}

// The rename is an entry in the folder; syncing the folder makes it last
// through a power cut. A folder that cannot be synced still holds the file.
void syncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
    platform::fileSaved();
}

// Creates `temporary` afresh (whatever was there goes first, unopened) and
// writes, syncs and closes it; on failure it is gone again.
bool writeTemporary(const std::string& temporary, const std::string& bytes, int& error, const WriteSteps& reached) {
    auto step = [&](WriteStep s) {
        if (reached) reached(s);
    };
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        error = errno;
        return false;
    }
    step(WriteStep::StaleTemporaryRemoved);
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = errno;
        return false;
    }
    step(WriteStep::TemporaryCreated);
    bool ok = writeAll(descriptor, bytes);
    if (ok) step(WriteStep::BytesWritten);
    ok = ok && fsync(descriptor) == 0;
    if (ok) step(WriteStep::BytesSynced);
    error = ok ? 0 : errno;
    if (close(descriptor) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        if (error == 0) error = EIO;
        return false;
    }
    step(WriteStep::TemporaryClosed);
    return true;
}

// rename() that fails with EEXIST rather than replace anything at `to`.
int renameNoReplace(const std::string& from, const std::string& to) {
    const int failure = platform::renameExclusive(from.c_str(), to.c_str());
    if (failure != EINVAL && failure != ENOSYS) return failure;
    // A file system without the flag: a hard link is made only where nothing is.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    struct stat info;
    if (lstat(to.c_str(), &info) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

FileRead checkRegularFile(const std::string& path, std::size_t maxBytes) {
    int descriptor;
    FileRead result = openRegular(path, maxBytes, descriptor);
    if (descriptor >= 0) close(descriptor);
    return result;
}

FileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    int descriptor;
    FileRead result = openRegular(path, maxBytes, descriptor);
    if (descriptor < 0) return result;
    // One byte past the bound tells a file that grew since the check.
    char buffer[4096];
    while (bytes.size() <= maxBytes) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result = refused(errno);
            break;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(descriptor);
    if (result.outcome == FileRead::Read && bytes.size() > maxBytes) result = refused(EFBIG);
    if (result.outcome != FileRead::Read) bytes.clear();
    return result;
}

bool replaceFile(const std::string& folder, const std::string& name, const std::string& bytes, int& error,
                 const WriteSteps& reached) {
    const std::string path = folder + "/" + name;
    const std::string temporary = path + ".tmp";
    if (!writeTemporary(temporary, bytes, error, reached)) return false;
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
        return false;
    }
    if (reached) reached(WriteStep::Renamed);
    syncFolder(folder);
    if (reached) reached(WriteStep::FolderSynced);
    return true;
}

bool writeNewFile(const std::string& folder, const std::function<std::string(int)>& nameFor, int attempts,
                  const std::string& bytes, std::string& written, int& error) {
    written.clear();
    // Named for this process, so that two copies writing at once (a game and
    // a replay being watched) never share a temporary.
    const std::string temporary = folder + "/" + nameFor(0) + "." + std::to_string(getpid()) + ".tmp";
    if (!writeTemporary(temporary, bytes, error, nullptr)) return false;
    for (int n = 0; n < attempts; ++n) {
        const std::string path = folder + "/" + nameFor(n);
        error = renameNoReplace(temporary, path);
        if (error == EEXIST) continue;
        if (error != 0) break;
        syncFolder(folder);
        written = path;
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

bool keepAside(const std::string& path, std::string& aside, int& error) {
    aside.clear();
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        error = errno;
        return errno == ENOENT;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local) || std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0)
        std::snprintf(stamp, sizeof stamp, "%lld", static_cast<long long>(now));
    for (int n = 0; n < 100; ++n) {
        std::string name = path + ".unreadable-" + stamp;
        if (n > 0) name += "-" + std::to_string(n);
        error = renameNoReplace(path, name);
        if (error == EEXIST) continue;
        if (error != 0) return false;
        aside = name;
        return true;
    }
    return false;
}

bool keepAsideIfUnreadable(const std::string& path, std::size_t maxBytes, std::string& aside, int& error) {
    aside.clear();
    if (checkRegularFile(path, maxBytes).outcome != FileRead::Refused) return true;
    return keepAside(path, aside, error);
}

int makeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

void removeStrandedTemporaries(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    const std::string suffix = ".tmp";
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(path.c_str());
    }
    closedir(listing);
}
