#include "app/ScoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

const char kScrambleKey[] =
    "24593541471760452855427963121238379777900970302270597716563016181936206199";
static_assert(sizeof(kScrambleKey) == 75, "the scramble key is 74 digits");

const char* const kProgressWords[8] = {"MOROK", "TILVA", "PEKRA", "DOSUN",
                                       "FALIR", "GUMBE", "NERAT", "VOLIS"};

constexpr int kSlotCount = 9;
constexpr int kField = 5;           // characters of data on every line
constexpr int kLargestStored = 99999;
constexpr int kHighestProgress = 8;
constexpr int kWordShift[kField] = {-1, +1, -1, -1, +1};
// The game writes 60 bytes; anything past this is not a score file, and
// reading it whole would hold up the first frame.
constexpr int kMostBytes = 4096;

const char kSaveDir[] = "./Save";
const char kSavePath[] = "./Save/Save.zrd";
const char kTempPath[] = "./Save/Save.zrd.tmp";
const char kNotRegular[] = "Not a regular file";

unsigned char shifted(unsigned char c, int by) {
    return static_cast<unsigned char>(c + by);   // the format wraps at 8 bits
}

int clampStored(int value) {
    if (value < 0) return 0;
    return value > kLargestStored ? kLargestStored : value;
}

struct Cursor {
    const char* at;
    const char* end;
};

// Reads one line and keeps at most its first five characters. The rest of a
// line, however long, is swallowed so it never turns into further lines; a
// '\r' right before '\n' is part of the line end. False at end of file.
bool readLine(Cursor& in, unsigned char (&field)[kField], int& length) {
    length = 0;
    if (in.at == in.end) return false;
    while (in.at != in.end) {
        const unsigned char c = static_cast<unsigned char>(*in.at++);
        if (c == '\n') break;
        if (c == '\r' && in.at != in.end && *in.at == '\n') {
            ++in.at;
            break;
        }
        if (length < kField) field[length++] = c;
    }
    return true;
}

// Reads the whole file into `buffer` (kMostBytes + 1 long): 0, or the reason
// it could not (EFBIG when it holds more than kMostBytes).
int readAll(int descriptor, char* buffer, int& size) {
    size = 0;
    while (size <= kMostBytes) {
        const ssize_t got = read(descriptor, buffer + size, static_cast<size_t>(kMostBytes + 1 - size));
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        size += static_cast<int>(got);
    }
    return EFBIG;
}

void reportSaveError(int error) {
    fprintf(stderr, "Error saving file: %s\n", strerror(error != 0 ? error : EIO));
}

void reached(ScoreFile::SaveStep step) {
    if (ScoreFile::afterSaveStep) ScoreFile::afterSaveStep(step);
}

}  // namespace

void (*ScoreFile::afterSaveStep)(ScoreFile::SaveStep) = nullptr;

ScoreFile::ScoreFile()
    : file(nullptr), progress(1), scores{}, scrambleKey(kScrambleKey), progressWords{},
      unreadFileOnDisk(false) {
    for (int i = 0; i < kHighestProgress; ++i) progressWords[i] = kProgressWords[i];
    load();
}

ScoreFile::~ScoreFile() {
    if (file) fclose(file);
}

void ScoreFile::load() {
    auto unreadable = [this](const char* reason) {
        fprintf(stderr, "Error opening file: %s\n", reason);
        unreadFileOnDisk = true;
    };
    auto openFailed = [&](int error) {
        // A missing file is the first start; anything else may hold scores.
        if (error == ENOENT || error == ENOTDIR) {
            errno = error;
            perror("Error opening file");
        } else {
            unreadable(strerror(error));
        }
    };

    // Devices and FIFOs are turned away before opening, where a device could
    // hand out bytes for ever and a FIFO block the open; the check on the open
    // file covers a swap in between.
    struct stat info;
    if (stat(kSavePath, &info) != 0) return openFailed(errno);
    if (!S_ISREG(info.st_mode)) return unreadable(S_ISDIR(info.st_mode) ? strerror(EISDIR) : kNotRegular);
    const int descriptor = open(kSavePath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return openFailed(errno);

    char bytes[kMostBytes + 1];
    int size = 0;
    const char* refusal = nullptr;
    if (fstat(descriptor, &info) != 0)
        refusal = strerror(errno);
    else if (!S_ISREG(info.st_mode))
        refusal = kNotRegular;
    else if (info.st_size > kMostBytes)
        refusal = strerror(EFBIG);
    else if (const int error = readAll(descriptor, bytes, size))
        refusal = strerror(error);
    close(descriptor);

    // A half-read file is as good as none; it stays on disk for the save to keep.
    if (refusal) return unreadable(refusal);
    parse(bytes, size);
}

void ScoreFile::parse(const char* bytes, int size) {
    Cursor in{bytes, bytes + size};
    unsigned char field[kField];
    int length = 0;
    int keyPos = 0;
    int line = 0;
    // The progress line, then at most one line per slot.
    while (line <= kSlotCount && readLine(in, field, length)) {
        if (line == 0) {
            if (length == kField) {
                char word[kField];
                for (int i = 0; i < kField; ++i)
                    word[i] = static_cast<char>(shifted(field[i], -kWordShift[i]));
                for (int w = 0; w < kHighestProgress; ++w) {
                    if (memcmp(word, progressWords[w], kField) == 0) {
                        progress = w + 1;
                        break;
                    }
                }
            }
        } else {
            char digits[kField + 1];
            for (int i = 0; i < length; ++i)
                digits[i] = static_cast<char>(
                    shifted(field[i], -static_cast<unsigned char>(scrambleKey[keyPos + i])));
            digits[length] = '\0';
            // Five characters cannot overflow atoi; an edited file may still hold a '-'.
            scores[line - 1] = clampStored(atoi(digits));
        }
        keyPos += kField;
        ++line;
    }
}

void ScoreFile::recordScore(int slot, int value) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (scores[slot] < value) scores[slot] = value;
}

