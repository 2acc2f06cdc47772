/*
 * Exercises the settings reader and writer through parseSettings, saveSettings with loadSettings,
 * failing reads and saves, settingsFolder under different environments, and the key and volume
 * helpers. Warnings are captured from stderr and checked by counting newlines, one per warning,
 * and by their "test.ini line N " prefix. formatSettings serves to compare two whole Settings
 * objects.
 */
#include "engine/SettingsFile.h"
#include "tests/TestSupport.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int count(const std::string& text, const std::string& part) {
    int found = 0;
    // This counts overlapping matches, since the search resumes one character after each hit; for
    // a single character such as "\n" that is the plain count.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// Sets an environment variable for one scope, restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied into a string, because the pointer getenv returns may not
        // survive the setenv below.
        if (const char* old = getenv(name)) previous = old, hadValue = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadValue) setenv(name, previous.c_str(), 1);
        else unsetenv(name);
    }

private:
    // The name is not copied, so the string passed in must outlive this object.
    const char* name;
    std::string previous;
    bool hadValue = false;
};

TEST(SettingsFile, ReadsWhatItCanAndWarnsOncePerSkippedLine) {
    struct Case {
        const char* name;
        std::string text;
        int music, effects;
        bool fullScreen;
        SDLKey up, weaponA;
        int buttonA;
        std::vector<int> warnedLines;
        // As the empty case shows, the defaults are music and effects 10, full screen, Up on the
        // up arrow, weapon A on g, button 0 and no reduced flashing. The warnedLines are 1-based.
        bool reducedFlashing = false;
    };
    const std::string oneMegabyte(1 << 20, 'x');
    const Case cases[] = {
        {"empty", "", 10, 10, true, SDLK_UP, SDLK_g, 0, {}},
        {"everything", "# mine\nmusic volume = 3\neffects volume=0\ndisplay = window\nkey up = w\n"
                       "key weapon a = left ctrl\nbutton weapon a = 5\nflashing = Reduced\n",
         3, 0, false, SDLK_w, SDLK_LCTRL, 5, {}, true},
        {"unknown key", "colour = blue\nmusic volume = 4\n", 4, 10, true, SDLK_UP, SDLK_g, 0, {1}},
        {"bad values",
         "music volume = 11\neffects volume = -1\ndisplay = big\nkey up = nokey\nbutton weapon a = x\n"
         "music volume = 2.5\neffects volume = 7\nflashing = strobe\n",
         10, 7, true, SDLK_UP, SDLK_g, 0, {1, 2, 3, 4, 5, 6, 8}},
        {"broken lines", "music volume 3\n=\n   \nkey up = a\n", 10, 10, true, SDLK_a, SDLK_g, 0, {1, 2}},
        {"duplicate keys, the later wins", "music volume = 1\nmusic volume = 6\n", 6, 10, true, SDLK_UP, SDLK_g,
         0, {2}},
        {"CRLF and case", "Music Volume = 2\r\nKEY UP = W\r\ndisplay = Window\r\n", 2, 10, false, SDLK_w, SDLK_g,
         0, {}},
        {"a 1 MB line", "music volume = 5\n" + oneMegabyte + "\neffects volume = 4\n", 5, 4, true, SDLK_UP, SDLK_g,
         0, {2}},
        {"no newline at the end", "key weapon a = space", 10, 10, true, SDLK_UP, SDLK_SPACE, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        testing::internal::CaptureStderr();
        parseSettings(c.text, "test.ini", settings);
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.musicVolume, c.music);
        EXPECT_EQ(settings.effectsVolume, c.effects);
        EXPECT_EQ(settings.fullScreen, c.fullScreen);
        EXPECT_EQ(settings.key(Action::Up), c.up);
        EXPECT_EQ(settings.key(Action::WeaponA), c.weaponA);
        EXPECT_EQ(settings.button(PadAction::WeaponA), c.buttonA);
        EXPECT_EQ(settings.reducedFlashing, c.reducedFlashing);
        // There is one newline per warning, so this counts warnings; the loop below checks that
        // each expected line number appears.
        EXPECT_EQ(count(warnings, "\n"), static_cast<int>(c.warnedLines.size())) << warnings;
        for (int line : c.warnedLines)
            EXPECT_NE(warnings.find("test.ini line " + std::to_string(line) + " "), std::string::npos) << warnings;
        // The 1 MB line must be reported without its text.
        EXPECT_LT(warnings.size(), 2000u) << "a warning must not echo a long line";
    }
}

// A file of junk tells what is wrong in its first lines and then how many
// more were skipped, instead of a warning per line; good lines still count.
TEST(SettingsFile, WarningsStopAfterTheFirstFew) {
    std::string text;
    for (int line = 1; line <= 3000; ++line) text += "junk\n";
    text += "music volume = 4\n";
    Settings settings;
    testing::internal::CaptureStderr();
    parseSettings(text, "test.ini", settings);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.musicVolume, 4);
    EXPECT_EQ(count(warnings, "\n"), 21) << warnings;
    EXPECT_NE(warnings.find("test.ini line 20 skipped"), std::string::npos);
    EXPECT_EQ(warnings.find("test.ini line 21 "), std::string::npos);
    EXPECT_NE(warnings.find("Warning: test.ini: 2980 more lines skipped or repeated\n"), std::string::npos);
}

