#include "tests/fuzz/ScoreFileCheck.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/ScoreFile.h"

namespace {

const char kSavePath[] = "Save/Save.zrd";
constexpr int kSlots = 9;

bool writeBytes(const char* path, const uint8_t* data, size_t size) {
    FILE* out = fopen(path, "wb");
    if (!out) return false;
    bool ok = fwrite(data, 1, size, out) == size;
    return fclose(out) == 0 && ok;
}

bool readBytes(const char* path, std::string& bytes) {
    FILE* in = fopen(path, "rb");
    if (!in) return false;
    char buffer[256];
    size_t got;
    bytes.clear();
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    return fclose(in) == 0;
}

// An input longer than the 4096 bytes the game reads is no score file: the
// save must keep it aside, byte for byte; a shorter one is read and replaced.
// Kept files are removed so the next input starts clean. Returns an empty
// text, or what went wrong.
std::string checkKeptAside(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string prefix = "Save.zrd.unreadable-";
    DIR* folder = opendir("Save");
    if (!folder) return "the Save folder is gone";
    std::string fault;
    int keptFiles = 0;
    while (dirent* entry = readdir(folder)) {
        if (std::string(entry->d_name).rfind(prefix, 0) != 0) continue;
        const std::string path = std::string("Save/") + entry->d_name;
        std::string kept;
        if (fault.empty() && (!readBytes(path.c_str(), kept) || kept != input))
            fault = "the unread file was kept as other bytes";
        unlink(path.c_str());
        ++keptFiles;
    }
    closedir(folder);
    if (fault.empty() && keptFiles != (size > 4096 ? 1 : 0))
        fault = std::to_string(keptFiles) + " files kept aside for " + std::to_string(size) + " bytes";
    return fault;
}

int clamped(int value) { return value < 0 ? 0 : value > 99999 ? 99999 : value; }

// A saved file is ten lines of five characters each.
bool wellFormed(const std::string& bytes) {
    if (bytes.size() != 60) return false;
    for (size_t i = 0; i < bytes.size(); ++i)
        if ((bytes[i] == '\n') != (i % 6 == 5)) return false;
    return true;
}

std::string stateText(const ScoreFile& file) {
    std::string text = "progress " + std::to_string(file.getProgress()) + ", slots";
    for (int s = 0; s < kSlots; ++s) text += " " + std::to_string(file.scoreAt(s));
    return text;
}

int32_t takeInt(const uint8_t*& at, const uint8_t* end) {
    uint32_t value = 0;
    for (int i = 0; i < 4 && at < end; ++i) value = value << 8 | *at++;
    int32_t signedValue;
    memcpy(&signedValue, &value, sizeof signedValue);
    return signedValue;
}

}  // namespace

std::string checkScoreFileInput(const uint8_t* data, size_t size) {
    mkdir("Save", 0777);
    if (!writeBytes(kSavePath, data, size)) return "could not write the input file";

    ScoreFile file;
    if (file.getProgress() < 1 || file.getProgress() > 8) return "loaded " + stateText(file);
    for (int s = 0; s < kSlots; ++s)
        if (file.scoreAt(s) < 0 || file.scoreAt(s) > 99999) return "loaded " + stateText(file);

    // The last bytes of the input, read as game moves: a progress raise, then
    // (slot, value) records with any 32-bit value, as a run in memory may hold.
    const size_t tail = size < 41 ? size : 41;
    const uint8_t* at = data + size - tail;
    const uint8_t* end = data + size;
    if (at < end) file.raiseProgress(static_cast<int8_t>(*at++));
    while (end - at >= 5) {
        int slot = *at++ % 10;  // 9 is outside the table and must change nothing
        file.recordScore(slot, takeInt(at, end));
    }
    const std::string expected = stateText(file);

    if (!file.save()) return "save failed with " + expected;
    const std::string keptFault = checkKeptAside(data, size);
    if (!keptFault.empty()) return keptFault;
    std::string first;
    if (!readBytes(kSavePath, first) || !wellFormed(first)) return "saved a malformed file for " + expected;

    ScoreFile reloaded;
    if (reloaded.getProgress() != file.getProgress()) return "progress changed: " + expected + " became " + stateText(reloaded);
    for (int s = 0; s < kSlots; ++s)
        if (reloaded.scoreAt(s) != clamped(file.scoreAt(s)))
            return "slot " + std::to_string(s) + " changed: " + expected + " became " + stateText(reloaded);

    if (!reloaded.save()) return "second save failed";
    std::string second;
    if (!readBytes(kSavePath, second) || second != first) return "second save wrote other bytes for " + expected;
    return "";
}
