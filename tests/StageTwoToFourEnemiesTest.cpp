// The regular enemies of stages 2 to 4: their colour rules, paths, volleys
// and how long a destroyed shooter stays for its bullets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shots/Bullet.h"
#include "enemies/DarkCityPlane.h"
#include "enemies/DarkDiable.h"
#include "enemies/DarkLibel.h"
#include "enemies/DarkPlane.h"
#include "enemies/DarkRobot.h"
#include "enemies/DarkVoltaPlane.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/VirtualSeam.h"
#include "EnemyFixture.h"
#include "EnemyProbe.h"
#include "TestSupport.h"

namespace {

using enum Kind;

using StageTwoToFourEnemies = EnemyFixture;

TEST_F(StageTwoToFourEnemies, EachTypeTakesDamageByItsColourRule) {
    struct Case {
        Kind type;
        ShotColour shotColour;
        int shotDamage, taken;
    };
    // Weapons A, B, C fire with damage 1 (powered 3, 2, 4).
    using enum ShotColour;
    const Case cases[] = {
        {Diable, WeaponC, 1, 1},     {Diable, WeaponC, 4, 4},     {Diable, WeaponA, 3, 0},    {Diable, WeaponB, 2, 0},
        {Volta, WeaponA, 3, 1},      {Volta, WeaponB, 1, 1},      {Volta, WeaponC, 4, 1},
        {Libel, WeaponA, 1, 5},      {Libel, WeaponA, 3, 7},      {Libel, WeaponB, 2, 1},     {Libel, WeaponC, 4, 1},
        {Plane, WeaponA, 1, 17},     {Plane, WeaponA, 3, 19},     {Plane, WeaponB, 2, 2},     {Plane, WeaponC, 4, 4},
        {CityPlane, WeaponC, 1, 17}, {CityPlane, WeaponC, 4, 20}, {CityPlane, WeaponA, 3, 3}, {CityPlane, WeaponB, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << kindName(c.type) << " shot colour " << static_cast<int>(c.shotColour)
                                          << " damage " << c.shotDamage);
        auto enemy = make(c.type);
        const int before = enemy->getHitPoints();
        shotAt(enemy->getRect(), c.shotDamage, c.shotColour);
        EXPECT_EQ(enemy->hitTest(shots), 0);  // used up on contact, whether it hurt or not
        EXPECT_EQ(before - enemy->getHitPoints(), c.taken);
        EXPECT_EQ(enemy->getDisplayState(), c.taken ? RegularEnemy::Flash : RegularEnemy::Normal);
        EXPECT_EQ(enemy->wasLastHitHarmless(), c.taken == 0) << "what the deflection spark is shown for";
    }
}

TEST_F(StageTwoToFourEnemies, DiableHeadsAwayFromTheEdgeItStartsOn) {
    struct Case {
        int x, heading;
    };
    const Case cases[] = {{97, 1}, {137, 1}, {138, 0}, {502, 0}};
    for (const Case& c : cases) EXPECT_EQ(make(Diable, c.x, 100)->getHeading(), c.heading) << c.x;
}

TEST_F(StageTwoToFourEnemies, DiableCrossesHoversFiringEveryFifthFrameAndRushesOut) {
    for (int x : {97, 502}) {
        SCOPED_TRACE(x);
        auto diable = make(Diable, x, 100);
        const int side = x == 97 ? 1 : -1;
        const int moveFrames = diable->getMoveFrames();
        const int entry = moveFrames / 2 + 1;
        for (int f = 0; f < entry; ++f) frame(*diable);
        EXPECT_EQ(diable->getRect().x, x + 2 * side * entry);
        EXPECT_FALSE(anyBullet(*diable));

        // A volley takes the free slots it finds; the 30 slots run out while
        // earlier volleys still fall, and then it is cut short or dropped.
        int placed = 0;
        while (diable->getMoveFrame() < moveFrames) {
            auto before = occupied(*diable);
            const int free = static_cast<int>(std::count(before.begin(), before.end(), false));
            frame(*diable);
            const int moveFrame = diable->getMoveFrame();
            const int added = static_cast<int>(newBullets(*diable, before).size());
            EXPECT_EQ(added, moveFrame % 5 == 0 ? std::min(3, free) : 0) << moveFrame;
            placed += added;
        }
        EXPECT_GE(placed, 3);
        EXPECT_EQ(diable->getRect().x, x + 2 * side * entry);

        frame(*diable);
        EXPECT_EQ(diable->getRect().x, x + 2 * side * entry + 4 * side);
        // It rushes out; whether it is removed then depends on its bullets
        // (see the removal test), so only where it went is checked here.
        int guard = 0;
        while (inPlayfield(diable->getRect())) {
            frame(*diable);
            ASSERT_LT(++guard, 1000);
        }
        SDL_Rect out = diable->getRect();
        EXPECT_TRUE(side > 0 ? out.x > 502 : out.x + out.w <= 137) << out.x;
    }
}

TEST_F(StageTwoToFourEnemies, VoltaPlaneNeeds700HitsWhateverTheWeapon) {
    struct Case {
        ShotColour colour;
        int damage;
    };
    using enum ShotColour;
    const Case cases[] = {{WeaponA, 1}, {WeaponA, 3}, {WeaponB, 2}, {WeaponC, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "colour " << static_cast<int>(c.colour) << " damage " << c.damage);
        auto volta = make(Volta);
        shotAt(volta->getRect(), c.damage, c.colour);
        for (int i = 0; i < 699; ++i) ASSERT_EQ(volta->hitTest(shots), 0);
        EXPECT_EQ(volta->getHitPoints(), 1);
        EXPECT_FALSE(volta->isDying());
        EXPECT_EQ(volta->hitTest(shots), 0);
        EXPECT_TRUE(volta->isDying());
        EXPECT_EQ(volta->hitTest(shots), -1);
    }
}

TEST_F(StageTwoToFourEnemies, VoltaPlaneComesDownHoversSinksAndClimbsOutInIts1501stFrame) {
    struct Span {
        int first, last, dy;
    };
    const Span spans[] = {{1, 71, 3}, {72, 1000, 0}, {1001, 1199, 1}, {1200, 1500, 0}, {1501, 1510, -3}};
    auto volta = make(Volta);
    int frameNumber = 0;
    for (const Span& span : spans) {
        while (frameNumber < span.last) {
            int y = volta->getRect().y;
            ASSERT_TRUE(frame(*volta));
            ++frameNumber;
            ASSERT_EQ(volta->getRect().y - y, span.dy) << "frame " << frameNumber;
        }
    }
    EXPECT_EQ(volta->getRect().y, -216 + 213 + 199 - 30);
    EXPECT_FALSE(volta->isDying());
}

// Each volley draws r, a, c, b, d in that order. Both guns' bullets fly as one
// for 40 frames; in their last leg the second falls one pixel a frame slower
// than the first and the third two slower.
TEST_F(StageTwoToFourEnemies, VoltaPlaneVolleyDrawsInOrderAndSplitsEachGunInThree) {
    struct Draws {
        int r, a, c, b, d;
    };
    auto drawsFor = [](unsigned seed) {
        seedRandom(seed);
        Draws draws;
        draws.r = randomBelow(30);
        draws.a = 4 - randomBelow(10);
        draws.c = 4 - randomBelow(10);
        draws.b = 5 - randomBelow(3);
        draws.d = 5 - randomBelow(3);
        return draws;
    };
    int tried = 0;
    for (unsigned seed = 1; tried < 3; ++seed) {
        Draws w = drawsFor(seed);
        // Seeds whose sideways steps keep every bullet in the field for 41 frames.
        if (std::abs(w.a) > 3 || std::abs(w.c) > 3) continue;
        ++tried;
        SCOPED_TRACE(seed);
        seedRandom(seed);
        auto volta = make(Volta);
        for (int f = 0; f < 75; ++f) frame(*volta);  // the first volley leaves in frame 75, at y = -3
        ASSERT_TRUE(anyBullet(*volta));
        struct Expected {
            int x, y, dx, dy;
        };
        const int top = -3 + w.r + 80;
        const Expected expected[] = {{298, top, w.a, w.b}, {298, top, w.a, w.b - 1}, {298, top, w.a, w.b - 2},
                                     {334, top, w.c, w.d}, {334, top, w.c, w.d - 1}, {334, top, w.c, w.d - 2}};
        // Stepped once already, in the frame that fired them.
        for (int i = 0; i < 6; ++i) {
            const Expected& e = expected[i];
            ASSERT_NE(volta->getBullets().at(i), nullptr) << i;
            SDL_Rect at = volta->getBullets().at(i)->getRect();
            EXPECT_EQ(at.x, e.x + (i < 3 ? w.a : w.c)) << i;
            EXPECT_EQ(at.y, e.y + (i < 3 ? w.b : w.d)) << i;
        }
        for (int f = 0; f < 39; ++f) frame(*volta);
        SDL_Rect before[6];
        for (int i = 0; i < 6; ++i) {
            // 40 steps of the first three legs, all on the gun's heading.
            before[i] = volta->getBullets().at(i)->getRect();
            EXPECT_EQ(before[i].x, expected[i].x + 40 * (i < 3 ? w.a : w.c)) << i;
            EXPECT_EQ(before[i].y, expected[i].y + 40 * (i < 3 ? w.b : w.d)) << i;
        }
        frame(*volta);
        for (int i = 0; i < 6; ++i) {
            SDL_Rect after = volta->getBullets().at(i)->getRect();
            EXPECT_EQ(after.x - before[i].x, expected[i].dx) << i;
            EXPECT_EQ(after.y - before[i].y, expected[i].dy) << i;
        }
    }
}

TEST_F(StageTwoToFourEnemies, PlaneLeavesByItsHeadingAndDivesWithoutFiring) {
    struct Case {
        int x, heading, dx, dy;
    };
    // w = 164: a plane is near the right edge once x + w reaches 451.
    const Case cases[] = {{239, 1, 4, 0}, {240, 2, 0, 6}, {286, 2, 0, 6}, {287, 0, -4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto plane = make(Plane, c.x, -106);
        EXPECT_EQ(plane->getHeading(), c.heading);
        int guard = 0;
        while (plane->getMoveFrame() < plane->getMoveFrames()) {
            frame(*plane);
            ASSERT_LT(++guard, 500);
        }
        EXPECT_TRUE(anyBullet(*plane));  // it fired while hovering
        std::vector<int> fired, expected;
        for (int f = 0; f < 30; ++f) {
            const int moveFrame = plane->getMoveFrame();
            const SDL_Rect at = plane->getRect();
            auto before = occupied(*plane);
            ASSERT_TRUE(frame(*plane));
            EXPECT_EQ(plane->getRect().x - at.x, c.dx);
            EXPECT_EQ(plane->getRect().y - at.y, c.dy);
            int added = static_cast<int>(newBullets(*plane, before).size());
            if (added) {
                EXPECT_EQ(added, 6);
                fired.push_back(moveFrame);
            }
            if (c.heading != 2 && moveFrame % 10 == 0) expected.push_back(moveFrame);
        }
        EXPECT_EQ(fired, expected);
    }
}

TEST_F(StageTwoToFourEnemies, CityPlaneShowsOnlyItsHeadingsImages) {
    struct Case {
        int x, heading, firstImage, dx;
    };
    const Case cases[] = {{103, 1, 2, 2}, {138, 1, 2, 2}, {139, 2, 0, 0}, {500, 2, 0, 0}, {501, 0, 4, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto plane = make(CityPlane, c.x, 300);
        EXPECT_EQ(plane->getHeading(), c.heading);
        std::vector<int> shown;
        for (int f = 0; f < 9; ++f) {
            frame(*plane);
            shown.push_back(plane->getImageIndex());
        }
        const int a = c.firstImage, b = c.firstImage + 1;
        EXPECT_EQ(shown, (std::vector<int>{a, a, a, b, b, b, a, a, a}));
        EXPECT_EQ(plane->getRect().x, c.x + 9 * c.dx);
        EXPECT_EQ(plane->getRect().y, 300 - 27);
    }
}

TEST_F(StageTwoToFourEnemies, CityPlaneMinesSinkStopThenHoldTheirThirdLegForEver) {
    // The constructor draws `moveFrames`, the first volley its sinking time e.
    seedRandom(11);
    randomBelow(160);
    const int e = randomBelow(30) + 10;
    seedRandom(11);
    auto plane = make(CityPlane, 300, 200);
    for (int f = 0; f < 10; ++f) frame(*plane);  // fires in its 10th frame, from y = 200 - 27
    const int drift[] = {0, 1, -1};
    SDL_Rect last[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(plane->getBullets().at(i), nullptr);
        last[i] = plane->getBullets().at(i)->getRect();
        EXPECT_EQ(last[i].x, 314);
        EXPECT_EQ(last[i].y, 173 + 34 + 1);
    }
    // Step n of the mine's life (the firing frame was step 1).
    for (int n = 2; n <= e + 30 + 150; ++n) {
        frame(*plane);
        for (int i = 0; i < 3; ++i) {
            Bullet* mine = plane->getBullets().at(i);
            ASSERT_NE(mine, nullptr) << "step " << n;
            SDL_Rect at = mine->getRect();
            const bool sinking = n <= e, resting = n > e && n <= e + 30;
            EXPECT_EQ(at.x - last[i].x, sinking || resting ? 0 : drift[i]) << "step " << n << " mine " << i;
            EXPECT_EQ(at.y - last[i].y, resting ? 0 : 1) << "step " << n << " mine " << i;
            if (n > e + 30) {
                EXPECT_EQ(mine->getLeg(), 2) << "step " << n;
            }
            last[i] = at;
        }
    }
    EXPECT_TRUE(plane->isDying());  // it flew off the top long ago, its mines still falling
}

TEST_F(StageTwoToFourEnemies, CityPlaneStopsFiringAfterItsMoveFramesButFliesOn) {
    // A seed whose `moveFrames` ends in 9, so the last volley falls on the
    // frame after it, and small enough that the plane is still in the field then.
    unsigned seed = 1;
    int moveFrames = 0;
    for (;; ++seed) {
        seedRandom(seed);
        moveFrames = randomBelow(160) + 80;
        if (moveFrames % 10 == 9 && moveFrames < 130) break;
    }
    seedRandom(seed);
    auto plane = make(CityPlane, 300, 406);
    ASSERT_EQ(plane->getMoveFrames(), moveFrames);
    std::vector<int> fired, expected;
    int guard = 0;
    while (!plane->isDying()) {
        const int y = plane->getRect().y;
        auto before = occupied(*plane);
        frame(*plane);
        if (!newBullets(*plane, before).empty()) fired.push_back(plane->getMoveFrame());
        if (!plane->isDying()) {
            EXPECT_EQ(plane->getRect().y, y - 3);
        }
        ASSERT_LT(++guard, 500);
    }
    for (int k = 10; k <= moveFrames + 1; k += 10) expected.push_back(k);
    EXPECT_EQ(fired, expected);
    EXPECT_GT(plane->getMoveFrame(), moveFrames + 10);
}

// A destroyed enemy goes once the 36 frames after its explosion have passed
// and no bullet of its own is in flight at the start of a frame.
// A destroyed enemy goes on exactly the 36th frame after its explosion when no
// bullet of its own is in flight then; one whose bullets are still flying at
// that moment stays in its slot, inert and unseen, even after they are gone.
TEST_F(StageTwoToFourEnemies, DestroyedShooterIsRemovedOnlyIfItsBulletsAreGoneOnTheThirtySixthFrame) {
    struct Case {
        const char* name;
        Kind type;
        bool volleyInFlight;
        ShotColour shotColour;
        int wait;  // frames from the hit to removal: explosion + 36
    };
    // Explosions step once more than their period has passed: every 2nd frame
    // for 20 ms, every 4th for 40 ms, the first step at once.
    using enum ShotColour;
    const Case cases[] = {
        {"devil before its first volley", Diable, false, WeaponC, 1 + 2 * 11 + 36},
        {"devil with a volley in flight", Diable, true, WeaponC, 1 + 2 * 11 + 36},
        {"city plane, bullets stepped last", CityPlane, true, WeaponC, 1 + 4 * 11 + 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto enemy = make(c.type);
        if (c.volleyInFlight) {
            int guard = 0;
            while (!anyBullet(*enemy)) {
                frame(*enemy);
                ASSERT_LT(++guard, 500);
            }
        }
        shotAt(enemy->getRect(), 1000, c.shotColour);
        ASSERT_EQ(enemy->hitTest(shots), 0);
        ASSERT_TRUE(enemy->isDying());
        int frames = 0;
        bool bulletsAtTheWait = false;
        bool stays = true;
        for (; frames < 1500 && stays; ++frames) {
            if (frames + 1 == c.wait) bulletsAtTheWait = anyBullet(*enemy);
            stays = frame(*enemy);
        }
        if (!c.volleyInFlight) {
            EXPECT_FALSE(stays);
            EXPECT_EQ(frames, c.wait);
        } else {
            ASSERT_TRUE(bulletsAtTheWait) << "the fixture should still have bullets flying at the wait";
            EXPECT_TRUE(stays) << "removed although its bullets were flying on its 36th frame";
            EXPECT_FALSE(anyBullet(*enemy)) << "its bullets should have flown off by now";
        }
    }
}

}  // namespace
