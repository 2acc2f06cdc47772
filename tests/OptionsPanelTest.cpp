// Rebinding rules and the options panel driven by scripted events under the virtual clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/OptionsPanel.h"
#include "app/TitleScreen.h"
#include "engine/PanelLayout.h"
#include "engine/QuitRequest.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

namespace {

const int up = static_cast<int>(Action::Up), weaponA = static_cast<int>(Action::WeaponA),
          pause = static_cast<int>(Action::Pause);

TEST(Rebinding, ATakenKeyOrButtonSwaps) {
    struct Case {
        const char* name;
        Action action;
        SDLKey key;
        SDLKey expected[actionCount];
    };
    const Case cases[] = {
        {"a free key", Action::Up, SDLK_w,
         {SDLK_w, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d, SDLK_p}},
        {"another action's key", Action::Up, SDLK_g,
         {SDLK_g, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_f, SDLK_d, SDLK_p}},
        {"its own key", Action::WeaponC, SDLK_d,
         {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d, SDLK_p}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.bindKey(c.action, c.key);
        for (int a = 0; a < actionCount; ++a) EXPECT_EQ(settings.keys[a], c.expected[a]) << "action " << a;
    }
    Settings settings;
    settings.bindButton(PadAction::Pause, 0);
    EXPECT_EQ(settings.button(PadAction::Pause), 0);
    EXPECT_EQ(settings.button(PadAction::WeaponA), 7);
    settings.bindButton(PadAction::WeaponB, 9);
    EXPECT_EQ(settings.button(PadAction::WeaponB), 9);
    EXPECT_EQ(settings.button(PadAction::WeaponA), 7);
}

std::vector<bool> displayCalls;
std::vector<int> windowScaleCalls;
void recordDisplay(bool fullScreen, int windowScale) {
    displayCalls.push_back(fullScreen);
    windowScaleCalls.push_back(windowScale);
}

class OptionsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        gameSettings() = Settings();
        clearProgramQuit();
        setenv("NINEFOLD_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
        displayCalls.clear();
        windowScaleCalls.clear();
        OptionsPanel::setDisplayHook(recordDisplay);
    }
    void TearDown() override {
        OptionsPanel::setDisplayHook(nullptr);
        unsetenv("NINEFOLD_CONFIG_HOME");
        gameSettings() = Settings();
        clearProgramQuit();
    }
    // Frame n of the script gets frames[n - 1]: frame 0 ignores Enter.
    void run(const std::vector<std::vector<SDL_Event>>& frames) {
        for (size_t i = 0; i < frames.size(); ++i) script.at[static_cast<long>(i) + 1] = frames[i];
        script.frameLimit = 200;
        VirtualSeam seam;  // frames count from 0 for every run
        script.install(seam);
        OptionsPanel panel(screen, 13, largestScale);
        panel.run();
    }
    Settings saved() const {
        Settings read;
        loadSettings(settingsPath(dir.path() + "/config"), read);
        return read;
    }

    ScratchDir dir;
    InputScript script;
    SDL_Surface* screen = nullptr;
    int largestScale = 1;  // the window sizes the screen allows
};

std::vector<SDL_Event> downs(int count) { return std::vector<SDL_Event>(count, keyDown(SDLK_DOWN)); }

TEST_F(OptionsPanelTest, ChangesApplyAndAreSavedOnLeaving) {
    struct Case {
        const char* name;
        std::vector<std::vector<SDL_Event>> frames;
        std::function<void(const Settings&)> check;
    };
    const Case cases[] = {
        {"a key", {downs(3), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_w)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_EQ(s.keys[up], SDLK_w); }},
        {"another action's key swaps",
         {downs(3), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_g)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) {
             EXPECT_EQ(s.keys[up], SDLK_g);
             EXPECT_EQ(s.keys[weaponA], SDLK_UP);
         }},
        {"Escape while waiting keeps the old key",
         {downs(10), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_ESCAPE)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_EQ(s.keys[pause], SDLK_p); }},
        {"the window and screenshot keys cannot be taken",
         {downs(10), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_F11), keyDown(SDLK_F12)}, {keyDown(SDLK_k)},
          {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_EQ(s.keys[pause], SDLK_k); }},
        {"a button", {{keyDown(SDLK_UP), keyDown(SDLK_UP)}, {keyDown(SDLK_RETURN)}, {joyButton(2)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) {
             EXPECT_EQ(s.button(PadAction::Pause), 2);
             EXPECT_EQ(s.button(PadAction::WeaponC), 7);
         }},
        {"volumes stop at 0 and 10",
         {{keyDown(SDLK_RIGHT)}, {keyDown(SDLK_LEFT), keyDown(SDLK_LEFT), keyDown(SDLK_LEFT)}, downs(1),
          std::vector<SDL_Event>(12, keyDown(SDLK_LEFT)), {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) {
             EXPECT_EQ(s.musicVolume, 7);
             EXPECT_EQ(s.effectsVolume, 0);
         }},
        {"display", {downs(2), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_FALSE(s.fullScreen); }},
        {"the Back row leaves", {{keyDown(SDLK_UP)}, {keyDown(SDLK_RETURN)}},
         [](const Settings& s) { EXPECT_EQ(formatSettings(s), formatSettings(Settings())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameSettings() = Settings();
        script = InputScript();
        run(c.frames);
        c.check(gameSettings());
        c.check(saved());
        EXPECT_FALSE(programQuitRequested());
    }
    EXPECT_EQ(displayCalls, std::vector<bool>{false});
}

// The display row goes round the window sizes the screen allows and full
// screen; each step is applied at once and the last is kept.
TEST_F(OptionsPanelTest, TheDisplayRowGoesRoundTheWindowSizes) {
    struct Case {
        const char* name;
        int largestScale;
        bool fullScreen;  // before
        int windowScale;  // before
        std::vector<SDL_Event> keys;
        std::vector<bool> fullScreens;
        std::vector<int> windowScales;
        const char* label;  // after
    };
    const Case cases[] = {
        {"right from full screen wraps to 1x", 3, true, 1, {keyDown(SDLK_RIGHT)}, {false}, {1}, "WINDOW 1X"},
        {"right steps up the sizes", 3, false, 1, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, {false, false}, {2, 3},
         "WINDOW 3X"},
        {"past the largest is full screen", 3, false, 3, {keyDown(SDLK_RIGHT)}, {true}, {3}, "FULL SCREEN"},
        {"left from 1x wraps to full screen", 2, false, 1, {keyDown(SDLK_LEFT)}, {true}, {1}, "FULL SCREEN"},
        {"left from full screen is the largest", 2, true, 1, {keyDown(SDLK_LEFT)}, {false}, {2}, "WINDOW 2X"},
        {"a size the screen no longer has steps from the largest", 2, false, 5, {keyDown(SDLK_LEFT)}, {false}, {1},
         "WINDOW 1X"},
        {"a screen with room for one size", 1, false, 1, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, {true, false},
         {1, 1}, "WINDOW 1X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameSettings() = Settings();
        gameSettings().fullScreen = c.fullScreen;
        gameSettings().windowScale = c.windowScale;
        displayCalls.clear();
        windowScaleCalls.clear();
        script = InputScript();
        largestScale = c.largestScale;
        run({downs(2), c.keys, {keyDown(SDLK_ESCAPE)}});
        EXPECT_EQ(displayCalls, c.fullScreens);
        EXPECT_EQ(windowScaleCalls, c.windowScales);
        EXPECT_EQ(displayLabel(gameSettings()), c.label);
        EXPECT_EQ(displayLabel(saved()), c.label);
    }
}

TEST_F(OptionsPanelTest, AWindowCloseSavesAndPassesTheQuitOn) {
    run({downs(3), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_w)}, {quitEvent()}});
    EXPECT_TRUE(programQuitRequested());
    EXPECT_EQ(saved().keys[up], SDLK_w);
}

TEST_F(OptionsPanelTest, EnterInTheFirstFrameDoesNothing) {
    script.at[0] = {keyDown(SDLK_DOWN), keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)};
    run({{keyDown(SDLK_ESCAPE)}});
    EXPECT_TRUE(gameSettings().fullScreen);
}

TEST_F(OptionsPanelTest, F1InTheMainMenuOpensItAndAWindowCloseThereEndsTheMenu) {
    MainMenu menu(screen, 13);
    script.at[1] = {keyDown(SDLK_F1)};
    script.at[3] = {keyDown(SDLK_RIGHT), quitEvent()};  // inside the panel
    script.frameLimit = 200;
    VirtualSeam seam;
    script.install(seam);
    menu.run(false);
    EXPECT_TRUE(std::filesystem::exists("Save/Save.zrd")) << "the menu saves the scores as it leaves";
    EXPECT_TRUE(std::filesystem::exists(settingsPath(dir.path() + "/config")));
    EXPECT_LT(seam.delayCount(), 10);
}

// The controls picture shows the keys in force: rebinding one action
// changes its box and nothing else.
TEST_F(OptionsPanelTest, ControlsPictureShowsTheBindings) {
    TitleScreen title(screen, 13);
    auto capture = [&]() {
        title.drawControls();
        SDL_LockSurface(screen);
        std::vector<Uint32> pixels(static_cast<Uint32*>(screen->pixels),
                                   static_cast<Uint32*>(screen->pixels) + screen->pitch / 4 * screen->h);
        SDL_UnlockSurface(screen);
        return pixels;
    };
    const std::vector<Uint32> defaults = capture();
    gameSettings().bindKey(Action::Down, SDLK_s);
    gameSettings().bindButton(PadAction::Pause, 3);
    const std::vector<Uint32> rebound = capture();
    const int stride = screen->pitch / 4;
    auto inside = [](int x, int y, const layout::Box& box, int row) {
        const int top = layout::controlsRowTop + row * layout::controlsRowStep;
        return x >= box.x && x < box.x + box.w && y >= top && y < top + box.h;
    };
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (defaults[y * stride + x] == rebound[y * stride + x]) continue;
            if (inside(x, y, layout::controlsKeyBox, up + 1) || inside(x, y, layout::controlsPadBox, pause))
                ++changedInside;
            else
                ++changedOutside;
        }
    EXPECT_GT(changedInside, 20);
    EXPECT_EQ(changedOutside, 0);
}

}  // namespace
