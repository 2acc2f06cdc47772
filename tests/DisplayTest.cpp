// The keys every screen shares: F11 and Alt+Return switch the display, F12
// saves the frame; neither reaches the screen, and neither can fail the game.
#include <gtest/gtest.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "app/Program.h"
#include "engine/Display.h"
#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Return with left Alt held, which switches the display the same way F11 does.
SDL_Event altReturn() {
    SDL_Event event = keyDown(SDLK_RETURN);
    event.key.keysym.mod = KMOD_LALT;
    return event;
}

// Takes everything queued; returns the keys the screen was handed.
std::vector<SDLKey> drain() {
    std::vector<SDLKey> handed;
    SDL_Event event;
    // This is the engine's pollEvent, not SDL's. The F11 and Alt+Return presses pushed below never
    // come out of it, while the other keys do.
    while (pollEvent(&event))
        if (event.type == SDL_KEYDOWN) handed.push_back(event.key.keysym.sym);
    return handed;
}

TEST(DisplaySwitch, KeepsTheGameSurfaceAndSavesTheChoiceAtOnce) {
    ScratchDir dir;
    // Points the settings folder into the scratch directory, so the saved choice can be read back
    // from there.
    setenv("NINEFOLD_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
    ASSERT_NE(openTestScreen(), nullptr);
    // Starts from default settings at scale 1, so what an earlier test left behind cannot change
    // the window.
    gameSettings() = Settings();
    gameSettings().windowScale = 1;
    SDL_Surface* screen = openDisplay(false, 1);
    ASSERT_NE(screen, nullptr);
    // Reads the file again rather than the in-memory settings. This proves the choice was written
    // as soon as the key was handled.
    auto savedFullScreen = [&] {
        Settings saved;
        loadSettings(settingsPath(dir.path() + "/config"), saved);
        return saved.fullScreen;
    };

    // F11 is taken by the display and Space is passed on, even though both arrive in the same
    // drain.
    pushEvents({keyDown(SDLK_F11), keyDown(SDLK_SPACE)});
    EXPECT_EQ(drain(), std::vector<SDLKey>{SDLK_SPACE});
    // The game keeps drawing on the same surface pointer after the mode change; only the window
    // underneath is replaced.
    EXPECT_EQ(gameSurface(), screen);
    EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
    EXPECT_TRUE(gameSettings().fullScreen);
    EXPECT_TRUE(savedFullScreen());

    // Alt+Return goes back to a window. The Return pressed without Alt reaches the screen.
    pushEvents({altReturn(), keyDown(SDLK_RETURN)});
    // A plain Return is still the screens' own.
    EXPECT_EQ(drain(), std::vector<SDLKey>{SDLK_RETURN});
    EXPECT_EQ(gameSurface(), screen);
    EXPECT_FALSE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
    EXPECT_FALSE(gameSettings().fullScreen);
    EXPECT_FALSE(savedFullScreen());

    // Drawing on the kept surface still reaches the window after two switches.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 10, 20, 30));
    // presentFrame copies the game surface to the current window. drawnAt then finds its pixels at
    // the origin.
    presentFrame(screen);
    EXPECT_TRUE(drawnAt(SDL_GetVideoSurface(), screen, 0, 0));
    // Clears the folder override so later tests use their own settings location.
    unsetenv("NINEFOLD_CONFIG_HOME");
}

TEST(Screenshot, F12SavesTheFrameAsAPngNamedByTime) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    // A coloured square in the bottom-right corner lets the pixel check notice a picture that is
    // shifted, flipped or cut short.
    SDL_Rect corner = {600, 440, 40, 40};
    SDL_FillRect(screen, &corner, SDL_MapRGB(screen->format, 250, 120, 5));

    // Two F12 presses are made in a row; neither of them reaches the screen, and the key a does.
    pushEvents({keyDown(SDLK_F12), keyDown(SDLK_F12), keyDown(SDLK_a)});
    EXPECT_EQ(drain(), std::vector<SDLKey>{SDLK_a});

    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator("Screenshots")) shots.push_back(entry.path());
    // Two presses within the same second must still produce two separate files, not one
    // overwritten file.
    ASSERT_EQ(shots.size(), 2u) << "two presses in one second, two files";
    for (const fs::path& shot : shots) {
        EXPECT_EQ(shot.extension(), ".png");
        // rfind with position 0 only matches at the very start, so this is a starts-with check on
        // the file name.
        EXPECT_EQ(shot.filename().string().rfind("Ninefold_20", 0), 0u) << shot;
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // The loaded PNG is converted to the screen's pixel format before drawnAt compares the
        // two.
        SDL_Surface* picture = SDL_ConvertSurface(loaded, screen->format, SDL_SWSURFACE);
        SDL_FreeSurface(loaded);
        EXPECT_EQ(picture->w, 640);
        EXPECT_EQ(picture->h, 480);
        EXPECT_TRUE(drawnAt(screen, picture, 0, 0)) << "the file holds the frame";
        SDL_FreeSurface(picture);
    }
}

