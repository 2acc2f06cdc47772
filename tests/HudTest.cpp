// The status overlay and the stage report draw what they are given, by their rules.
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/DigitFont.h"
#include "engine/Graphics.h"
#include "hud/Hud.h"
#include "hud/StageReport.h"
#include "TestSupport.h"

namespace {

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        lifeIcon = loadImageKeyed("./Images/Heros/Life.png", 255, 0, 255);
        cheat = loadImage("./Images/Divers/Cheat.png");
        segment = loadImageKeyed("./Images/Divers/LifeBoss.png", 255, 0, 255);
        frame = loadImageKeyed("./Images/Contour/Contour2.png", 255, 255, 0);
        bossFrame = loadImageKeyed("./Images/Contour/Contour21.png", 255, 255, 0);
    }
    void clear() { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3)); }
    int iconsShown() {
        int count = 0;
        for (int i = 0; i < 24; ++i) count += drawnAt(screen, lifeIcon, 10 + 20 * (i % 6), 55 + 25 * (i / 6));
        return count;
    }
    int segmentsShown() {
        int count = 0;
        for (int i = 0; i < 6; ++i) count += drawnAt(screen, segment, 512 + 20 * i, 80);
        return count;
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
    OwnedSurface lifeIcon, cheat, segment, frame, bossFrame;
};

TEST_F(OverlayTest, LivesIconsCheatMarkerAndBossSegments) {
    Hud hud(screen);
    struct Case {
        int lives, bossLevel;
        int icons;
        bool cheatShown;
        int segments;
    };
    const Case cases[] = {{0, 0, 0, false, 0},  {3, 6, 3, false, 6},  {24, 2, 24, false, 2},
                          {25, 7, 0, true, 6},  {99999, 0, 0, true, 0}, {-4, 1, 0, false, 1}};
    for (const Case& c : cases) {
        clear();
        hud.draw(c.lives, c.bossLevel, 0, false);
        EXPECT_EQ(iconsShown(), c.icons) << "lives " << c.lives;
        EXPECT_EQ(drawnAt(screen, cheat, 7, 8), c.cheatShown) << "lives " << c.lives;
        EXPECT_EQ(segmentsShown(), c.segments) << "level " << c.bossLevel;
    }
}

// The lower part of both side panels, where the overlay draws nothing of its own.
SDL_Surface* lowerPanels(SDL_Surface* frame) {
    SDL_Surface* part = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 300, 32, frame->format->Rmask,
                                             frame->format->Gmask, frame->format->Bmask, 0);
    Uint32 key = SDL_MapRGB(part->format, 255, 255, 0);
    SDL_FillRect(part, nullptr, key);
    SDL_Rect lower = {0, 180, 640, 300};
    SDL_BlitSurface(frame, &lower, part, nullptr);
    SDL_SetColorKey(part, SDL_SRCCOLORKEY, key);
    return part;
}

TEST_F(OverlayTest, BossPhaseSwapsTheFrame) {
    Hud hud(screen);
    SDL_Surface* normalPart = lowerPanels(frame);
    SDL_Surface* bossPart = lowerPanels(bossFrame);
    ASSERT_FALSE(drawnAt(bossPart, normalPart, 0, 0)) << "the two frames look the same";
    hud.draw(3, 0, 0, true);
    EXPECT_TRUE(drawnAt(screen, bossPart, 0, 180));
    hud.draw(3, 0, 0, false);
    EXPECT_TRUE(drawnAt(screen, normalPart, 0, 180));
    SDL_FreeSurface(normalPart);
    SDL_FreeSurface(bossPart);
}

TEST_F(OverlayTest, ReportTallyDrawsLivesKillsAndScore) {
    StageReport report(screen);
    DigitFont digits(screen, 0, 0, false);
    struct Case {
        int lives, kills, score;
        bool livesShown;
        int livesDigits[2], killsDigits[3], scoreDigits[5];
    };
    const Case cases[] = {
        {7, 5, 1234, true, {0, 7}, {0, 0, 5}, {0, 1, 2, 3, 4}},
        {49, 123, 99999, true, {4, 9}, {1, 2, 3}, {9, 9, 9, 9, 9}},
        {50, 44, 150000, false, {0, 0}, {0, 4, 4}, {9, 9, 9, 9, 9}},
        {-1, 1500, 7, true, {0, 0}, {9, 9, 9}, {0, 0, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        clear();
        report.tally(c.lives, c.kills, c.score);
        if (c.livesShown) {
            EXPECT_TRUE(drawnAt(screen, digits.digitImage(c.livesDigits[0]), 359, 25)) << c.lives;
            EXPECT_TRUE(drawnAt(screen, digits.digitImage(c.livesDigits[1]), 385, 25)) << c.lives;
        } else {
            for (int d = 0; d < 10; ++d) EXPECT_FALSE(drawnAt(screen, digits.digitImage(d), 385, 25)) << c.lives;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(drawnAt(screen, digits.digitImage(c.killsDigits[i]), 359 + 26 * i, 60)) << c.kills;
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(drawnAt(screen, digits.digitImage(c.scoreDigits[i]), 359 + 26 * i, 97)) << c.score;
    }
}

TEST_F(OverlayTest, ReportShowsOnlyItsFivePanels) {
    StageReport report(screen);
    const OwnedSurface finished = loadImageKeyed("./Images/Fond/ImageBilan.png", 255, 255, 0);
    for (int image : {0, 6, -1}) {
        clear();
        report.show(image);
        EXPECT_FALSE(drawnAt(screen, finished, 138, 0)) << image;
    }
    report.show(1);
    EXPECT_TRUE(drawnAt(screen, finished, 138, 0));
}

}  // namespace
