// DarkBird and Boss1: movement, hits, scoring once, and their deaths.
#include <gtest/gtest.h>

#include <memory>

#include "bosses/Boss1.h"
#include "shots/Bullet.h"
#include "enemies/DarkBird.h"
#include "engine/Graphics.h"
#include "engine/VirtualSeam.h"
#include "EnemyFixture.h"
#include "EnemyProbe.h"
#include "TestSupport.h"

namespace {

// Adds a sprite set holding only DarkBird's section, built fresh for each test, so every bird here
// draws from that one section.
class StageOneEnemies : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        sprites = std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkBird::files});
    }

    std::unique_ptr<SpriteSet> sprites;
};

// Across 160 birds started above the field, heading 2 counts as the straight dive; every other
// bird must head 1 from x 289 up and 0 below it, with 120 to 159 move frames. The 20 to 140 bounds
// only check that the dive is drawn sometimes and not every time.
TEST_F(StageOneEnemies, BirdHeadsForTheMiddleUnlessItDrewTheStraightDive) {
    int straight = 0;
    for (int i = 0; i < 40; ++i) {
        for (int x : {138, 288, 289, 440}) {
            DarkBird bird(screen, *sprites, {x, -44}, 0);
            if (bird.getHeading() == 2) {
                ++straight;
                continue;
            }
            EXPECT_EQ(bird.getHeading(), x >= 289 ? 1 : 0) << x;
            EXPECT_GE(bird.getMoveFrames(), 120);
            EXPECT_LE(bird.getMoveFrames(), 159);
        }
    }
    EXPECT_GT(straight, 20);
    EXPECT_LT(straight, 140);
}

// Worked case: with 120 move frames the descent lasts 31 frames at 2 pixels, taking y from -44 to
// 18; y holds there until frame 120, then the dive moves it 3 down. It ends up dying outside the
// field without ever being shot.
TEST_F(StageOneEnemies, BirdDescendsHoversThenDivesAndLeavesWithoutPoints) {
    DarkBird bird(screen, *sprites, {300, -44}, 0);
    const int frames = bird.getMoveFrames();
    const int descent = frames / 4 + 1;
    for (int f = 0; f < descent; ++f) frame(bird);
    EXPECT_EQ(bird.getRect().y, -44 + 2 * descent);
    for (int f = descent; f < frames; ++f) frame(bird);
    EXPECT_EQ(bird.getRect().y, -44 + 2 * descent);
    frame(bird);
    EXPECT_EQ(bird.getRect().y, -44 + 2 * descent + 3);
    int guard = 0;
    while (frame(bird)) ASSERT_LT(++guard, 400);
    EXPECT_TRUE(bird.isDying());
    EXPECT_FALSE(inPlayfield(bird.getRect()));
}

// Each of the first 11 shots flashes the bird for exactly one frame; the 12th kills it, and from
// then on hitTest returns -1, so shots pass through.
TEST_F(StageOneEnemies, TwelveShotsDestroyABirdAndLaterShotsPassThrough) {
    DarkBird bird(screen, *sprites, {300, 100}, 0);
    for (int i = 0; i < 11; ++i) {
        shotAt(bird.getRect(), 1);
        ASSERT_EQ(bird.hitTest(shots), 0);
        EXPECT_EQ(bird.getDisplayState(), RegularEnemy::Flash);
        frame(bird);
        EXPECT_EQ(bird.getDisplayState(), RegularEnemy::Normal);
    }
    shotAt(bird.getRect(), 1);
    EXPECT_EQ(bird.hitTest(shots), 0);
    EXPECT_TRUE(bird.isDying());
    EXPECT_EQ(bird.hitTest(shots), -1);
}

// With shots overlapping it in slots 2 and 3, hitTest reports the lower slot, and only that shot's
// one point is taken: 12 becomes 11.
TEST_F(StageOneEnemies, TheFirstShotInSlotOrderHits) {
    DarkBird bird(screen, *sprites, {300, 100}, 0);
    shotAt(bird.getRect(), 1, ShotColour::WeaponA, 2);
    shotAt(bird.getRect(), 1, ShotColour::WeaponA, 3);
    EXPECT_EQ(bird.hitTest(shots), 2);
    EXPECT_EQ(bird.getHitPoints(), 11);
}

// The loop counts only the frames that return true: explosion steps on frames 1, 3, and so on up
// to 31, then 35 more, and the 36th after the explosion returns false.
TEST_F(StageOneEnemies, DestroyedBirdIsRemoved36FramesAfterItsExplosion) {
    DarkBird bird(screen, *sprites, {300, -30}, 0);
    shotAt(bird.getRect(), 12);
    bird.hitTest(shots);
    // 16 steps of 20 ms at 13 ms a frame: a step every second frame, the first at once.
    int frames = 0;
    while (frame(bird)) ASSERT_LT(++frames, 500);
    EXPECT_EQ(frames, 2 * 15 + 1 + 35);
}

// Builds a fresh Boss1 at 299, -55 for each test, on top of the bird fixture's setup.
class BossOneTest : public StageOneEnemies {
protected:
    void SetUp() override {
        StageOneEnemies::SetUp();
        boss = std::make_unique<Boss1>(screen, Position{299, -55}, 0);
    }
    // Runs frames until the boss is at `phase`, frame 0.
    void runTo(int phase) {
        // A failed ASSERT here only leaves this helper, so the test carries on after a timeout.
        int guard = 0;
        while (!(boss->getPhase() == phase && boss->getPhaseFrame() == 0)) {
            frame(*boss);
            ASSERT_LT(++guard, 5000);
        }
    }
    std::unique_ptr<Boss1> boss;
};

