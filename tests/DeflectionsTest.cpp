// A harmless hit shows its spark where the shot struck, through every
// image of its strip, and then nothing; in play the spark is found on the
// screen for every wasted shot and never for a shot that did harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "shots/Deflections.h"
#include "engine/QuitRequest.h"
#include "engine/VirtualSeam.h"
#include "stages/Stage2.h"
#include "TestSupport.h"

namespace {

class DeflectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        strip = loadImageKeyed("./Images/Tirs/Deflect.png", 255, 0, 255);
        ASSERT_TRUE(strip);
    }
    void clear() { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3)); }
    int size() const { return strip->h; }
    int images() const { return strip->w / strip->h; }
    // Image `image` of the strip on its own, keyed.
    SDL_Surface* cut(int image) {
        SDL_Surface* one = SDL_CreateRGBSurface(SDL_SWSURFACE, size(), size(), 32, 0xff0000, 0xff00, 0xff, 0);
        SDL_FillRect(one, nullptr, SDL_MapRGB(one->format, 255, 0, 255));
        SDL_Rect part = makeRect(image * size(), 0, size(), size());
        SDL_BlitSurface(strip, &part, one, nullptr);
        SDL_SetColorKey(one, SDL_SRCCOLORKEY, SDL_MapRGB(one->format, 255, 0, 255));
        return one;
    }
    // Whether image `image` of the strip is on the screen at (x, y).
    bool imageAt(int image, int x, int y) {
        SDL_Surface* one = cut(image);
        const bool shown = drawnAt(screen, one, x, y);
        SDL_FreeSurface(one);
        return shown;
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
    OwnedSurface strip;
};

TEST_F(DeflectionsTest, SparkOnTheShotsNoseThroughEveryImageThenGone) {
    Deflections sparks(screen);
    const SDL_Rect shot = makeRect(300, 200, 5, 28);
    sparks.add(shot);
    const int x = 300 + 5 / 2 - size() / 2, y = 200 - size() / 2;
    const int frames = images() * Deflections::framesPerImage;
    for (int frame = 0; frame < frames; ++frame) {
        clear();
        sparks.draw();
        EXPECT_TRUE(imageAt(frame / Deflections::framesPerImage, x, y)) << "frame " << frame;
    }
    clear();
    sparks.draw();
    for (int image = 0; image < images(); ++image) EXPECT_FALSE(imageAt(image, x, y)) << "spent, image " << image;
}

TEST_F(DeflectionsTest, AFullSetGivesWayToTheNewestHit) {
    Deflections sparks(screen);
    // Eight harmless hits in one frame fill every slot; a ninth takes the
    // first one's place.
    const int half = size() / 2;
    for (int i = 0; i < 8; ++i) sparks.add(makeRect(150 + 40 * i, 100, 3, 17));
    sparks.add(makeRect(300, 400, 3, 17));
    clear();
    sparks.draw();
    EXPECT_TRUE(imageAt(0, 300 + 1 - half, 400 - half)) << "the newest";
    EXPECT_FALSE(imageAt(0, 150 + 1 - half, 100 - half)) << "the first gave way";
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(imageAt(0, 150 + 40 * i + 1 - half, 100 - half)) << "spark " << i;
}

// Big enough to catch the eye over bullets and long enough to be seen.
TEST_F(DeflectionsTest, SparkIsLargeAndLasts) {
    int largest = 0;
    for (int image = 0; image < images(); ++image) {
        SDL_Surface* one = cut(image);
        int opaque = 0;
        SDL_LockSurface(one);
        for (int y = 0; y < one->h; ++y)
            for (int x = 0; x < one->w; ++x)
                opaque += static_cast<const Uint32*>(one->pixels)[y * (one->pitch / 4) + x] != one->format->colorkey;
        SDL_UnlockSurface(one);
        SDL_FreeSurface(one);
        std::printf("spark image %d: %d opaque pixels\n", image, opaque);
        largest = std::max(largest, opaque);
    }
    EXPECT_GE(largest, 150);
    EXPECT_GE(images() * Deflections::framesPerImage, 8) << "frames a spark stays";
}

