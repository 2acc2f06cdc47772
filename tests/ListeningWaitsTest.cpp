// The long waits listen: during the arcade splash's 8 s, F11 switches the
// display and a window close ends the wait, each within a frame of the
// virtual clock, while every other key stays queued in order for the screen
// that reads on after the wait.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/MainMenu.h"
#include "engine/Display.h"
#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

namespace {

const Uint32 frameMs = 13;
const Uint32 intoTheSplashMs = 2000;

bool fullScreenNow() { return (SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0; }

// The key-downs queued now, in order, left in the queue.
std::vector<SDLKey> queuedKeys() {
    SDL_Event events[64];
    const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_KEYDOWNMASK);
    std::vector<SDLKey> keys;
    for (int i = 0; i < count; ++i) keys.push_back(events[i].key.keysym.sym);
    return keys;
}

class ListeningWaits : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("NINEFOLD_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0);
        gameSettings() = Settings();
        clearProgramQuit();
        screen = openDisplay(false, 1);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        unsetenv("NINEFOLD_CONFIG_HOME");
        gameSettings() = Settings();
        clearProgramQuit();
    }

    // Enters the arcade splash from the menu; `during` is called as each
    // wait passes a slice, with the milliseconds waited: only the splash
    // waits seconds.
    void playSplash(VirtualSeam& seam, const std::function<void(Uint32 since)>& during) {
        MainMenu menu(screen, 13);
        InputScript script;
        script.at[1] = {keyDown(SDLK_RETURN)};
        script.frameLimit = 100;
        script.install(seam);
        seam.onSlice = during;
        menu.run(false);
        seam.onSlice = nullptr;
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
};

TEST_F(ListeningWaits, F11DuringTheSplashSwitchesAtOnceAndOtherKeysWait) {
    VirtualSeam seam{1000};
    Uint32 switchedAt = 0;
    std::vector<SDLKey> keysAfterSwitch;
    playSplash(seam, [&](Uint32 since) {
        if (since == intoTheSplashMs) {
            ASSERT_FALSE(fullScreenNow());
            pushEvents({keyDown(SDLK_a), keyDown(SDLK_F11), keyDown(SDLK_b)});
        } else if (since > intoTheSplashMs && switchedAt == 0 && fullScreenNow()) {
            switchedAt = since;
            keysAfterSwitch = queuedKeys();
            // Ends the run here: the stages are not under test.
            pushEvents({quitEvent()});
        }
    });
    ASSERT_NE(switchedAt, 0u) << "F11 was not acted on during the splash";
    EXPECT_LE(switchedAt - intoTheSplashMs, frameMs);
    EXPECT_EQ(keysAfterSwitch, (std::vector<SDLKey>{SDLK_a, SDLK_b}));
    // The game surface stays the one every screen holds.
    EXPECT_EQ(gameSurface(), screen);
    // The choice is in the settings file at once, not when the game ends.
    Settings saved;
    saved.fullScreen = false;
    loadSettings(settingsPath(dir.path() + "/config"), saved);
    EXPECT_TRUE(saved.fullScreen);
}

TEST_F(ListeningWaits, ACloseDuringTheSplashEndsTheGameWithinAFrame) {
    VirtualSeam seam{1000};
    Uint32 closedAt = 0;
    playSplash(seam, [&](Uint32 since) {
        if (since == intoTheSplashMs) {
            closedAt = seam.ticks();
            pushEvents({keyDown(SDLK_a), quitEvent()});
        }
    });
    ASSERT_NE(closedAt, 0u);
    EXPECT_TRUE(programQuitRequested());
    // What is left after the splash: the menu's last frame.
    EXPECT_LE(seam.ticks() - closedAt, 2 * frameMs);
}

}  // namespace
