// Bullet movement, the in-play tests and the collision rule.
#include <gtest/gtest.h>

#include <memory>

#include "shots/Bullet.h"
#include "shots/BulletPool.h"
#include "engine/Graphics.h"
#include "TestSupport.h"

namespace {

// Each test gets the test screen and one 8 x 8, 32-bit surface that serves as both images a bullet
// takes; `path` builds a bullet steered by four legs and `scripted` one driven by its BulletKind.
class BulletTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        // ASSERT in SetUp stops the test before any bullet is built on a null screen.
        ASSERT_NE(screen, nullptr);
        image = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    }
    void TearDown() override { SDL_FreeSurface(image); }

    // In these tests each Leg reads as {dx, dy, frames}: {1, 0, 2} moves x by 1 on each of two
    // frames.
    std::unique_ptr<Bullet> path(SDL_Rect at, Bullet::Leg a, Bullet::Leg b, Bullet::Leg c, Bullet::Leg d) {
        return std::make_unique<Bullet>(screen, image, image, at, Bullet::Legs{a, b, c, d});
    }
    std::unique_ptr<Bullet> scripted(SDL_Rect at, BulletKind kind) {
        return std::make_unique<Bullet>(screen, image, image, at, kind);
    }

    SDL_Surface* screen = nullptr;
    SDL_Surface* image = nullptr;
};

// Trace: leg 0 {1, 0, 2} takes x to 301 then 302; leg 1 {0, 1, 3} takes y to 101, 102, 103; leg 2
// {-1, 0, 1} brings x back to 301; leg 3 {0, 2, 1} has a count of 1 yet moves y by 2 on each of
// the last three frames, and getLeg stays at 3, the zero-based index of the fourth leg.
TEST_F(BulletTest, PathLegsRunTheirFramesAndTheFourthLastsForEver) {
    auto bullet = path(makeRect(300, 100, 8, 8), {1, 0, 2}, {0, 1, 3}, {-1, 0, 1}, {0, 2, 1});
    const int expectedX[] = {301, 302, 302, 302, 302, 301, 301, 301, 301};
    const int expectedY[] = {100, 100, 101, 102, 103, 103, 105, 107, 109};
    for (int frame = 0; frame < 9; ++frame) {
        ASSERT_TRUE(bullet->step());
        EXPECT_EQ(bullet->getRect().x, expectedX[frame]) << frame;
        EXPECT_EQ(bullet->getRect().y, expectedY[frame]) << frame;
    }
    EXPECT_EQ(bullet->getLeg(), 3);
}

TEST_F(BulletTest, ALegMadeWithZeroFramesNeverEnds) {
    // The first leg has dx, dy and frames all zero, so the bullet never reaches the later legs
    // that would move it 50 down a frame, and y stays 100 through 500 steps.
    auto bullet = path(makeRect(300, 100, 8, 8), {0, 0, 0}, {0, 50, 1}, {0, 50, 1}, {0, 50, 1});
    for (int frame = 0; frame < 500; ++frame) ASSERT_TRUE(bullet->step());
    EXPECT_EQ(bullet->getLeg(), 0);
    EXPECT_EQ(bullet->getRect().y, 100);
}

// The table pins each edge for an 8 x 8 rect: x 130 is in and 129 out (right edge 138 against
// 137), x 502 in and 503 out, y 480 in and 481 out, y -8 in and -9 out (bottom edge 0 against -1).
TEST(InPlayfield, EdgesOfTheBand) {
    struct Case {
        int x, y, w, h;
        bool inside;
    };
    const Case cases[] = {
        {130, 100, 8, 8, true},    // x + w = 138 > 137
        {129, 100, 8, 8, false},   // x + w = 137
        {502, 100, 8, 8, true},   {503, 100, 8, 8, false},
        {300, 480, 8, 8, true},   {300, 481, 8, 8, false},
        {300, -8, 8, 8, true},    {300, -9, 8, 8, false},
    };
    for (const Case& c : cases) EXPECT_EQ(inPlayfield(makeRect(c.x, c.y, c.w, c.h)), c.inside) << c.x << "," << c.y;
}

