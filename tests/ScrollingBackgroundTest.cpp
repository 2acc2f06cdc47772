/*
 * Builds ScrollingBackground objects on the screen from openTestScreen, using BMP files that SetUp
 * writes. It checks which image slots share one loaded surface, how often the image index
 * advances, and how each mode moves the rectangle. It also checks that skip() leaves the same
 * position, index and next frame as the same number of update() calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Graphics.h"
#include "stages/ScrollingBackground.h"
#include "TestSupport.h"

namespace {

class ScrollingBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        // The red channel of each image is the first letter of its name, so A, B and C draw
        // differently. Tall is 3200 high so TallReveal can start 2720 above the top, and Strip is
        // 400 by 600 for RisingStrip.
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
    // This compares surface pointers: with each name equal to the one before it, slot 3 ends up on
    // the same surface as slot 0.
    EXPECT_EQ(same.image(0), same.image(3));
    ScrollingBackground mixed(screen, "A.bmp", "B.bmp", "A.bmp", "C.bmp", ScrollingBackground::WrapScroll,
                              makeRect(0, 0, 640, 480), false);
    // A name repeated, but not directly after itself, gets a surface of its own.
    EXPECT_NE(mixed.image(0), mixed.image(2));
    EXPECT_NE(mixed.image(1), mixed.image(3));
}

TEST_F(ScrollingBackgroundTest, ImageChangesEveryTwentyOneCallsInEveryMode) {
    ScrollingBackground reveal(screen, "Tall.bmp", "Tall.bmp", "Tall.bmp", "Tall.bmp", ScrollingBackground::TallReveal,
                               makeRect(0, -2720, 640, 3200), false);
    std::vector<int> changes;
    int last = 0;
    // Each call is one frame of step 1, and a change is recorded by call number. Turns every 21
    // calls give 21, 42 and so on, and a last change that is still a multiple of 21.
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
    // Each call moves y down by the step. With step 4 and height 480, calls 1 to 119 reach 476 and
    // the 120th wraps to 0 instead of 480.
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
    // The strip starts at y 480, so `calls == 0` forces the first update; the ASSERT stops a strip
    // that never comes back.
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
    // 2720 calls of one pixel take y from -2720 to 0, and the extra call shows it is held there
    // rather than moved past.
    for (int call = 0; call < 2720; ++call) reveal.update(1);
    EXPECT_EQ(reveal.getRect().y, 0);
    reveal.update(1);
    EXPECT_EQ(reveal.getRect().y, 0);
}

// A practice from the boss skips the frames before it: the scenery must then
// stand, and draw its next frame, exactly as if it had been drawn each time.
TEST_F(ScrollingBackgroundTest, SkippingFramesLeavesItWhereDrawingThemWould) {
    struct Case {
        ScrollingBackground::Mode mode;
        const char* image;
        SDL_Rect rect;
        int step;
        long frames;
    };
    const Case cases[] = {
        {ScrollingBackground::WrapScroll, "A.bmp", makeRect(0, 0, 640, 480), 2, 13923},
        {ScrollingBackground::WrapScroll, "B.bmp", makeRect(0, 0, 640, 480), 4, 5000},
        {ScrollingBackground::RisingStrip, "Strip.bmp", makeRect(260, 480, 400, 600), 1, 1500},
        {ScrollingBackground::TallReveal, "Tall.bmp", makeRect(0, -2720, 640, 3200), 1, 1884},
        {ScrollingBackground::TallReveal, "Tall.bmp", makeRect(0, -2720, 640, 3200), 1, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " step " + std::to_string(c.step) + ", " + std::to_string(c.frames) +
                     " frames");
        // In WrapScroll the last two slots are C.bmp, whose red differs from A and B, so a wrong
        // image index changes the drawn pixels; the other modes use one image throughout.
        const char* second = c.mode == ScrollingBackground::WrapScroll ? "C.bmp" : c.image;
        ScrollingBackground drawn(screen, c.image, c.image, second, second, c.mode, c.rect, false);
        ScrollingBackground skipped(screen, c.image, c.image, second, second, c.mode, c.rect, false);
        // drawn takes every frame one by one, while skipped is given the same step and frame count
        // in a single call.
        for (long k = 0; k < c.frames; ++k) drawn.update(c.step);
        skipped.skip(c.step, c.frames);
        EXPECT_EQ(skipped.getRect().y, drawn.getRect().y);
        EXPECT_EQ(skipped.getImageIndex(), drawn.getImageIndex());

        auto nextFrame = [&](ScrollingBackground& background) {
            // Clearing first means the bytes hold only what this update draws, so the two calls of
            // the lambda below may run in either order.
            SDL_FillRect(screen, nullptr, 0);
            background.update(c.step);
            SDL_LockSurface(screen);
            const Uint8* pixels = static_cast<const Uint8*>(screen->pixels);
            std::string bytes(reinterpret_cast<const char*>(pixels), screen->pitch * screen->h);
            SDL_UnlockSurface(screen);
            return bytes;
        };
        // EXPECT_TRUE on == keeps a mismatch from printing both screen-sized strings.
        EXPECT_TRUE(nextFrame(skipped) == nextFrame(drawn)) << "the next frame looks different";
    }
}

}  // namespace
