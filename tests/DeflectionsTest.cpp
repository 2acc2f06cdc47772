// A harmless hit shows its spark where the shot struck, for its three
// images, and then nothing.
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "shots/Deflections.h"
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
    // Whether image `image` of the strip is on the screen at (x, y).
    bool imageAt(int image, int x, int y) {
        SDL_Surface* one = SDL_CreateRGBSurface(SDL_SWSURFACE, 11, 11, 32, 0xff0000, 0xff00, 0xff, 0);
        SDL_FillRect(one, nullptr, SDL_MapRGB(one->format, 255, 0, 255));
        SDL_Rect part = makeRect(image * 11, 0, 11, 11);
        SDL_BlitSurface(strip, &part, one, nullptr);
        SDL_SetColorKey(one, SDL_SRCCOLORKEY, SDL_MapRGB(one->format, 255, 0, 255));
        const bool shown = drawnAt(screen, one, x, y);
        SDL_FreeSurface(one);
        return shown;
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
    OwnedSurface strip;
};

TEST_F(DeflectionsTest, SparkOnTheShotsNoseForThreeImagesThenGone) {
    Deflections sparks(screen);
    const SDL_Rect shot = makeRect(300, 200, 5, 28);
    sparks.add(shot);
    const int x = 300 + 5 / 2 - 11 / 2, y = 200 - 11 / 2;
    for (int frame = 0; frame < 6; ++frame) {
        clear();
        sparks.draw();
        EXPECT_TRUE(imageAt(frame / 2, x, y)) << "frame " << frame;
    }
    clear();
    sparks.draw();
    for (int image = 0; image < 3; ++image) EXPECT_FALSE(imageAt(image, x, y)) << "spent, image " << image;
}

TEST_F(DeflectionsTest, AFullSetGivesWayToTheNewestHit) {
    Deflections sparks(screen);
    // Eight harmless hits in one frame fill every slot; a ninth takes the
    // first one's place.
    for (int i = 0; i < 8; ++i) sparks.add(makeRect(150 + 40 * i, 100, 3, 17));
    sparks.add(makeRect(300, 400, 3, 17));
    clear();
    sparks.draw();
    EXPECT_TRUE(imageAt(0, 300 + 1 - 5, 400 - 5)) << "the newest";
    EXPECT_FALSE(imageAt(0, 150 + 1 - 5, 100 - 5)) << "the first gave way";
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(imageAt(0, 150 + 40 * i + 1 - 5, 100 - 5)) << "spark " << i;
}

}  // namespace
