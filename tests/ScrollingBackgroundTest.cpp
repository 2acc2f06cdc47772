#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "stages/ScrollingBackground.h"
#include "TestSupport.h"

namespace {

class ScrollingBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        for (const char* name : {"A.bmp", "B.bmp", "C.bmp"}) makeImage(name, 640, 480);
        makeImage("Tall.bmp", 640, 3200);
        makeImage("Strip.bmp", 400, 600);
    }
    void makeImage(const char* name, int w, int h) {
        SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, name[0], 10, 20));
        SDL_SaveBMP(image, name);
        SDL_FreeSurface(image);
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
};

TEST_F(ScrollingBackgroundTest, SharesAnImageOnlyWithTheNameJustBeforeIt) {
    ScrollingBackground same(screen, "A.bmp", "A.bmp", "A.bmp", "A.bmp", ScrollingBackground::WrapScroll,
                             makeRect(0, 0, 640, 480), false);
    EXPECT_EQ(same.image(0), same.image(3));
    ScrollingBackground mixed(screen, "A.bmp", "B.bmp", "A.bmp", "C.bmp", ScrollingBackground::WrapScroll,
                              makeRect(0, 0, 640, 480), false);
    EXPECT_NE(mixed.image(0), mixed.image(2));
    EXPECT_NE(mixed.image(1), mixed.image(3));
}

TEST_F(ScrollingBackgroundTest, ImageChangesEveryTwentyOneCallsInEveryMode) {
    ScrollingBackground reveal(screen, "Tall.bmp", "Tall.bmp", "Tall.bmp", "Tall.bmp", ScrollingBackground::TallReveal,
                               makeRect(0, -2720, 640, 3200), false);
    std::vector<int> changes;
    int last = 0;
    for (int call = 1; call <= 3000; ++call) {
        reveal.update(1);
        if (reveal.getImageIndex() != last) changes.push_back(call);
        last = reveal.getImageIndex();
    }
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], 21);
    EXPECT_EQ(changes[1], 42);
    EXPECT_EQ(changes.back() % 21, 0);
}

TEST_F(ScrollingBackgroundTest, WrapScrollCyclesThroughEveryPosition) {
    ScrollingBackground wrap(screen, "A.bmp", "A.bmp", "A.bmp", "A.bmp", ScrollingBackground::WrapScroll,
                             makeRect(0, 0, 640, 480), false);
    for (int call = 1; call < 120; ++call) {
        wrap.update(4);
        ASSERT_EQ(wrap.getRect().y, 4 * call);
    }
    wrap.update(4);
    EXPECT_EQ(wrap.getRect().y, 0);
    wrap.update(4);
    EXPECT_EQ(wrap.getRect().y, 4);
}

TEST_F(ScrollingBackgroundTest, RisingStripJumpsBelowTheScreenOnTheNextCall) {
    ScrollingBackground strip(screen, "Strip.bmp", "Strip.bmp", "Strip.bmp", "Strip.bmp",
                              ScrollingBackground::RisingStrip,
                              makeRect(260, 480, 400, 600), false);
    int calls = 0;
    while (strip.getRect().y != 480 || calls == 0) {
        strip.update(1);
        ++calls;
        ASSERT_LT(calls, 1000);
    }
    // 480 - 600 = -120 is the limit: it is passed on the 601st call.
    EXPECT_EQ(calls, 601);
    EXPECT_EQ(strip.getRect().h, 600);
}

TEST_F(ScrollingBackgroundTest, TallRevealStopsAtTheTop) {
    ScrollingBackground reveal(screen, "Tall.bmp", "Tall.bmp", "Tall.bmp", "Tall.bmp", ScrollingBackground::TallReveal,
                               makeRect(0, -2720, 640, 3200), false);
    for (int call = 0; call < 2720; ++call) reveal.update(1);
    EXPECT_EQ(reveal.getRect().y, 0);
    reveal.update(1);
    EXPECT_EQ(reveal.getRect().y, 0);
}

}  // namespace