// Before it engages, a 3-damage shot is still used up (hitTest returns 0), but hit points stay at
// 500. Once engaged at phase 6, it stands 120 pixels below its start.
TEST_F(BossOneTest, AbsorbsShotsUntilEngaged) {
    for (int f = 0; f < 300; ++f) frame(*boss);
    shotAt(boss->getRect(), 3);
    EXPECT_EQ(boss->hitTest(shots), 0);
    EXPECT_EQ(boss->getHitPoints(), 500);
    EXPECT_EQ(boss->getLifeLevel(), 6);
    runTo(6);
    EXPECT_TRUE(boss->isEngaged());
    EXPECT_EQ(boss->getRect().x, 299);
    EXPECT_EQ(boss->getRect().y, -55 + 120);
}

TEST_F(BossOneTest, PhaseSixFiresEveryTwentyFramesUpTo300) {
    runTo(6);
    std::vector<int> fired;
    for (int f = 0; f < 350; ++f) {
        auto before = occupied(*boss);
        // The phase frame is read before the step, so each volley is logged under the frame that
        // fired it: 0, 20 and so on up to 300, which is 16 volleys of 7 bullets, and none from 301
        // to 349.
        int phaseFrame = boss->getPhaseFrame();
        frame(*boss);
        int added = static_cast<int>(newBullets(*boss, before).size());
        if (added) {
            EXPECT_EQ(added, 7);
            fired.push_back(phaseFrame);
        }
    }
    std::vector<int> expected;
    for (int f = 0; f <= 300; f += 20) expected.push_back(f);
    EXPECT_EQ(fired, expected);
}

// One frame moves it off the start of phase 6, so reaching phase 6 again means the whole loop has
// run once and come back to the same spot.
TEST_F(BossOneTest, TheFightLoopIsAClosedPath) {
    runTo(6);
    SDL_Rect start = boss->getRect();
    frame(*boss);
    runTo(6);
    EXPECT_EQ(boss->getRect().x, start.x);
    EXPECT_EQ(boss->getRect().y, start.y);
}

TEST_F(BossOneTest, SweepsThreeTimesBeforeMovingOn) {
    runTo(6);
    std::vector<int> phases;
    int guard = 0;
    while (boss->getPhase() != 13) {
        int phase = boss->getPhase();
        if (phases.empty() || phases.back() != phase) phases.push_back(phase);
        frame(*boss);
        ASSERT_LT(++guard, 3000);
    }
    EXPECT_EQ(phases, (std::vector<int>{6, 10, 9, 12, 9, 12, 9, 12, 11}));
}

TEST(BossLifeLevel, CountsTheThresholdsStillExceeded) {
    struct Case {
        int hitPoints, max, level;
    };
    // Each pair of cases straddles a boundary, such as 418 and 417 of 500, or 2001 and 2000 of
    // 3000; zero or negative hit points give level 0.
    const Case cases[] = {{500, 500, 6}, {418, 500, 6}, {417, 500, 5}, {84, 500, 1}, {1, 500, 1},
                          {0, 500, 0},   {-7, 500, 0},  {2001, 3000, 5}, {2000, 3000, 4}, {1001, 2000, 4}, {1000, 2000, 3}};
    for (const Case& c : cases) EXPECT_EQ(Boss::lifeLevelFor(c.hitPoints, c.max), c.level) << c.hitPoints;
}

TEST_F(BossOneTest, DiesStillScoresOnceAndLeaves36FramesAfterItsExplosion) {
    runTo(6);
    // 499 damage leaves 1 hit point at level 1, so the next single shot kills it.
    shotAt(boss->getRect(), 499);
    boss->hitTest(shots);
    EXPECT_EQ(boss->getDisplayState(), Boss::Flash);
    EXPECT_EQ(boss->getLifeLevel(), 1);
    frame(*boss);
    shotAt(boss->getRect(), 1);
    EXPECT_EQ(boss->hitTest(shots), 0);
    EXPECT_TRUE(boss->isDying());
    EXPECT_EQ(boss->hitTest(shots), -1);
    SDL_Rect at = boss->getRect();
    // 27 steps of 60 ms at 13 ms a frame: a step every fifth frame, the first at once.
    int frames = 0;
    while (frame(*boss)) ASSERT_LT(++frames, 1000);
    EXPECT_TRUE(boss->isDefeated());
    EXPECT_EQ(boss->getRect().x, at.x);
    // Explosion steps fall on frames 1, 6, and so on up to 131, followed by 35 waiting frames that
    // return true; x stays where it was hit.
    EXPECT_EQ(frames, 1 + 5 * 26 + 35);
}

TEST_F(BossOneTest, FullSlotsDropTheVolley) {
    runTo(6);
    // With the boss's bullet slots filled, the frame at phase frame 0 that would fire adds no
    // bullets, yet its phase frame still advances to 1.
    fillSlotsLeaving(*boss, 0, screen, dot);
    auto before = occupied(*boss);
    frame(*boss);
    EXPECT_TRUE(newBullets(*boss, before).empty());
    EXPECT_EQ(boss->getPhaseFrame(), 1);
}

}  // namespace
