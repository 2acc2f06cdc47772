/*
 * Tests where DigitFont puts its five digits and what it draws for a number. Each test opens a
 * fresh test screen in SetUp, and the ScratchDir field lives for the whole test. The first test
 * checks the default positions and then the positions after setLayout. The second test draws
 * numbers in both styles and checks every digit image at its place.
 */
#include <gtest/gtest.h>

#include "engine/DigitFont.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

namespace {

class DigitFontTest : public ::testing::Test {
protected:
    void SetUp() override { screen = openTestScreen(); ASSERT_NE(screen, nullptr); }
    ScratchDir dir;
    SDL_Surface* screen = nullptr;
};

TEST_F(DigitFontTest, LaysOutFiveDigitsAndRelaysThemOut) {
    DigitFont font(screen, 100, 50, false);
    for (int i = 0; i < 5; ++i) {
        // By default the digits are 26 pixels apart from the x given to the constructor, so digit
        // 2 of a font at 100 starts at 152. All five sit on the same y and are 36 high.
        EXPECT_EQ(font.digitRect(i).x, 100 + 26 * i);
        EXPECT_EQ(font.digitRect(i).y, 50);
        EXPECT_EQ(font.digitRect(i).h, 36);
    }
    // The last argument is the step between digits: 41, then 41+22=63, and so on. The second and
    // third arguments become the y and the width.
    font.setLayout(41, 39, 20, 20, 22);
    const int expectedX[5] = {41, 63, 85, 107, 129};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(font.digitRect(i).x, expectedX[i]);
        EXPECT_EQ(font.digitRect(i).y, 39);
        EXPECT_EQ(font.digitRect(i).w, 20);
    }
}

TEST_F(DigitFontTest, DrawsFiveDigitsWithLeadingZerosCappedAndFloored) {
    struct Case {
        int value;
        int digits[5];
    };
    // Each number is shown as exactly five digits, padded with leading zeros. Anything above
    // 99999, such as 123456, shows as 99999, and a negative number shows as 00000.
    const Case cases[] = {{0, {0, 0, 0, 0, 0}},       {42, {0, 0, 0, 4, 2}},
                          {90817, {9, 0, 8, 1, 7}},   {99999, {9, 9, 9, 9, 9}},
                          {123456, {9, 9, 9, 9, 9}},  {-7, {0, 0, 0, 0, 0}}};
    for (bool menuStyle : {false, true}) {
        DigitFont font(screen, 30, 60, menuStyle);
        for (const Case& c : cases) {
            // The screen is filled with a plain colour before each draw, so drawnAt can only match
            // the digits of this number.
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 10, 20, 30));
            font.drawNumber(c.value);
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(drawnAt(screen, font.digitImage(c.digits[i]), 30 + 26 * i, 60))
                    << "value " << c.value << " position " << i << " menu " << menuStyle;
        }
    }
}

}  // namespace
