// Boss4 and Boss5: the build-up and the four display states, the turns their
// fights take with their hit points, and their volleys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bosses/Boss4.h"
#include "bosses/Boss5.h"
#include "shots/Bullet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/VirtualSeam.h"
#include "BossFixture.h"
#include "TestSupport.h"

namespace {

// Where stages 4 and 5 place their bosses.
std::unique_ptr<Boss> makeBoss4(SDL_Surface* screen) {
    // Boss4 is placed at (196, 20) and Boss5 at (163, 1); later expected positions are worked from
    // these numbers.
    return std::make_unique<Boss4>(screen, Position{196, 20}, 0);
}
std::unique_ptr<Boss> makeBoss5(SDL_Surface* screen) {
    return std::make_unique<Boss5>(screen, Position{163, 1}, 0);
}

using BossFourFive = BossFixture;

TEST_F(BossFourFive, BuildsUpUntouchableFromImageOneThenEngages) {
    struct Case {
        const char* name;
        std::unique_ptr<Boss> (*make)(SDL_Surface*);
        int framesPerImage, lastImage, buildUpFrames;
        const char* firstShown;
        Uint8 key[3];
    };
    // `buildUpFrames` must agree with the sequence: Boss4 shows images 1 to 8 for 10 frames each,
    // with one frame more on 8, so 8 × 10 + 1 = 81. Boss5 shows 18 × 5 + 1 = 91.
    const Case cases[] = {
        {"Boss4", makeBoss4, 10, 8, 81, "./Images/Boss4/Boss4_30.png", {0, 255, 0}},
        {"Boss5", makeBoss5, 5, 18, 91, "./Images/Boss5/Boss5_Anim2.png", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boss = c.make(screen);
        const SDL_Rect start = boss->getRect();
        clearScreen();
        std::vector<int> shown;
        while (!boss->isEngaged()) {
            // While building up, the boss returns -1, so the shot is not used up and no hit points
            // are lost.
            ASSERT_EQ(shoot(1), -1);  // flies on through
            frame();
            // Only frames drawn in the Normal state are counted as build-up images.
            if (boss->getDisplayState() == FourStates::Normal) shown.push_back(boss->getImageIndex());
            // The screen is checked just once, right after the first Normal frame, when image 1
            // has been drawn on a cleared screen.
            if (shown.size() == 1) {
                EXPECT_TRUE(shows(c.firstShown, c.key[0], c.key[1], c.key[2]));
            }
            ASSERT_LT(shown.size(), 200u);
        }
        std::vector<int> expected;
        for (int image = 1; image <= c.lastImage; ++image)
            expected.insert(expected.end(), c.framesPerImage + (image == c.lastImage), image);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(static_cast<int>(shown.size()), c.buildUpFrames);
        EXPECT_EQ(boss->getDisplayState(), FourStates::Transformed);
        EXPECT_EQ(boss->getImageIndex(), 0);
        EXPECT_EQ(boss->getPhase(), 3);
        EXPECT_EQ(boss->getRect().x, start.x);
        EXPECT_EQ(boss->getRect().y, start.y);
        EXPECT_EQ(boss->getHitPoints(), 2000);
        EXPECT_EQ(shoot(1), 0);
        EXPECT_EQ(boss->getHitPoints(), 1999);
        EXPECT_EQ(boss->getDisplayState(), FourStates::Flash);
    }
}

TEST_F(BossFourFive, Boss4FlashesBackToItsBodyAndTheKillingHitIsDying) {
    boss = makeBoss4(screen);
    runTo(3);  // body image 0, standing still
    // Reaching 1 from 2000 takes one hit of 1999 damage, which must land.
    hurtTo(1);
    EXPECT_EQ(boss->getDisplayState(), FourStates::Flash);
    EXPECT_FALSE(boss->isDying());
    EXPECT_EQ(boss->getLifeLevel(), 1);
    const Uint8 green[3] = {0, 255, 0};
    clearScreen();
    // The first frame after a hit draws the flash picture and returns the state to Transformed.
    // The next frame draws the body again.
    frame();
    EXPECT_TRUE(shows("./Images/Boss4/Boss4_Flash.png", green[0], green[1], green[2]));
    EXPECT_FALSE(shows("./Images/Boss4/Boss4.png", green[0], green[1], green[2]));
    EXPECT_EQ(boss->getDisplayState(), FourStates::Transformed);
    clearScreen();
    frame();
    EXPECT_TRUE(shows("./Images/Boss4/Boss4.png", green[0], green[1], green[2]));
    EXPECT_FALSE(shows("./Images/Boss4/Boss4_Flash.png", green[0], green[1], green[2]));
    EXPECT_EQ(boss->getDisplayState(), FourStates::Transformed);

    EXPECT_EQ(shoot(1), 0);
    EXPECT_EQ(boss->getDisplayState(), FourStates::Dying);
    EXPECT_TRUE(boss->isDying());
    // A dying boss ignores shots.
    EXPECT_EQ(boss->hitTest(shots), -1);
    // 16 steps of 60 ms at 13 ms a frame: a step every fifth frame, the first at once.
    int frames = 0;
    while (frame()) ASSERT_LT(++frames, 1000);
    EXPECT_TRUE(boss->isDefeated());
    EXPECT_EQ(frames, 1 + 5 * 15 + 35);
}

TEST_F(BossFourFive, Boss4PhaseSevenGoesOnToEightOnlyAtOrBelow1000) {
    struct Case {
        int hitPoints, volleySize, fireEvery, next;
    };
    // At 1001 the boss keeps six-shot volleys every 20 frames and goes back to phase 4. At 1000 it
    // fires seven shots every 10 frames and goes on to 8.
    const Case cases[] = {{1001, 6, 20, 4}, {1000, 7, 10, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        boss = makeBoss4(screen);
        runTo(7);
        const int startX = boss->getRect().x;
        hurtTo(c.hitPoints);
        std::vector<int> fireFrames, expected;
        while (boss->getPhase() == 7) {
            int phaseFrame = boss->getPhaseFrame();
            // `fired` advances one frame, which is what moves this loop on.
            size_t added = fired().size();
            if (added) {
                EXPECT_EQ(added, static_cast<size_t>(c.volleySize)) << phaseFrame;
                fireFrames.push_back(phaseFrame);
            }
        }
        // Phase 7 runs 300 frames: firing every 20 frames gives volleys at 0, 20, …, 280 (15
        // volleys), and firing every 10 gives 30.
        for (int f = 0; f < 300; f += c.fireEvery) expected.push_back(f);
        EXPECT_EQ(fireFrames, expected);
        EXPECT_EQ(boss->getPhase(), c.next);
        EXPECT_EQ(boss->getRect().x, startX);  // the sway ends where it began
    }
}

TEST_F(BossFourFive, Boss5PhaseSixTurnsToEightByTheHitPointsAtItsEnd) {
    struct Case {
        int hitPoints, next;
    };
    // 1335 leads back to phase 4 and 1334 leads to 8: the threshold lies between them.
    const Case cases[] = {{1335, 4}, {1334, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        boss = makeBoss5(screen);
        runTo(6);
        // The full 300 frames of phase 6 run before the hit, so the choice is made on the hit
        // points held at the phase's end, on the frame that follows.
        for (int f = 0; f < 300; ++f) frame();
        hurtTo(c.hitPoints);
        frame();
        EXPECT_EQ(boss->getPhase(), c.next);
        EXPECT_EQ(boss->getImageIndex(), 0);
    }
}

TEST_F(BossFourFive, Boss5PhaseEightHoldsFireFor51FramesThenSpiralsRedFirst) {
    boss = makeBoss5(screen);
    runTo(6);
    hurtTo(1334);
    runTo(8);
    std::vector<std::pair<int, int>> volleys;
    std::vector<int> anglesAt100;
    // Frame 100 is included, which is the first frame with both spirals.
    while (boss->getPhaseFrame() <= 100) {
        int phaseFrame = boss->getPhaseFrame();
        std::vector<Bullet*> added = fired();
        if (!added.empty()) volleys.push_back({phaseFrame, static_cast<int>(added.size())});
        if (phaseFrame == 100)
            for (Bullet* bullet : added) anglesAt100.push_back(bullet->getAngle());
    }
    // Fire is held until phase frame 60. The 8-shot volleys at 60, 70, 75, 80 and 90 are
    // irregular, and at 100 the two spirals fire together as 16 shots.
    EXPECT_EQ(volleys, (std::vector<std::pair<int, int>>{{60, 8}, {70, 8}, {75, 8}, {80, 8}, {90, 8}, {100, 16}}));
    // One step in: the red spiral turns -2 degrees a frame (0 wraps to 360), the blue one +1.
    EXPECT_EQ(anglesAt100,
              (std::vector<int>{360, 43, 88, 133, 178, 223, 268, 313, 1, 46, 91, 136, 181, 226, 271, 316}));
}

TEST_F(BossFourFive, Boss5GunVolleysLeaveTheEightGunsInOrderOnFourDrawsEach) {
    struct Case {
        int phase, firstLegDy;
    };
    const Case cases[] = {{4, 4}, {6, 1}};
    const int guns[8][2] = {{37, 94}, {263, 94}, {46, 146}, {251, 146}, {14, 224}, {281, 224}, {16, 311}, {282, 311}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        boss = makeBoss5(screen);
        runTo(c.phase);
        // Replays the draws the volley will make: r1, r2, r3, r4 per bullet; the first leg's dx is 2 - r4.
        seedRandom(7);
        int firstLegDx[8];
        for (int& dx : firstLegDx) {
            for (int r = 0; r < 3; ++r) randomBelow(3);
            dx = 2 - randomBelow(5);
        }
        seedRandom(7);
        std::vector<Bullet*> added = fired();
        // Puts the generator back on seed 1 once the replayed volley has fired.
        seedRandom(1);
        ASSERT_EQ(added.size(), 8u);
        for (int k = 0; k < 8; ++k) {
            // For example, for gun 0 with a fourth draw of 0, dx is 2, so x = 163 + 37 + 2 = 202.
            // Its y is 1 + 94 + 4 in phase 4, or 1 + 94 + 1 in phase 6.
            EXPECT_EQ(added[k]->getRect().x, 163 + guns[k][0] + firstLegDx[k]) << k;
            EXPECT_EQ(added[k]->getRect().y, 1 + guns[k][1] + c.firstLegDy) << k;
        }
    }
}

}  // namespace
