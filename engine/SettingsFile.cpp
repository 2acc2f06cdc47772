/*
 * Reads and writes the player's settings as a text file of key = value lines. Loading reads a
 * bounded file and skips comments, blank lines, overlong lines and bad lines, with a capped number
 * of warnings; when a key is repeated, the later line wins. Saving creates the folder chain, then
 * moves aside a file that was unreadable at load or is unreadable now. Only after that does it
 * replace the file with formatSettings' text. Key names are read and written through SDL's names,
 * and volumes map 0..10 onto the mixer's range.
 */
#include "engine/SettingsFile.h"

#include <SDL_mixer.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/SafeFile.h"

namespace {

const char* const actionNames[actionCount] = {"up",       "down",     "left",     "right",
                                              "weapon a", "weapon b", "weapon c", "pause"};
const char* const padActionNames[padActionCount] = {"weapon a", "weapon b", "weapon c", "pause"};
const int highestButton = 31;
// Enough for any line this file writes; a longer one is broken.
const size_t longestLine = 200;
// The game writes under a kilobyte; anything past this is not its file.
const size_t largestFile = 64 << 10;
// A file of broken lines tells what is wrong in its first few; the rest
// would only bury the terminal.
const int mostWarnings = 20;

// Strips spaces, tabs and carriage returns from both ends, so CRLF files parse; an all-blank
// string becomes empty.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Lowers ASCII letters only; every other byte passes through unchanged.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Whole decimal number in [low, high]; false for anything else.
bool parseNumber(const std::string& text, int low, int high, int& value) {
    // Anything longer than three digits is refused before summing, so the result stays at most
    // 999. Every range asked for here fits in three digits.
    if (text.empty() || text.size() > 3) return false;
    int result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    // Leading zeros pass: "010" reads as 10.
    if (result < low || result > high) return false;
    value = result;
    return true;
}

// Counts what it has printed for one file and keeps quiet past mostWarnings.
class Warnings {
public:
    explicit Warnings(const std::string& source) : source(source) {}
    // Printed once, when parsing ends: 25 problems print 20 warning lines, then "5 more".
    ~Warnings() {
        if (count > mostWarnings)
            std::fprintf(stderr, "Warning: %s: %d more lines skipped or repeated\n", source.c_str(),
                         count - mostWarnings);
    }
    void skipped(int line, const char* reason) {
        if (++count <= mostWarnings)
            std::fprintf(stderr, "Warning: %s line %d skipped: %s\n", source.c_str(), line, reason);
    }
    void setAgain(int line, const std::string& key, int firstLine) {
        if (++count <= mostWarnings)
            std::fprintf(stderr, "Warning: %s line %d sets \"%s\" again (first set on line %d); this line wins\n",
                         source.c_str(), line, key.c_str(), firstLine);
    }

private:
    // Held by reference, so this object must not outlive the string it was given; in parseSettings
    // both last for the whole call.
    const std::string& source;
    int count = 0;
};

// The settings file that could not be read at start: the next save keeps it
// under another name instead of writing defaults over the player's choices.
std::string& unreadSettingsPath() {
    // Set by loadSettings on a refused read, and cleared by saveSettings after its keep-aside
    // step.
    static std::string path;
    return path;
}

// Applies one `key = value`; returns the reason it cannot, or null.
const char* applyLine(const std::string& key, const std::string& value, Settings& settings) {
    if (key == "music volume" || key == "effects volume") {
        int level;
        if (!parseNumber(value, 0, 10, level)) return "volume must be 0 to 10";
        (key == "music volume" ? settings.musicVolume : settings.effectsVolume) = level;
        return nullptr;
    }
    if (key == "display") {
        // The display and flashing values match without regard to case. The caller lowered the key
        // but not the value.
        if (lowered(value) == "full screen") settings.fullScreen = true;
        else if (lowered(value) == "window") settings.fullScreen = false;
        else return "display must be \"full screen\" or \"window\"";
        return nullptr;
    }
    if (key == "window size") {
        int scale;
        if (!parseNumber(value, 1, largestWindowSetting, scale)) return "window size must be 1 to 16";
        settings.windowScale = scale;
        return nullptr;
    }
    if (key == "flashing") {
        if (lowered(value) == "full") settings.reducedFlashing = false;
        else if (lowered(value) == "reduced") settings.reducedFlashing = true;
        else return "flashing must be \"full\" or \"reduced\"";
        return nullptr;
    }
    if (key == "board") {
        // An empty address passes this check, so "board =" clears the address.
        if (const char* problem = boardAddressProblem(value)) return problem;
        settings.board = value;
        return nullptr;
    }
    if (key == "board name") {
        if (!validBoardName(value)) return "board name must be 1 to 16 printable characters";
        settings.boardName = value;
        return nullptr;
    }
    if (key == "board token") {
        if (!validBoardToken(value)) return "board token must be 32 to 64 letters, digits, - or _";
        settings.boardToken = value;
        return nullptr;
    }
    // Key lines read "key <action>"; for example "key weapon a = g" sets WeaponA. A name
    // keyFromName does not know is refused.
    for (int a = 0; a < actionCount; ++a) {
        if (key != std::string("key ") + actionNames[a]) continue;
        SDLKey bound = keyFromName(value);
        if (bound == SDLK_UNKNOWN) return "no key has that name";
        settings.keys[a] = bound;
        return nullptr;
    }
    for (int a = 0; a < padActionCount; ++a) {
        if (key != std::string("button ") + padActionNames[a]) continue;
        int button;
        if (!parseNumber(value, 0, highestButton, button)) return "button must be 0 to 31";
        settings.buttons[a] = button;
        return nullptr;
    }
    return "unknown setting";
}

// Makes every missing folder of `path`.
int makeFolders(const std::string& path) {
    // Makes each prefix that ends before a '/', then the whole path: for "/a/b" it tries "/a",
    // then "/a/b". Starting at 1 skips the empty prefix of an absolute path, and folders that
    // already exist are passed over.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    }
    struct stat info;
    // mkdir's EEXIST does not say what exists, so a name that is not a folder ends here with
    // ENOTDIR.
    if (stat(path.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

void reportSaveError(int error) {
    // An error of 0 still prints a reason, reported as EIO.
    std::fprintf(stderr, "Error saving settings: %s\n", std::strerror(error != 0 ? error : EIO));
}

}  // namespace

bool validBoardName(const std::string& name) {
    // A name is 1 to 16 printable ASCII characters with no space at either end; inner spaces are
    // allowed.
    if (name.empty() || name.size() > 16 || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name)
        if (c < ' ' || c > '~') return false;
    return true;
}

const char* boardAddressProblem(const std::string& address) {
    if (address.empty()) return nullptr;
    if (address.size() > static_cast<size_t>(longestBoardAddress)) return "board must be at most 120 characters";
    for (char c : address)
        if (c <= ' ' || c > '~') return "board must have no spaces and only ASCII characters";
    // Schemes know no case, and the options panel shows all in capitals.
    const std::string scheme = lowered(address.substr(0, 8));
    size_t host;
    if (scheme.rfind("http://", 0) == 0) host = 7;
    else if (scheme.rfind("https://", 0) == 0) host = 8;
    else return "board must start with http:// or https://";
    // "http://" alone, or a port with no host, would only fail at the first submission.
    if (host == address.size() || address[host] == '/' || address[host] == ':' || address[host] == '?' ||
        address[host] == '#' || address[host] == '@')
        return "board must name a host after the //";
    return nullptr;
}

bool validBoardToken(const std::string& token) {
    if (token.size() < 32 || token.size() > 64) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

std::string settingsFolder() {
    // Order: the program's own variable, then an absolute XDG_CONFIG_HOME, then HOME or the
    // password entry's home with .config added. Empty when no home is found.
    const char* own = std::getenv("NINEFOLD_CONFIG_HOME");
    if (own && *own) return own;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, and the search falls through to HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/ninefold";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || !*home) return "";
    return std::string(home) + "/.config/ninefold";
}

// An empty folder gives an empty path, which loadSettings takes as nothing to load.
std::string settingsPath(const std::string& folder) { return folder.empty() ? folder : folder + "/settings.ini"; }

const char* keyName(SDLKey key) {
    // A code outside the enum's range, or one SDL gives no name, gets null; formatSettings then
    // leaves that key's line out.
    if (key <= SDLK_UNKNOWN || key >= SDLK_LAST) return nullptr;
    const char* name = SDL_GetKeyName(key);
    if (!name || !*name || std::strcmp(name, "unknown key") == 0) return nullptr;
    return name;
}

SDLKey keyFromName(const std::string& name) {
    const std::string wanted = lowered(name);
    // Searches every key code in turn, comparing the lowered wanted name with SDL's name as given.
    for (int k = SDLK_UNKNOWN + 1; k < SDLK_LAST; ++k) {
        const char* candidate = keyName(static_cast<SDLKey>(k));
        if (candidate && wanted == candidate) return static_cast<SDLKey>(k);
    }
    return SDLK_UNKNOWN;
}

void parseSettings(const std::string& text, const std::string& source, Settings& settings) {
    Warnings warnings(source);
    // Keeps the keys and line numbers of the first 32 applied lines. Later lines are still applied
    // but are not recorded for repeat warnings.
    std::string seen[32];
    int seenLine[32] = {};
    int seenCount = 0;
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++number;
        const size_t length = end - start;
        // An overlong line is measured and never copied, then skipped with a warning.
        std::string line = length > longestLine ? std::string() : trimmed(text.substr(start, length));
        // A last line with no newline ends at the end of the text, and start then moves past the
        // text, ending the loop.
        start = end + 1;
        if (length > longestLine) {
            warnings.skipped(number, "line too long");
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' splits the line, so a value may itself contain '='.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            warnings.skipped(number, "not a \"key = value\" line");
            continue;
        }
        const std::string key = lowered(trimmed(line.substr(0, equals)));
        const std::string value = trimmed(line.substr(equals + 1));
        if (const char* reason = applyLine(key, value, settings)) {
            warnings.skipped(number, reason);
            continue;
        }
        // A hand-edited file may set something twice: the later line wins.
        for (int i = 0; i < seenCount; ++i) {
            if (seen[i] != key) continue;
            // The search stops at the earliest match, so the warning names the first line that set
            // the key.
            warnings.setAgain(number, key, seenLine[i]);
            break;
        }
        if (seenCount < 32) {
            seen[seenCount] = key;
            seenLine[seenCount++] = number;
        }
    }
}

void loadSettings(const std::string& path, Settings& settings) {
    if (path.empty()) return;
    std::string text;
    const FileRead read = readRegularFile(path, largestFile, text);
    // A missing file stays quiet and keeps the defaults; a refused file is reported and
    // remembered.
    if (read.outcome == FileRead::Refused) {
        // A folder, a FIFO, a file too big or not ours to read: nothing in it
        // is used, and it is kept for the player at the next save.
        std::fprintf(stderr, "Warning: cannot read %s: %s\n", path.c_str(), read.reason.c_str());
        unreadSettingsPath() = path;
    }
    if (read.outcome != FileRead::Read) return;
    parseSettings(text, path, settings);
}

std::string formatSettings(const Settings& settings) {
    std::string text =
        "# Ninefold settings. Keys are named as SDL names them (\"up\", \"left ctrl\", \"g\").\n";
    // Each field is written in the key names and value forms that applyLine reads.
    text += "music volume = " + std::to_string(settings.musicVolume) + "\n";
    text += "effects volume = " + std::to_string(settings.effectsVolume) + "\n";
    text += std::string("display = ") + (settings.fullScreen ? "full screen" : "window") + "\n";
    text += "window size = " + std::to_string(settings.windowScale) + "\n";
    text += std::string("flashing = ") + (settings.reducedFlashing ? "reduced" : "full") + "\n";
    for (int a = 0; a < actionCount; ++a) {
        const char* name = keyName(settings.keys[a]);
        if (name) text += std::string("key ") + actionNames[a] + " = " + name + "\n";
    }
    for (int a = 0; a < padActionCount; ++a)
        text += std::string("button ") + padActionNames[a] + " = " + std::to_string(settings.buttons[a]) + "\n";
    // Empty board fields are left out, and an absent line leaves the empty default on load.
    if (!settings.board.empty()) text += "board = " + settings.board + "\n";
    if (!settings.boardName.empty()) text += "board name = " + settings.boardName + "\n";
    if (!settings.boardToken.empty()) text += "board token = " + settings.boardToken + "\n";
    return text;
}

bool saveSettings(const std::string& folder, const Settings& settings) {
    if (folder.empty()) {
        // No settings folder could be found, so the failure is reported as ENOENT.
        reportSaveError(ENOENT);
        return false;
    }
    if (int error = makeFolders(folder)) {
        reportSaveError(error);
        return false;
    }
    const std::string path = settingsPath(folder);
    // Kept aside rather than replaced: what could not be read at start, or
    // what has turned into something else since.
    std::string aside;
    int error = 0;
    // A path refused at load is moved aside regardless of its state now. Otherwise the file is
    // checked now and moved only if a read would be refused, so a readable file is simply
    // replaced.
    const bool kept = unreadSettingsPath() == path ? keepAside(path, aside, error)
                                                    : keepAsideIfUnreadable(path, largestFile, aside, error);
    if (!kept) {
        reportSaveError(error);
        return false;
    }
    if (!aside.empty()) std::fprintf(stderr, "Kept the unreadable settings file as %s\n", aside.c_str());
    // Cleared once the keep-aside step has passed, so a later save in the same run replaces the
    // file normally.
    unreadSettingsPath().clear();
    // replaceFile writes settings.ini.tmp in the same folder and renames it over the old file.
    if (!replaceFile(folder, "settings.ini", formatSettings(settings), error)) {
        reportSaveError(error);
        return false;
    }
    return true;
}

int mixerVolume(int level) {
    if (level < 0) level = 0;
    if (level > 10) level = 10;
    // Clamped to 0..10 and scaled: level 7 gives 7 * 128 / 10 = 89, with the fraction dropped.
    return level * MIX_MAX_VOLUME / 10;
}

void applyVolumes(const Settings& settings) {
    Mix_VolumeMusic(mixerVolume(settings.musicVolume));
    // Channel -1 sets the volume of every effects channel at once.
    Mix_Volume(-1, mixerVolume(settings.effectsVolume));
}