// Each case sits on or one pixel inside the reach along one axis with the other axis centred, so
// touching needs the gap strictly under the reach on both axes: 28 touches across where 29 does
// not, 27 down where 28 does not.
TEST(CollisionRule, CentresCloserThanHalfSizePlusMarginsStrictly) {
    // A 3 x 17 shot against margin 28 x 20: reach 1 + 28 = 29 across, 8 + 20 = 28 down.
    const SDL_Rect enemy = makeRect(200, 200, 62, 45);  // centre (231, 222)
    struct Case {
        int shotCentreX, shotCentreY;
        bool touches;
    };
    const Case cases[] = {{231 + 28, 222, true}, {231 + 29, 222, false}, {231 - 28, 222, true},
                          {231 - 29, 222, false}, {231, 222 + 27, true},  {231, 222 + 28, false}};
    for (const Case& c : cases) {
        // The rect is offset by the shot's integer half sizes (3 / 2 = 1, 17 / 2 = 8) so its
        // centre lands exactly on the case's point.
        SDL_Rect shot = makeRect(c.shotCentreX - 1, c.shotCentreY - 8, 3, 17);
        EXPECT_EQ(bulletTouches(shot, enemy, 28, 20), c.touches) << c.shotCentreX << "," << c.shotCentreY;
    }
}

// Across the cases each component takes the sign of the offset to the target and is never zero: a
// target straight below still gives vx 1, a nearly level one far right gives (3, 1), and a
// 45-degree aim gives 1 on both axes; aiming also sets the timer to 50.
TEST_F(BulletTest, AimAtRoundsAwayFromZeroAndClamps) {
    struct Case {
        int fromX, fromY, targetX, targetY, vx, vy;
    };
    const Case cases[] = {
        {200, 100, 200, 400, 1, 3},    // straight below: d = 0 counts as 1
        {200, 100, 500, 101, 3, 1},    // far right, level
        {200, 100, 100, 200, -1, 1},   // 45 degrees down-left
        {200, 100, 150, 50, -1, -1},
        {200, 100, 230, 400, 1, 3},    // 30 / 300 rounds up to 1
    };
    for (const Case& c : cases) {
        auto bullet = scripted(makeRect(c.fromX, c.fromY, 8, 8), BulletKind::Aimed);
        bullet->aimAt(c.targetX, c.targetY);
        EXPECT_EQ(bullet->getVx(), c.vx) << c.targetX << "," << c.targetY;
        EXPECT_EQ(bullet->getVy(), c.vy) << c.targetX << "," << c.targetY;
        EXPECT_EQ(bullet->getTimer(), 50);
    }
}

// The bullet stays at y 100 for 51 steps after aimAt sets the timer to 50; the 52nd step applies
// the (1, 3) aimed at a target straight below, landing at (301, 103).
TEST_F(BulletTest, AimedBulletWaitsFiftyOneFramesThenFlies) {
    auto bullet = scripted(makeRect(300, 100, 8, 8), BulletKind::Aimed);
    bullet->aimAt(300, 400);
    for (int frame = 0; frame < 51; ++frame) {
        ASSERT_TRUE(bullet->step());
        ASSERT_EQ(bullet->getRect().y, 100) << frame;
    }
    bullet->step();
    EXPECT_EQ(bullet->getRect().x, 301);
    EXPECT_EQ(bullet->getRect().y, 103);
}

// Without aimAt the kind keeps 99 as timer and both velocity components: 100 steps in place, then
// one move of 99 takes x from 420 to 519, past the 502 edge of the in-play table, so step returns
// false.
TEST_F(BulletTest, UnaimedKindFourWaitsOneHundredFramesThenLeaves) {
    // It keeps the constructor's 99 as timer and both steps.
    auto bullet = scripted(makeRect(420, 100, 8, 8), BulletKind::Aimed);
    for (int frame = 0; frame < 100; ++frame) ASSERT_TRUE(bullet->step()) << frame;
    EXPECT_EQ(bullet->getRect().x, 420);
    EXPECT_FALSE(bullet->step());
    EXPECT_EQ(bullet->getRect().x, 519);
}

// With the target on its own column and row the delayed diagonal waits 181 steps and then moves
// (-3, -3); a target up and right gives (+3, -3) instead, as the timers test shows.
TEST_F(BulletTest, DelayedDiagonalOnTheTargetsColumnFliesLeftAndUp) {
    auto bullet = scripted(makeRect(300, 200, 8, 8), BulletKind::DelayedDiagonal);
    bullet->setTarget(300, 200);
    for (int frame = 0; frame < 181; ++frame) bullet->step();
    EXPECT_EQ(bullet->getRect().x, 300);
    bullet->step();
    EXPECT_EQ(bullet->getRect().x, 297);
    EXPECT_EQ(bullet->getRect().y, 197);
}

