// Boss2 and Boss3: when they can be hurt, the half-health switches of their
// volleys, their firing schedules, short slots and silence, and the aimed ring.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "shots/Bullet.h"
#include "engine/Graphics.h"
#include "engine/VirtualSeam.h"
#include "BossFixture.h"
#include "EnemyProbe.h"
#include "TestSupport.h"

namespace {

class BossFight : public BossFixture {
protected:
    // One frame, then every slot freed so schedules count without slot
    // pressure: where the bullets it added stood, in slot order.
    std::vector<SDL_Rect> firedThenCleared() {
        std::vector<SDL_Rect> rects;
        for (Bullet* bullet : fired()) rects.push_back(bullet->getRect());
        clearBullets();
        return rects;
    }
};

// As stage 2 places it: centred, just above the field.
class BossTwoTest : public BossFight {
protected:
    void start() { boss = std::make_unique<Boss2>(screen, Position{123, -193}, 0); }
};

// As stage 3 places it: in the middle of the field.
class BossThreeTest : public BossFight {
protected:
    void start() { boss = std::make_unique<Boss3>(screen, Position{284, 210}, 0); }
};

TEST_F(BossTwoTest, ShotsHurtItOnlyWhileItIsOpen) {
    start();
    std::vector<std::pair<int, int>> hurt;  // phase, phase frame
    int guard = 0;
    // From its arrival through a whole fight loop, up to the next phase 7.
    while (hurt.empty() || boss->getPhase() != 7) {
        if (boss->getPhase() == 6 && boss->getPhaseFrame() == 0) {
            EXPECT_TRUE(boss->isEngaged());
            EXPECT_EQ(boss->getRect().x, 123);
            EXPECT_EQ(boss->getRect().y, -193 + 220);
        }
        int before = boss->getHitPoints();
        ASSERT_EQ(shoot(1), 0) << "every shot that touches it is used up";
        if (boss->getHitPoints() != before) hurt.push_back({boss->getPhase(), boss->getPhaseFrame()});
        frame();
        ASSERT_LT(++guard, 3000);
    }
    // Open from the update of phase 8's frame 60 until phase 9's end.
    ASSERT_EQ(hurt.size(), 70u + 301u);
    EXPECT_EQ(hurt.front(), std::make_pair(8, 61));
    EXPECT_EQ(hurt.back(), std::make_pair(9, 300));
    EXPECT_EQ(boss->getHitPoints(), 1000 - 371);
    EXPECT_EQ(boss->getColour(), ShotColour::None);
}

TEST_F(BossTwoTest, OpensAndClosesThroughItsImagesThenResumesTheBodyCycle) {
    start();
    runTo(8);
    std::vector<int> shown = {boss->getImageIndex()};
    while (boss->getPhase() != 6 || boss->getPhaseFrame() < 7) {
        frame();
        if (boss->getImageIndex() != shown.back()) shown.push_back(boss->getImageIndex());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9,  // opening
                                       8, 7, 6, 3, 2, 1, 0,     // closing
                                       1, 2}));                 // body cycle, phase 6 frames 0 and 6
}

