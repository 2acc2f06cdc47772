#include "app/ScoreFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

const char kSaveDir[] = "./Save";
const char kSavePath[] = "./Save/Save.zrd";
const char kTempPath[] = "./Save/Save.zrd.tmp";

unsigned char shifted(unsigned char c, int by) {
    return static_cast<unsigned char>(c + by);   // the format wraps at 8 bits
}

int clampStored(int value) {
    if (value < 0) return 0;
    return value > kLargestStored ? kLargestStored : value;
}

// Reads one line and keeps at most its first five characters. The rest of a
// line, however long, is swallowed so it never turns into further lines; a
// '\r' right before '\n' is part of the line end. False at end of file.
bool readLine(FILE* in, unsigned char (&field)[kField], int& length) {
    length = 0;
    int c = getc(in);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        if (c == '\r') {
            int next = getc(in);
            if (next == '\n') break;
            if (next != EOF) ungetc(next, in);
        }
        if (length < kField) field[length++] = static_cast<unsigned char>(c);
        c = getc(in);
    }
    return true;
}

void reportSaveError(int error) {
    fprintf(stderr, "Error saving file: %s\n", strerror(error != 0 ? error : EIO));
}

}  // namespace

ScoreFile::ScoreFile()
    : file(nullptr), progress(1), scores{}, scrambleKey(kScrambleKey), progressWords{} {
    for (int i = 0; i < kHighestProgress; ++i) progressWords[i] = kProgressWords[i];
    load();
}

ScoreFile::~ScoreFile() {
    if (file) fclose(file);
}

void ScoreFile::resetToDefaults() {
    progress = 1;
    for (int& score : scores) score = 0;
}

void ScoreFile::load() {
    file = fopen(kSavePath, "r");
    if (!file) {
        perror("Error opening file");
        return;
    }

    unsigned char field[kField];
    int length = 0;
    int keyPos = 0;
    int line = 0;
    // The progress line, then at most one line per slot.
    while (line <= kSlotCount && readLine(file, field, length)) {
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

    if (ferror(file)) {
        // A half-read file (or a folder in its place) is as good as none.
        int error = errno;
        resetToDefaults();
        errno = error;
        perror("Error opening file");
    }
    fclose(file);
    file = nullptr;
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
    return fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool ScoreFile::save() {
    if (mkdir(kSaveDir, 0777) != 0 && errno != EEXIST) {
        reportSaveError(errno);
        return false;
    }

    // Written beside the old file and renamed over it, so a failed save leaves
    // the previous scores intact.
    file = fopen(kTempPath, "w");
    if (!file) {
        reportSaveError(errno);
        return false;
    }
    errno = 0;
    bool ok = writeLines();
    int error = errno;
    if (fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    file = nullptr;
    if (ok && rename(kTempPath, kSavePath) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        remove(kTempPath);
        reportSaveError(error);
    }
    return ok;
}