// A folder the game cannot write into costs one message and nothing else.
TEST(Screenshot, UnwritableFolderPrintsOneMessageAndPlaysOn) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    // A plain file named Screenshots takes the place of the folder, so the screenshot cannot be
    // saved.
    dir.writeFile("Screenshots", "a file where the folder should be");

    testing::internal::CaptureStderr();
    pushEvents({keyDown(SDLK_F12), keyDown(SDLK_b)});
    EXPECT_EQ(drain(), std::vector<SDLKey>{SDLK_b});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("Error saving screenshot ", 0), 0u) << said;
    // The only newline is the last character, so exactly one line was printed.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    // The blocking file is left untouched; the failed save does not overwrite it.
    EXPECT_EQ(dir.readFile("Screenshots"), "a file where the folder should be");
}

// --window and --fullscreen choose the display for one run; the remembered
// choice stays as it was.
struct DisplayChoiceCase {
    const char* name;
    bool remembered;
    const char* argument;  // null: none
    bool fullScreen;
};
// Lets gtest print a case by its name.
void PrintTo(const DisplayChoiceCase& c, std::ostream* out) { *out << c.name; }

class DisplayChoice : public ::testing::TestWithParam<DisplayChoiceCase> {};

TEST_P(DisplayChoice, CommandLineOverridesTheSettingForThisRun) {
    const DisplayChoiceCase& c = GetParam();
    ScratchDir dir;
    // The dummy video and audio drivers let runProgram start without a real window or sound
    // device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    gameSettings().fullScreen = c.remembered;
    VirtualSeam seam;
    // Clears any quit request left by an earlier test, which would otherwise end the run at once.
    clearProgramQuit();
    InputScript script;
    // A window-close event in frame 2 ends the program, so runProgram returns.
    script.at[2] = {quitEvent()};
    script.install(seam);
    std::string program = "ninefold", argument = c.argument ? c.argument : "";
    // When there is no argument, argc below is 1, so the empty string in argv is never read as an
    // option.
    char* argv[] = {program.data(), argument.data(), nullptr};
    EXPECT_EQ(runProgram(c.argument ? 2 : 1, argv), 0);
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    EXPECT_EQ((SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0, c.fullScreen);
    // The command-line option only changes this run; the remembered setting stays as it was before
    // the run.
    EXPECT_EQ(gameSettings().fullScreen, c.remembered);
}

// Each case is named by its own name field, so a failure reports for example WindowForThisRun.
INSTANTIATE_TEST_SUITE_P(
    Runs, DisplayChoice,
    ::testing::Values(DisplayChoiceCase{"RememberedFullScreen", true, nullptr, true},
                      DisplayChoiceCase{"RememberedWindow", false, nullptr, false},
                      DisplayChoiceCase{"WindowForThisRun", true, "--window", false},
                      DisplayChoiceCase{"FullScreenForThisRun", false, "--fullscreen", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