// Stage 2's devils fall only to weapon C. Flying under them firing one
// weapon, the screen is searched after every frame for the spark's images;
// each spark found is followed while it stays in one place.
TEST_F(DeflectionsTest, PlayFindsTheSparkForWastedShotsOnly) {
    struct Case {
        SDLKey weapon;
        bool wasted;
    };
    const Case cases[] = {{SDLK_g, true}, {SDLK_d, false}};
    for (const Case& c : cases) {
        clearProgramQuit();
        VirtualSeam seam{1000};
        Stage2 stage(screen, 13);
        stage.setLives(99999);
        stage.setScore(0);
        // Where each image's first drawn pixel sits, and its colour on the screen.
        std::vector<std::pair<SDL_Surface*, std::pair<int, int>>> looks;
        std::vector<Uint32> anchorColour;
        for (int image = 0; image < images(); ++image) {
            SDL_Surface* one = cut(image);
            SDL_LockSurface(one);
            int ax = -1, ay = -1;
            for (int y = 0; y < one->h && ax < 0; ++y)
                for (int x = 0; x < one->w && ax < 0; ++x)
                    if (static_cast<const Uint32*>(one->pixels)[y * (one->pitch / 4) + x] != one->format->colorkey)
                        ax = x, ay = y;
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<const Uint32*>(one->pixels)[ay * (one->pitch / 4) + ax], one->format, &r, &g, &b);
            SDL_UnlockSurface(one);
            looks.push_back({one, {ax, ay}});
            anchorColour.push_back(SDL_MapRGB(screen->format, r, g, b));
        }
        std::map<std::pair<int, int>, int> seen;  // spark position -> frames in a row
        std::map<std::pair<int, int>, int> lasting;
        InputScript script;
        script.frameLimit = 3000;
        script.eachFrame = [&](long wait) {
            seam.press(c.weapon);
            // Sweep the bottom of the field under the devils.
            const bool right = (wait / 70) % 2 == 0;
            seam.release(right ? SDLK_LEFT : SDLK_RIGHT);
            seam.press(right ? SDLK_RIGHT : SDLK_LEFT);
            if (wait == 1500) pushEvents({keyDown(SDLK_ESCAPE)});
            std::map<std::pair<int, int>, int> now;
            SDL_LockSurface(screen);
            for (int image = 0; image < images(); ++image) {
                const auto& [one, anchor] = looks[image];
                for (int y = 0; y < screen->h; ++y)
                    for (int x = 138; x < 502; ++x) {
                        if (static_cast<const Uint32*>(screen->pixels)[y * (screen->pitch / 4) + x] != anchorColour[image])
                            continue;
                        const int at[2] = {x - anchor.first, y - anchor.second};
                        SDL_UnlockSurface(screen);
                        if (drawnAt(screen, one, at[0], at[1])) now[{at[0], at[1]}] = seen[{at[0], at[1]}] + 1;
                        SDL_LockSurface(screen);
                    }
            }
            SDL_UnlockSurface(screen);
            for (const auto& [at, frames] : now) lasting[at] = std::max(lasting[at], frames);
            seen = now;
        };
        script.install(seam);
        stage.run();
        int sparks = 0, longest = 0;
        for (const auto& [at, frames] : lasting) {
            ++sparks;
            longest = std::max(longest, frames);
        }
        std::printf("weapon %s: %d sparks seen, the longest for %d frames\n", SDL_GetKeyName(c.weapon), sparks, longest);
        if (c.wasted) {
            EXPECT_GT(sparks, 0) << "shots wasted on the devils, and no spark";
            EXPECT_GE(longest, 8) << "frames a spark was seen in one place";
        } else {
            EXPECT_EQ(sparks, 0) << "a spark for shots that did harm";
        }
        for (auto& [one, anchor] : looks) SDL_FreeSurface(one);
    }
}

}  // namespace
