/*
 * Writes the fuzz bytes as config/settings.ini under the current directory and loads them. Loaded
 * values must be in range, and a file over the loader's bound must leave the defaults. The order
 * of the checks matters: load, then save, then inspect the folder for set-aside copies, then
 * reread. The saved bytes must equal formatSettings of what was loaded and must load back to the
 * same text. keptAside deletes the set-aside copies, so one input does not affect the next.
 */
#include "tests/fuzz/SettingsCheck.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/SettingsFile.h"

namespace {

// saveSettings takes this folder and writes settings.ini inside it, which is why the reread uses
// kPath.
const char kFolder[] = "config";
const char kPath[] = "config/settings.ini";
// The loader's bound: a larger file is refused whole.
const size_t kLargestRead = 64 << 10;

// The fclose result counts, so a failed flush is reported as a failed write.
bool writeBytes(const char* path, const uint8_t* data, size_t size) {
    FILE* out = fopen(path, "wb");
    if (!out) return false;
    bool ok = fwrite(data, 1, size, out) == size;
    return fclose(out) == 0 && ok;
}

// Reads in chunks until fread returns nothing; it fails only if the file cannot be opened or
// closed.
bool readBytes(const std::string& path, std::string& bytes) {
    FILE* in = fopen(path.c_str(), "rb");
    if (!in) return false;
    char buffer[4096];
    size_t got;
    bytes.clear();
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    return fclose(in) == 0;
}

// Returns the first value out of range as text: volumes 0 to 10, every key named, buttons 0 to 31.
std::string inRange(const Settings& settings) {
    if (settings.musicVolume < 0 || settings.musicVolume > 10)
        return "music volume " + std::to_string(settings.musicVolume);
    if (settings.effectsVolume < 0 || settings.effectsVolume > 10)
        return "effects volume " + std::to_string(settings.effectsVolume);
    for (int a = 0; a < actionCount; ++a)
        if (!keyName(settings.keys[a])) return "a key with no name: " + std::to_string(settings.keys[a]);
    for (int a = 0; a < padActionCount; ++a)
        if (settings.buttons[a] < 0 || settings.buttons[a] > 31) return "button " + std::to_string(settings.buttons[a]);
    return "";
}

// The files the save kept aside: each must hold the input; all are removed
// so the next input starts clean. How many there were, or -1 on a mismatch.
int keptAside(const std::string& input) {
    DIR* folder = opendir(kFolder);
    if (!folder) return -1;
    int kept = 0;
    bool same = true;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind("settings.ini.unreadable-", 0) != 0) continue;
        const std::string path = std::string(kFolder) + "/" + name;
        std::string bytes;
        // After a mismatch the loop goes on, so every copy is still deleted and counted before -1
        // is returned.
        same = same && readBytes(path, bytes) && bytes == input;
        unlink(path.c_str());
        ++kept;
    }
    closedir(folder);
    return same ? kept : -1;
}

}  // namespace

std::string checkSettingsInput(const uint8_t* data, size_t size) {
    // The mkdir result is ignored because the folder may already exist; writeBytes catches a real
    // failure.
    mkdir(kFolder, 0777);
    if (!writeBytes(kPath, data, size)) return "could not write the input file";

    Settings loaded;
    loadSettings(kPath, loaded);
    const std::string range = inRange(loaded);
    if (!range.empty()) return "loaded " + range;
    // The bound is 64 << 10 = 65536 bytes: a 65537-byte input is refused, a 65536-byte one is
    // read.
    const bool refused = size > kLargestRead;
    if (refused && formatSettings(loaded) != formatSettings(Settings())) return "a refused file changed the settings";

    if (!saveSettings(kFolder, loaded)) return "save failed";
    // Must run after the save, since the save is what sets a refused file aside.
    const int kept = keptAside(std::string(reinterpret_cast<const char*>(data), size));
    if (kept < 0) return "kept aside as other bytes";
    if (kept != (refused ? 1 : 0)) return std::to_string(kept) + " files kept aside";

    std::string saved;
    if (!readBytes(kPath, saved) || saved != formatSettings(loaded)) return "saved other bytes than it formats";
    Settings reloaded;
    loadSettings(kPath, reloaded);
    // The loaded settings are formatted again, so a second load must yield exactly the saved text.
    if (formatSettings(reloaded) != saved) return "saved settings load back otherwise";
    return "";
}