TEST(SettingsFile, SavedSettingsReadBackTheSame) {
    ScratchDir dir;
    Settings changed;
    changed.musicVolume = 0;
    changed.effectsVolume = 7;
    changed.fullScreen = false;
    changed.reducedFlashing = true;
    changed.keys[static_cast<int>(Action::Left)] = SDLK_LSHIFT;
    changed.keys[static_cast<int>(Action::Pause)] = SDLK_SEMICOLON;
    changed.keys[static_cast<int>(Action::WeaponB)] = SDLK_EQUALS;
    changed.buttons[static_cast<int>(PadAction::Pause)] = 11;
    changed.board = "https://board.example/ninefold";
    changed.boardName = "<b>Ada's</b>";
    changed.boardToken = std::string(32, '7');
    // The folder sits three levels deep and does not exist yet, so saving must create it;
    // afterwards no ".tmp" file may be left beside settings.ini.
    const std::string folder = dir.path() + "/config/deeper/ninefold";
    ASSERT_TRUE(saveSettings(folder, changed));
    EXPECT_FALSE(fs::exists(settingsPath(folder) + ".tmp"));

    Settings read;
    testing::internal::CaptureStderr();
    loadSettings(settingsPath(folder), read);
    // Reading back a saved file must print no warnings at all.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Comparing formatted text covers every field at once, including board strings with markup and
    // an apostrophe.
    EXPECT_EQ(formatSettings(read), formatSettings(changed));
    EXPECT_EQ(read.key(Action::Left), SDLK_LSHIFT);
    EXPECT_EQ(read.key(Action::WeaponB), SDLK_EQUALS);
    EXPECT_EQ(read.button(PadAction::Pause), 11);
    EXPECT_FALSE(read.fullScreen);
    EXPECT_TRUE(read.reducedFlashing);
}

TEST(SettingsFile, DefaultsWhenTheFileCannotBeRead) {
    ScratchDir dir;
    // The path is relative to the current directory, which the second case expects to be
    // dir.path(), and it puts a folder where settings.ini should be.
    fs::create_directories("folder/settings.ini");
    struct Case {
        const char* name;
        std::string path;
        bool warns;
    };
    const Case cases[] = {
        {"missing file", dir.path() + "/nowhere/settings.ini", false},
        {"file is a folder", dir.path() + "/folder/settings.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        testing::internal::CaptureStderr();
        loadSettings(c.path, settings);
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(formatSettings(settings), formatSettings(Settings()));
        // A missing file is silent, while one that exists but can't be read warns; both leave
        // every field at its default.
        EXPECT_EQ(!warnings.empty(), c.warns) << warnings;
    }
}

TEST(SettingsFile, AFailedSaveReportsAndKeepsTheOldFile) {
    ScratchDir dir;
    // Since "blocker" is a regular file, no folder can be created under it, and the save fails
    // with "Not a directory".
    dir.writeFile("blocker", "a file where a folder should be\n");
    dir.writeFile("kept/settings.ini", "music volume = 3\n");
    struct Case {
        const char* name;
        std::string folder;
        const char* reason;
    };
    const Case cases[] = {
        {"unwritable folder", dir.path() + "/blocker/ninefold", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saveSettings(c.folder, Settings()));
        // The whole of stderr must be this one line: the fixed prefix, then the reason.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("Error saving settings: ") + c.reason + "\n");
        EXPECT_FALSE(fs::exists(settingsPath(c.folder) + ".tmp"));
    }
    // A read-only folder stops a save only for ordinary users.
    fs::permissions("kept", fs::perms::owner_read | fs::perms::owner_exec);
    // The owner-write bit does not stop a privileged user, so this check runs only when access()
    // reports the folder unwritable.
    if (access("kept", W_OK) != 0) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saveSettings(dir.path() + "/kept", Settings()));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Error saving settings: "), std::string::npos);
    }
    // Whether or not the read-only save was tried, the file already there keeps its content.
    EXPECT_EQ(dir.readFile("kept/settings.ini"), "music volume = 3\n");
}

TEST(SettingsFile, FolderFollowsTheEnvironment) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // A non-empty NINEFOLD_CONFIG_HOME is used as it stands. Otherwise XDG_CONFIG_HOME plus
    // "/ninefold" is used, but only when it is set, non-empty and absolute. Failing both, HOME
    // plus "/.config/ninefold" is used.
    const Case cases[] = {
        {"/scratch/run", "/xdg", "/home/p", "/scratch/run"},
        {"", "/xdg", "/home/p", "/xdg/ninefold"},
        {nullptr, nullptr, "/home/p", "/home/p/.config/ninefold"},
        {nullptr, "", "/home/p", "/home/p/.config/ninefold"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.config/ninefold"},
    };
    for (const Case& c : cases) {
        // All three variables are set or unset for each case and restored when the loop body ends.
        ScopedEnv own("NINEFOLD_CONFIG_HOME", c.own), xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(settingsFolder(), c.folder);
    }
}

TEST(SettingsFile, KeyNamesRoundTrip) {
    for (SDLKey key : {SDLK_UP, SDLK_g, SDLK_LCTRL, SDLK_SPACE, SDLK_KP5, SDLK_F1, SDLK_EQUALS, SDLK_SEMICOLON}) {
        ASSERT_NE(keyName(key), nullptr) << key;
        // keyFromName must undo keyName for each key listed, so a saved key reads back as the same
        // key.
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    EXPECT_EQ(keyFromName("no such key"), SDLK_UNKNOWN);
    EXPECT_EQ(keyFromName(""), SDLK_UNKNOWN);
    // mixerVolume maps the 0 to 10 setting onto 0 to MIX_MAX_VOLUME, so 5 gives MIX_MAX_VOLUME /
    // 2, which is 64 with SDL_mixer's 128.
    EXPECT_EQ(mixerVolume(10), MIX_MAX_VOLUME);
    EXPECT_EQ(mixerVolume(0), 0);
    EXPECT_EQ(mixerVolume(5), MIX_MAX_VOLUME / 2);
}

}  // namespace
