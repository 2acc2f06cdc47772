#include "engine/CopyLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

CopyLock lockForThisProcess(const std::string& path) {
    CopyLock result;
    // Never follows a link, never blocks on a FIFO; never handed to a child.
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        result.error = errno;
        return result;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        close(descriptor);
        return result;
    }
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(descriptor, F_SETLK, &whole) != 0) {
        result.error = errno;
        if (errno == EACCES || errno == EAGAIN) {
            result.outcome = CopyLock::Held;
            struct flock holder = {};
            holder.l_type = F_WRLCK;
            holder.l_whence = SEEK_SET;
            if (fcntl(descriptor, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) result.holder = holder.l_pid;
        }
        close(descriptor);
        return result;
    }
    // Held open, and so locked, until the process ends. The number inside is
    // for a person looking; the lock alone decides.
    char number[24];
    const int length = std::snprintf(number, sizeof number, "%ld\n", static_cast<long>(getpid()));
    // A full disk leaves the file empty; the lock holds all the same.
    if (ftruncate(descriptor, 0) == 0) {
        const ssize_t written = pwrite(descriptor, number, static_cast<size_t>(length), 0);
        static_cast<void>(written);
    }
    result.outcome = CopyLock::Taken;
    return result;
}

bool playAlone(const std::string& path) {
    const CopyLock lock = lockForThisProcess(path);
    switch (lock.outcome) {
    case CopyLock::Taken: return true;
    case CopyLock::Held:
        if (lock.holder > 0)
            std::fprintf(stderr, "Ninefold is already running (process %ld)\n", lock.holder);
        else
            std::fprintf(stderr, "Ninefold is already running\n");
        return false;
    case CopyLock::Failed:
        std::fprintf(stderr, "Warning: cannot lock %s: %s; another copy could play here at the same time\n",
                     path.c_str(), std::strerror(lock.error));
        return true;
    }
    return true;
}
