// The window grows by whole multiples of 640 x 480: which sizes a screen
// offers, which multiple a resized window shows, the pixels it shows, and
// the `window size` setting kept in the settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Display.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "TestSupport.h"

namespace {

TEST(WindowSize, LargestWholeMultipleThatFits) {
    struct Case {
        int width, height;
        int scale;
    };
    const Case cases[] = {
        {640, 480, 1},   {1279, 1024, 1}, {1280, 959, 1}, {1280, 960, 2},  {1280, 1024, 2},
        {1920, 1080, 2}, {2560, 1440, 3}, {3840, 2160, 4}, {1920, 1440, 3}, {800, 2000, 1},
        // Smaller than the game itself: still 1, cut at the edges.
        {320, 200, 1},   {0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(largestWindowScale(c.width, c.height), c.scale);
        EXPECT_EQ(scaleForWindow(c.width, c.height), c.scale);
    }
}

Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
    return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
}

// A resized window shows each game pixel as a square of the largest multiple
// that fits, the picture centred, the rest black; the game's own surface
// is never touched.
TEST(WindowSize, AResizedWindowShowsTheLargestMultipleCentredOnBlack) {
    ScratchDir dir;
    setenv("NINEFOLD_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
    ASSERT_NE(openTestScreen(), nullptr);
    SDL_Surface* game = openDisplay(false, 1);
    ASSERT_NE(game, nullptr);
    const Uint32 red = SDL_MapRGB(game->format, 200, 0, 0), blue = SDL_MapRGB(game->format, 0, 0, 200);
    SDL_FillRect(game, nullptr, blue);
    SDL_Rect corner = {0, 0, 1, 1};
    SDL_FillRect(game, &corner, red);

    struct Case {
        int width, height;
        int scale, left, top;
    };
    const Case cases[] = {
        {1500, 1000, 2, 110, 20},
        {2000, 1500, 3, 40, 30},
        {700, 2000, 1, 30, 760},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        resizeWindow(c.width, c.height);
        SDL_Surface* window = SDL_GetVideoSurface();
        ASSERT_EQ(window->w, c.width);
        ASSERT_EQ(window->h, c.height);
        presentFrame(game);
        EXPECT_EQ(gameSurface(), game);
        const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
        // The corner pixel is a square of scale x scale, its right and lower
        // neighbours the next game pixels.
        for (int y = 0; y < c.scale; ++y)
            for (int x = 0; x < c.scale; ++x) EXPECT_EQ(pixelAt(window, c.left + x, c.top + y), red);
        EXPECT_EQ(pixelAt(window, c.left + c.scale, c.top), blue);
        EXPECT_EQ(pixelAt(window, c.left, c.top + c.scale), blue);
        const int right = c.left + 640 * c.scale - 1, bottom = c.top + 480 * c.scale - 1;
        EXPECT_EQ(pixelAt(window, right, bottom), blue);
        // Black all round.
        if (c.left > 0) {
            EXPECT_EQ(pixelAt(window, c.left - 1, c.top), black);
        }
        if (c.top > 0) {
            EXPECT_EQ(pixelAt(window, c.left, c.top - 1), black);
        }
        if (right + 1 < c.width) {
            EXPECT_EQ(pixelAt(window, right + 1, bottom), black);
        }
        if (bottom + 1 < c.height) {
            EXPECT_EQ(pixelAt(window, right, bottom + 1), black);
        }
        EXPECT_EQ(pixelAt(game, 0, 0), red);
        EXPECT_EQ(pixelAt(game, 1, 0), blue);
    }
    unsetenv("NINEFOLD_CONFIG_HOME");
}

// `window size` is kept and read back; files written before it existed, and
// sizes out of range, leave the window at 1x.
TEST(WindowSize, TheSettingIsKeptAndOldFilesStillWork) {
    struct Case {
        const char* name;
        std::string text;
        int scale;
        bool warned;
    };
    const Case cases[] = {
        {"a file from before window sizes", "music volume = 4\ndisplay = window\nkey up = w\n", 1, false},
        {"two", "display = window\nwindow size = 2\n", 2, false},
        {"the largest a file may ask", "window size = 16\n", 16, false},
        {"zero", "window size = 0\n", 1, true},
        {"too large", "window size = 17\n", 1, true},
        {"not a number", "window size = 2x\n", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        testing::internal::CaptureStderr();
        parseSettings(c.text, "test.ini", settings);
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.windowScale, c.scale);
        EXPECT_EQ(warnings.empty(), !c.warned) << warnings;
    }

    ScratchDir dir;
    Settings chosen;
    chosen.fullScreen = false;
    chosen.windowScale = 3;
    ASSERT_TRUE(saveSettings(dir.path() + "/config", chosen));
    Settings read;
    loadSettings(settingsPath(dir.path() + "/config"), read);
    EXPECT_EQ(read.windowScale, 3);
    EXPECT_FALSE(read.fullScreen);
}

}  // namespace
