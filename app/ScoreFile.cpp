#include "app/ScoreFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/SafeFile.h"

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
const char kSaveName[] = "Save.zrd";
const char kSavePath[] = "./Save/Save.zrd";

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

void reportSaveError(int error) {
    fprintf(stderr, "Error saving file %s: %s\n", kSavePath, strerror(error != 0 ? error : EIO));
}

void reached(ScoreFile::SaveStep step) {
    if (ScoreFile::afterSaveStep) ScoreFile::afterSaveStep(step);
}

}  // namespace

void (*ScoreFile::afterSaveStep)(ScoreFile::SaveStep) = nullptr;

ScoreFile::ScoreFile()
    : progress(1), scores{}, scrambleKey(kScrambleKey), progressWords{},
      unreadFileOnDisk(false) {
    for (int i = 0; i < kHighestProgress; ++i) progressWords[i] = kProgressWords[i];
    load();
}

ScoreFile::~ScoreFile() = default;

void ScoreFile::load() {
    std::string bytes;
    const FileRead read = readRegularFile(kSavePath, kMostBytes, bytes);
    // A missing file is the first start; anything else may hold scores, and
    // stays on disk for the save to keep (a half-read file is as good as none).
    // The design's message, with the file named: a player told only "no such
    // file" cannot tell which.
    if (read.outcome != FileRead::Read) fprintf(stderr, "Error opening file %s: %s\n", kSavePath, read.reason.c_str());
    if (read.outcome == FileRead::Refused) unreadFileOnDisk = true;
    if (read.outcome == FileRead::Read) parse(bytes.data(), static_cast<int>(bytes.size()));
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
    std::string aside;
    int error = 0;
    if (!keepAside(kSavePath, aside, error)) {
        reportSaveError(error);
        return false;
    }
    // Gone meanwhile: nothing left to keep.
    if (!aside.empty()) fprintf(stderr, "Kept the unreadable score file as %s\n", aside.c_str());
    unreadFileOnDisk = false;
    return true;
}

std::string ScoreFile::lines() const {
    std::string text;
    char line[kField + 1];
    const char* word = progressWords[progress - 1];
    for (int i = 0; i < kField; ++i)
        line[i] = static_cast<char>(shifted(static_cast<unsigned char>(word[i]), kWordShift[i]));
    line[kField] = '\n';
    text.append(line, sizeof line);

    for (int s = 0; s < kSlotCount; ++s) {
        char digits[16];
        snprintf(digits, sizeof digits, "%05d", clampStored(scores[s]));
        for (int i = 0; i < kField; ++i)
            line[i] = static_cast<char>(
                shifted(static_cast<unsigned char>(digits[i]),
                        static_cast<unsigned char>(scrambleKey[kField + kField * s + i])));
        text.append(line, sizeof line);
    }
    return text;
}

// Written beside the old file and renamed over it, so that at every moment
// the disk holds either the old file or the new one.
bool ScoreFile::save() {
    if (const int error = makeFolder(kSaveDir)) {
        reportSaveError(error);
        return false;
    }
    if (unreadFileOnDisk && !moveUnreadFileAside()) return false;
    reached(SaveStep::UnreadFileMovedAside);

    int error = 0;
    const bool saved = replaceFile(kSaveDir, kSaveName, lines(), error, [](WriteStep step) {
        switch (step) {
        case WriteStep::StaleTemporaryRemoved: reached(SaveStep::StaleTemporaryRemoved); break;
        case WriteStep::TemporaryCreated: reached(SaveStep::TemporaryCreated); break;
        case WriteStep::BytesWritten:
            reached(SaveStep::LinesWritten);
            reached(SaveStep::LinesFlushed);
            break;
        case WriteStep::BytesSynced: reached(SaveStep::LinesSynced); break;
        case WriteStep::TemporaryClosed: reached(SaveStep::TemporaryClosed); break;
        case WriteStep::Renamed: reached(SaveStep::Renamed); break;
        case WriteStep::FolderSynced: reached(SaveStep::FolderSynced); break;
        }
    });
    if (!saved) reportSaveError(error);
    return saved;
}