// Starting at 350 with step 5 the angle runs 355, 360 and then 5 rather than 0 or 365, so it is
// kept within 1 to 360; a zero start with zero step becomes 360 on the first step.
TEST_F(BulletTest, SpiralAnglesStayWithinOneTo360) {
    auto bullet = scripted(makeRect(0, 0, 8, 8), BulletKind::Spiral);
    bullet->setOrbit(320, 240, 10, 350, 5, 0);
    const int expected[] = {355, 360, 5, 10};
    for (int angle : expected) {
        bullet->step();
        EXPECT_EQ(bullet->getAngle(), angle);
    }
    auto exact = scripted(makeRect(0, 0, 8, 8), BulletKind::Spiral);
    exact->setOrbit(320, 240, 10, 0, 0, 0);
    exact->step();
    EXPECT_EQ(exact->getAngle(), 360);  // 0 is never kept
}

// Here y grows with the sine, so a rising angle turns clockwise on screen, and each coordinate is
// truncated after the centre is added: 312.93 gives 312, where truncating the offset first would
// give 313.
TEST_F(BulletTest, PolarPositionTruncatesTowardZero) {
    auto bullet = scripted(makeRect(0, 0, 8, 8), BulletKind::Ray);
    bullet->setOrbit(320, 240, 10, 135, 0, 2);
    bullet->step();  // from radius 10 before it grows
    EXPECT_EQ(bullet->getRect().x, 312);  // -7.07 + 320 = 312.9
    EXPECT_EQ(bullet->getRect().y, 247);  // 7.07 + 240 = 247.07
    bullet->step();
    EXPECT_EQ(bullet->getRect().x, 311);  // radius 12: 320 - 8.48
}

// A polar bullet at x 700 stays in play, while a path bullet that never moves from x 600 leaves
// play on its first step.
TEST_F(BulletTest, WideFieldForPolarKindsNarrowForTheRest) {
    auto polar = scripted(makeRect(0, 0, 8, 8), BulletKind::Ray);
    polar->setOrbit(700, 240, 0, 90, 0, 0);
    EXPECT_TRUE(polar->step());  // x 700 is fine for a polar bullet
    auto falling = path(makeRect(600, 240, 8, 8), {0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5});
    EXPECT_FALSE(falling->step());
}

// The first step of every kind from (300, 200), orbiting (320, 240) at radius 10
// from 90 degrees where the kind is polar (angle step 10, radius step 2). The
// rounded PI makes cos 90 a hair below zero, so x truncates to 319.
TEST_F(BulletTest, FirstStepOfEveryKind) {
    struct Case {
        BulletKind kind;
        int x, y;
        int angle;
    };
    const Case cases[] = {
        {BulletKind::Zigzag, 302, 201, 90},  // zigzag: 2 across, 1 down
        {BulletKind::DriftLeft, 300, 200, 90},  // drifting falls wait 40 frames
        {BulletKind::DriftRight, 300, 200, 90},
        {BulletKind::DelayedDiagonal, 300, 200, 90},  // delayed diagonal waits 180 frames
        {BulletKind::Aimed, 300, 200, 90},  // unaimed: waits with its 99s
        {BulletKind::Spiral, 319, 250, 100},  // spiral turns
        {BulletKind::Ray, 319, 250, 90},  // rays keep their angle
        {BulletKind::RayThenFall, 319, 250, 90},
        {BulletKind::SecondRay, 319, 250, 90},
        {BulletKind::BreathingSpiral, 319, 250, 100},
        {BulletKind::OutAndBack, 319, 250, 90},
    };
    for (const Case& c : cases) {
        auto bullet = scripted(makeRect(300, 200, 8, 8), c.kind);
        bullet->setTarget(400, 100);
        bullet->setOrbit(320, 240, 10, 90, 10, 2);
        // Every kind reports still in play after one step from this start, whether it moved or
        // waited.
        EXPECT_TRUE(bullet->step()) << static_cast<int>(c.kind);
        EXPECT_EQ(bullet->getRect().x, c.x) << "kind " << static_cast<int>(c.kind);
        EXPECT_EQ(bullet->getRect().y, c.y) << "kind " << static_cast<int>(c.kind);
        EXPECT_EQ(bullet->getAngle(), c.angle) << "kind " << static_cast<int>(c.kind);
    }
}