void ScoreFile::raiseProgress(int value) {
    if (value > kHighestProgress) value = kHighestProgress;
    if (progress < value) progress = value;
}

int ScoreFile::scoreAt(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return 0;
    return scores[slot];
}

int ScoreFile::getProgress() const { return progress; }

// Renames the file that could not be read to Save.zrd.unreadable-<date-time>,
// never over another file. False (message printed) when it cannot be moved.
bool ScoreFile::moveUnreadFileAside() {
    struct stat info;
    if (lstat(kSavePath, &info) != 0) {
        if (errno != ENOENT) {
            reportSaveError(errno);
            return false;
        }
        unreadFileOnDisk = false;   // gone meanwhile: nothing left to keep
        return true;
    }
    char stamp[32];
    const time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local) || strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0)
        snprintf(stamp, sizeof stamp, "%lld", static_cast<long long>(now));
    char aside[96];
    for (int n = 0;; ++n) {
        if (n == 0)
            snprintf(aside, sizeof aside, "%s.unreadable-%s", kSavePath, stamp);
        else
            snprintf(aside, sizeof aside, "%s.unreadable-%s-%d", kSavePath, stamp, n);
        if (lstat(aside, &info) != 0 && errno == ENOENT) break;
        if (n == 99) {
            reportSaveError(EEXIST);
            return false;
        }
    }
    if (rename(kSavePath, aside) != 0) {
        reportSaveError(errno);
        return false;
    }
    fprintf(stderr, "Kept the unreadable score file as %s\n", aside);
    unreadFileOnDisk = false;
    return true;
}

bool ScoreFile::writeLines() {
    char line[kField + 2];
    const char* word = progressWords[progress - 1];
    for (int i = 0; i < kField; ++i)
        line[i] = static_cast<char>(shifted(static_cast<unsigned char>(word[i]), kWordShift[i]));
    line[kField] = '\n';
    line[kField + 1] = '\0';
    if (fputs(line, file) == EOF) return false;

    for (int s = 0; s < kSlotCount; ++s) {
        char digits[16];
        snprintf(digits, sizeof digits, "%05d", clampStored(scores[s]));
        for (int i = 0; i < kField; ++i)
            line[i] = static_cast<char>(
                shifted(static_cast<unsigned char>(digits[i]),
                        static_cast<unsigned char>(scrambleKey[kField + kField * s + i])));
        if (fputs(line, file) == EOF) return false;
    }
    reached(SaveStep::LinesWritten);
    if (fflush(file) != 0) return false;
    reached(SaveStep::LinesFlushed);
    if (fsync(fileno(file)) != 0) return false;
    reached(SaveStep::LinesSynced);
    return true;
}

// Written beside the old file and renamed over it, so that at every moment
// the disk holds either the old file or the new one.
bool ScoreFile::save() {
    if (mkdir(kSaveDir, 0777) != 0 && errno != EEXIST) {
        reportSaveError(errno);
        return false;
    }
    if (unreadFileOnDisk && !moveUnreadFileAside()) return false;
    reached(SaveStep::UnreadFileMovedAside);

    // A leftover temporary may be anything, a link included: it goes, and the
    // new one is created afresh, so the save never writes through a link.
    if (unlink(kTempPath) != 0 && errno != ENOENT) {
        reportSaveError(errno);
        return false;
    }
    reached(SaveStep::StaleTemporaryRemoved);
    const int descriptor =
        open(kTempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        reportSaveError(errno);
        return false;
    }
    file = fdopen(descriptor, "w");
    if (!file) {
        const int error = errno;
        close(descriptor);
        unlink(kTempPath);
        reportSaveError(error);
        return false;
    }
    reached(SaveStep::TemporaryCreated);

    errno = 0;
    bool ok = writeLines();
    int error = errno;
    if (fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    file = nullptr;
    if (ok) reached(SaveStep::TemporaryClosed);
    if (ok && rename(kTempPath, kSavePath) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(kTempPath);
        reportSaveError(error);
        return false;
    }
    reached(SaveStep::Renamed);

    // The rename is an entry in the folder; syncing the folder makes it last
    // through a power cut. A folder that cannot be synced still holds the file.
    const int folder = open(kSaveDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    reached(SaveStep::FolderSynced);
    return true;
}