// The half-health rule: modes switch at 500, the spiral only below it.
TEST_F(BossTwoTest, HalfHitPointsSwitchVolleysAtFiveHundredAndSpiralsBelow) {
    struct Case {
        int hitPoints;
        int phase6Size, phase6FirstDy;  // mode 0 curtain: 8, dy 3; mode 3 fan: 7, dy 5
        int phase9Every, phase9FirstDy;  // mode 2 crossing: 10, dy 2; mode 4 curtain: 20, dy 3
        int angleStep, radiusStep;
    };
    const Case cases[] = {
        {501, 8, 3, 10, 2, 1, 2},
        {500, 7, 5, 20, 3, 1, 2},
        {499, 7, 5, 20, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        start();
        runTo(6);
        woundTo(c.hitPoints);
        const int spawnY = boss->getRect().y + 75;

        std::vector<int> volleyFrames;
        while (boss->getPhase() == 6) {
            int at = boss->getPhaseFrame();
            auto added = firedThenCleared();
            if (added.empty()) continue;
            volleyFrames.push_back(at);
            EXPECT_EQ(static_cast<int>(added.size()), c.phase6Size) << at;
            EXPECT_EQ(added[0].y - spawnY, c.phase6FirstDy) << at;
        }
        EXPECT_EQ(volleyFrames.size(), 12u);  // frames 0, 25, ..., 275

        // The first spiral: eight bullets orbiting the spawn corner.
        const int centreX = boss->getRect().x + 190;
        auto spiral = fired();
        ASSERT_EQ(spiral.size(), 8u);
        Bullet* first = spiral[0];
        for (int f = 0; f < 10; ++f) frame();
        EXPECT_EQ(first->getAngle(), 11 * c.angleStep);
        double distance = std::hypot(first->getRect().x - centreX, first->getRect().y - spawnY);
        EXPECT_NEAR(distance, 10 * c.radiusStep, 1.5);

        runTo(9);
        clearBullets();
        volleyFrames.clear();
        while (boss->getPhase() == 9) {
            int at = boss->getPhaseFrame();
            auto added = firedThenCleared();
            if (added.empty()) continue;
            volleyFrames.push_back(at);
            EXPECT_EQ(added.size(), 8u) << at;
            EXPECT_EQ(added[0].y - spawnY, c.phase9FirstDy) << at;
        }
        ASSERT_FALSE(volleyFrames.empty());
        EXPECT_EQ(volleyFrames[1] - volleyFrames[0], c.phase9Every);
        EXPECT_EQ(static_cast<int>(volleyFrames.size()), 300 / c.phase9Every);
    }
}

TEST_F(BossTwoTest, PhaseSevenFiresFiftySevenSpiralsOfEight) {
    start();
    runTo(7);
    std::vector<int> volleyFrames;
    while (boss->getPhase() == 7) {
        int at = boss->getPhaseFrame();
        auto added = fired();
        if (added.empty()) continue;
        volleyFrames.push_back(at);
        EXPECT_EQ(added.size(), 8u) << at;
    }
    ASSERT_EQ(volleyFrames.size(), 57u);
    EXPECT_EQ(volleyFrames.front(), 0);
    EXPECT_EQ(volleyFrames.back(), 448);
}

TEST_F(BossTwoTest, ASpiralShortOfSlotsIsCutAndSilent) {
    struct Case {
        int freeSlots;
        size_t placed;
        bool sound;
    };
    const Case cases[] = {{8, 8, true}, {5, 5, false}, {0, 0, false}};
    openAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeSlots);
        start();
        runTo(7);
        clearBullets();
        fillSlotsLeaving(c.freeSlots);
        std::vector<Bullet*> added;
        EXPECT_EQ(frameSounds(added), c.sound);
        EXPECT_EQ(added.size(), c.placed);
    }
}

TEST_F(BossThreeTest, AbsorbsShotsForItsFiftyFrameEntry) {
    start();
    for (int f = 0; f < 50; ++f) frame();
    EXPECT_EQ(shoot(1), 0);
    EXPECT_EQ(boss->getHitPoints(), 3000);
    frame();
    EXPECT_EQ(shoot(1), 0);
    EXPECT_EQ(boss->getHitPoints(), 2999);
}