// Each block steps a waiting kind through its wait and checks the first move: the diagonal heads
// (+3, -3) toward a target up and right, the drift falls 2 after 40 still frames, and the
// ray-then-fall drops 2 a step after 91.
TEST_F(BulletTest, WaitingKindsSetOffWhenTheirTimersRunOut) {
    auto diagonal = scripted(makeRect(300, 200, 8, 8), BulletKind::DelayedDiagonal);
    diagonal->setTarget(400, 100);
    for (int frame = 0; frame < 181; ++frame) diagonal->step();
    diagonal->step();
    EXPECT_EQ(diagonal->getRect().x, 303);
    EXPECT_EQ(diagonal->getRect().y, 197);

    auto drift = scripted(makeRect(300, 200, 8, 8), BulletKind::DriftLeft);
    for (int frame = 0; frame < 40; ++frame) drift->step();
    EXPECT_EQ(drift->getRect().y, 200);
    drift->step();
    EXPECT_EQ(drift->getRect().y, 202);

    auto rayThenFall = scripted(makeRect(300, 200, 8, 8), BulletKind::RayThenFall);
    rayThenFall->setOrbit(320, 240, 10, 90, 0, 2);
    for (int frame = 0; frame < 91; ++frame) rayThenFall->step();
    int y = rayThenFall->getRect().y;
    rayThenFall->step();
    EXPECT_EQ(rayThenFall->getRect().y, y + 2);

    // With the orbit centre at y 240 and angle 90 each y is 240 plus the radius, so the list shows
    // the radius rising 2 a step to 20 on the sixth step, then shrinking past its start to 8 by
    // the twelfth.
    auto outAndBack = scripted(makeRect(300, 200, 8, 8), BulletKind::OutAndBack);
    outAndBack->setOrbit(320, 240, 10, 90, 10, 2);
    std::vector<int> ys;
    for (int frame = 0; frame < 12; ++frame) {
        outAndBack->step();
        ys.push_back(outAndBack->getRect().y);
    }
    // Out for five frames (radius 10, 12, ... 18), then back in.
    EXPECT_EQ(ys, (std::vector<int>{250, 252, 254, 256, 258, 260, 258, 256, 254, 252, 250, 248}));
}

// A shooter's slots: volleys take free slots in index order, a bullet that
// leaves play frees its slot in the same step, and a full pool has no free slot.
TEST_F(BulletTest, PoolSlotsFillInOrderAndFreeWhenABulletLeavesPlay) {
    // An empty pool has nothing in flight, and stepAll reports false for it.
    BulletPool pool(4);
    EXPECT_FALSE(pool.anyInFlight());
    EXPECT_FALSE(pool.stepAll());
    // Both bullets are copied out of temporaries; `staying` never moves, and `leaving` starts at y
    // 476 and moves 5 down a step, so its first step puts y at 481, past the 480 in-play limit.
    const Bullet staying = *path(makeRect(300, 100, 8, 8), {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1});
    const Bullet leaving = *path(makeRect(300, 476, 8, 8), {0, 5, 1}, {0, 5, 1}, {0, 5, 1}, {0, 5, 1});
    pool.place(0, staying);
    pool.place(2, leaving);
    struct Case {
        int from, free;
    };
    // freeSlot(from) gives the first empty slot at or after `from`: with 0 and 2 taken, 0 and 1
    // give 1 while 2 and 3 give 3.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 3}, Case{3, 3}})
        EXPECT_EQ(pool.freeSlot(c.from), c.free) << c.from;

    // stepAll reports true here, with slot 0 still holding a bullet after the step.
    EXPECT_TRUE(pool.stepAll());  // the bullet in slot 2 falls below the field
    EXPECT_NE(pool.at(0), nullptr);
    EXPECT_EQ(pool.at(2), nullptr);
    EXPECT_EQ(pool.freeSlot(1), 1);
    EXPECT_EQ(pool.at(0)->getRect().y, 100);

    // Filling slots 1 to 3 with copies leaves none free, so freeSlot() gives -1; with no start
    // argument the search begins at slot 0, which is why it finds 3 after remove(3) and 0 after
    // clear.
    for (int slot = 1; slot < 4; ++slot) pool.place(slot, staying);
    EXPECT_EQ(pool.freeSlot(), -1);
    pool.remove(3);
    EXPECT_EQ(pool.freeSlot(), 3);
    pool.clear();
    EXPECT_FALSE(pool.anyInFlight());
    EXPECT_EQ(pool.freeSlot(), 0);
}

}  // namespace