// Ring bullets stay on their points in the frame they are fired; crosses take one step.
TEST_F(BossThreeTest, AtHalfHitPointsACrossBurstComesBeforeEveryRing) {
    const int ring[12][2] = {{286, 357}, {228, 330}, {191, 276}, {186, 213}, {215, 156}, {269, 120},
                             {333, 114}, {391, 142}, {428, 195}, {432, 260}, {405, 318}, {351, 354}};
    const int cross[4][2] = {{310 + 2, 227 + 2}, {310 - 2, 227 + 2}, {310 + 2, 227 - 2}, {310 - 2, 227 - 2}};
    struct Case {
        int hitPoints;
        int perFrame[4];  // new bullets at phase frames 0, 10, 20, 30
    };
    const Case cases[] = {{1501, {12, 0, 12, 0}}, {1500, {4 + 12, 4, 4 + 12, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        start();
        runTo(6);
        woundTo(c.hitPoints);
        for (int f = 0; f < 40; ++f) {
            auto added = firedThenCleared();
            if (f % 10) {
                EXPECT_TRUE(added.empty()) << f;
                continue;
            }
            ASSERT_EQ(static_cast<int>(added.size()), c.perFrame[f / 10]) << f;
            size_t crosses = added.size() % 12;
            for (size_t i = 0; i < added.size(); ++i) {
                const int* at = i < crosses ? cross[i] : ring[i - crosses];
                EXPECT_EQ(added[i].x, at[0]) << f << " bullet " << i;
                EXPECT_EQ(added[i].y, at[1]) << f << " bullet " << i;
            }
        }
    }
}

TEST_F(BossThreeTest, InPhaseEightRingsStopAfterFrame780WhileCrossesGoOn) {
    start();
    runTo(6);
    woundTo(1500);
    runTo(8);
    std::vector<int> ringFrames, crossFrames;
    while (boss->getPhase() == 8) {
        int at = boss->getPhaseFrame();
        auto added = firedThenCleared();
        if (added.size() >= 4) crossFrames.push_back(at);
        if (added.size() == 16) ringFrames.push_back(at);
    }
    std::vector<int> rings, crosses;
    for (int f = 0; f <= 780; f += 20) rings.push_back(f);
    for (int f = 0; f < 900; f += 10) crosses.push_back(f);
    EXPECT_EQ(ringFrames, rings);
    EXPECT_EQ(crossFrames, crosses);
}

// The stage hands the hero's last position each frame; the green ring takes
// the one handed before the frame it is fired in.
TEST_F(BossThreeTest, TheAimedRingHeadsForTheLatestHeroPosition) {
    struct Case {
        int heroX, heroY;
    };
    const Case cases[] = {{300, 240}, {600, 0}, {0, 470}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        start();
        runTo(8);
        // Frames 0 to 19 see an older position (swapped); the ring of frame 20 must not.
        for (int f = 0; f < 20; ++f) {
            boss->setHeroPosition(c.heroY, c.heroX);
            frame();
        }
        boss->setHeroPosition(c.heroX, c.heroY);
        auto added = fired();
        ASSERT_EQ(added.size(), 12u);
        for (Bullet* bullet : added) {
            SDL_Rect at = bullet->getRect();
            EXPECT_EQ(bullet->getVx(), at.x < c.heroX ? 3 : -3) << at.x << "," << at.y;
            EXPECT_EQ(bullet->getVy(), at.y < c.heroY ? 3 : -3) << at.x << "," << at.y;
        }
    }
}

TEST_F(BossThreeTest, RingsShortOfSlotsAreCutAndSilentAndCrossesAreAlwaysSilent) {
    struct Case {
        const char* name;
        int hitPoints, phaseFrame, freeSlots;
        size_t placed;
        bool sound;
    };
    const Case cases[] = {
        {"a ring", 1501, 0, 300, 12, true},
        {"a ring short of slots", 1501, 0, 7, 7, false},
        {"a cross alone", 1500, 10, 300, 4, false},
        {"a cross, then a full ring", 1500, 0, 300, 16, true},
        {"a cross takes its slots first", 1500, 0, 10, 10, false},
    };
    openAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        runTo(6);
        woundTo(c.hitPoints);
        runTo(6, c.phaseFrame);
        clearBullets();
        fillSlotsLeaving(c.freeSlots);
        std::vector<Bullet*> added;
        EXPECT_EQ(frameSounds(added), c.sound);
        EXPECT_EQ(added.size(), c.placed);
    }
}

}  // namespace
