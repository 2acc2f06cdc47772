// The hero's steering, volleys, grazes, hits and life cycle.
#include <gtest/gtest.h>

#include <memory>

#include "shots/Bullet.h"
#include "engine/GamePad.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include "TestSupport.h"

namespace {

// The ship as every stage starts it, with `lives`.
Hero::Setup shipWith(int lives) {
    // The tests' numbers come from this rect: the ship is 28 by 41 at (306, 420), so its centre is
    // near (320, 440), where hitOnce aims.
    return {.start = makeRect(306, 420, 28, 41),
            .lives = lives,
            .shotCapacity = 60,
            .explosionPeriodMs = 20,
            .explosionSteps = 16,
            .explosionFrameW = 64,
            .explosionFrameH = 64};
}

// Fixture with a 3-life hero on the test screen, a scripted key array and pad flags feeding it,
// and a virtual clock moved 13 ms per frame.
class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        hero = std::make_unique<Hero>(screen, shipWith(3));
        // An 8x8 32-bit surface used as both images of every test bullet.
        dot = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    }
    void TearDown() override {
        SDL_FreeSurface(dot);
    }

    // One stage frame for the hero, 13 ms apart.
    // The scripted keys through the bindings, and the pad flags.
    HeldInput held() {
        // Reads the scripted keys, then sets bit n of input.pad for each nonzero pad[n].
        HeldInput input = readLiveInput(nullptr);
        for (int flag = 0; flag < padFlagCount; ++flag)
            if (pad[flag]) input.pad |= 1 << flag;
        return input;
    }
    void frame() {
        // Fire comes before move, so a volley uses the pose left by the previous frame's steering.
        hero->fire(held());
        hero->move(held());
        hero->update();
        seam.advance(13);
    }
    int shotsInFlight() {
        int count = 0;
        // Counts taken slots over the whole capacity, 60 as set by shipWith.
        for (int i = 0; i < hero->getShots().capacity(); ++i) count += !hero->getShots().isFree(i);
        return count;
    }
    // A still enemy bullet centred at (x, y).
    void placeEnemyBullet(int x, int y) {
        // Offsetting by 4 centres the 8x8 rect on (x, y); slot 0 is the only slot the tests use.
        enemyBullets.place(0, Bullet(screen, dot, dot, makeRect(x - 4, y - 4, 8, 8), Bullet::Legs{}));
    }
    void hitOnce() {
        placeEnemyBullet(320, 440);
        hero->checkBullets(enemyBullets);
        // Removed at once so the same bullet cannot hit again on the next frame.
        enemyBullets.remove(0);
    }

    ScratchDir dir;
    VirtualSeam seam{1000};
    SDL_Surface* screen = nullptr;
    SDL_Surface* dot = nullptr;
    std::unique_ptr<Hero> hero;
    // Declared after seam, so the seam exists when its key array is taken.
    Uint8* keys = seam.keyState();
    Uint8 pad[padFlagCount] = {};
    BulletPool enemyBullets{4};
};

struct MoveCase {
    const char* name;
    std::vector<SDLKey> held;
    int frames;
    int x, y, pose, lean;
};
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class HeroMoves : public HeroTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(HeroMoves, StopsAtTheBoundsAndLeans) {
    for (SDLKey key : GetParam().held) keys[key] = 1;
    // Each frame moves the ship 3 px: 7 frames right give 306 + 21 = 327, and 7 frames down give
    // 441, where it stops. The lean counter runs one behind the frame count and tops out at 6.
    for (int i = 0; i < GetParam().frames; ++i) frame();
    EXPECT_EQ(hero->getRect().x, GetParam().x);
    EXPECT_EQ(hero->getRect().y, GetParam().y);
    EXPECT_EQ(hero->getPose(), GetParam().pose);
    EXPECT_EQ(hero->getLeanCounter(), GetParam().lean);
}

// Firing B while moving up slows the step to 2 px, so 10 frames take y from 420 to 400. Holding
// left and right together leaves x at 306 with the Right pose and no lean.
INSTANTIATE_TEST_SUITE_P(
    Keys, HeroMoves,
    ::testing::Values(MoveCase{"LeftEdgeThenStand", {SDLK_LEFT}, 100, 138, 420, Hero::Stand, 6},
                      MoveCase{"RightEdge", {SDLK_RIGHT}, 100, 477, 420, Hero::Stand, 6},
                      MoveCase{"TopEdge", {SDLK_UP}, 200, 306, 0, Hero::Stand, 0},
                      MoveCase{"BottomEdgeOneStepBeyond", {SDLK_DOWN}, 10, 306, 441, Hero::Stand, 0},
                      MoveCase{"LeanBuildsToSix", {SDLK_RIGHT}, 7, 327, 420, Hero::Right, 6},
                      MoveCase{"LeanStillBuilding", {SDLK_RIGHT}, 3, 315, 420, Hero::Right, 2},
                      MoveCase{"LeftAndRightShowRightUnleaned", {SDLK_LEFT, SDLK_RIGHT}, 10, 306, 420, Hero::Right, 0},
                      MoveCase{"FiringSlowsToTwo", {SDLK_UP, SDLK_f}, 10, 306, 400, Hero::Up, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, PadFlagsSteerLikeTheKeys) {
    pad[PadLeft] = 1;
    frame();
    // One frame of pad-left moves 3 px, as the left key does.
    EXPECT_EQ(hero->getRect().x, 303);
    EXPECT_EQ(hero->getPose(), Hero::Left);
}

struct VolleyCase {
    const char* name;
    SDLKey key;
    SDLKey steer;  // SDLK_UNKNOWN: standing
    std::vector<int> shotX;
    ShotColour colour;
};
void PrintTo(const VolleyCase& c, std::ostream* out) { *out << c.name; }

class HeroVolleys : public HeroTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(HeroVolleys, PlaceEachShotFromTheShipAndPose) {
    // A first frame of steering sets the pose the next volley reads.
    if (GetParam().steer != SDLK_UNKNOWN) {
        keys[GetParam().steer] = 1;
        hero->move(held());
    }
    keys[GetParam().key] = 1;
    // shipX is read after the steering move, so the shifted offsets (+6 right, -4 left from
    // standing A's 12, 12, 10) come from the pose, not from the move.
    int shipX = hero->getRect().x;
    hero->fire(held());
    std::vector<int> xs;
    for (int i = 0; i < hero->getShots().capacity(); ++i) {
        const Bullet* shot = hero->getShots().at(i);
        if (!shot) continue;
        xs.push_back(shot->getRect().x - shipX);
        // Every shot starts at y 418, 2 px above the ship's top.
        EXPECT_EQ(shot->getRect().y, 418);
        EXPECT_EQ(shot->getColour(), GetParam().colour);
        EXPECT_EQ(shot->getDamage(), 1);
    }
    EXPECT_EQ(xs, GetParam().shotX);
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, HeroVolleys,
    ::testing::Values(VolleyCase{"AStanding", SDLK_g, SDLK_UNKNOWN, {12, 12, 10}, ShotColour::WeaponA},
                      VolleyCase{"BStanding", SDLK_f, SDLK_UNKNOWN, {7, 11, 15, 19}, ShotColour::WeaponB},
                      VolleyCase{"CStanding", SDLK_d, SDLK_UNKNOWN, {10, 10, 10}, ShotColour::WeaponC},
                      VolleyCase{"AMovingRight", SDLK_g, SDLK_RIGHT, {18, 18, 16}, ShotColour::WeaponA},
                      VolleyCase{"AMovingLeft", SDLK_g, SDLK_LEFT, {8, 8, 6}, ShotColour::WeaponA}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, TwoFireKeysFireTheFirstWeaponOnly) {
    keys[SDLK_g] = keys[SDLK_f] = 1;
    hero->fire(held());
    // Three shots in WeaponA colour show that g's volley won over f's four-shot B volley.
    EXPECT_EQ(shotsInFlight(), 3);
    EXPECT_EQ(hero->getShots().at(0)->getColour(), ShotColour::WeaponA);
}

TEST_F(HeroTest, OneVolleyEachTimeMoreThan100msHavePassed) {
    keys[SDLK_g] = 1;
    std::vector<int> volleyFrames;
    int before = 0;
    for (int f = 0; f < 30; ++f) {
        frame();
        int now = shotsInFlight();
        // A new volley shows up as a rise in the count of taken slots.
        if (now > before) volleyFrames.push_back(f);
        before = now;
    }
    // 13 ms frames: 104 ms is the first gap over 100.
    EXPECT_EQ(volleyFrames, (std::vector<int>{0, 8, 16, 24}));
}

TEST_F(HeroTest, FullSlotsCutTheVolleySilentlyAndTryAgainNextFrame) {
    keys[SDLK_f] = 1;
    // Fill 58 of 60 slots with far-off shots that stay in play.
    for (int i = 0; i < 58; ++i)
        hero->getShots().place(i, Bullet(screen, dot, dot, makeRect(300, 10, 3, 3), Bullet::Legs::alike({0, 0, 1})));
    hero->fire(held());
    // B's volley has four shots, but only the 2 free slots are filled.
    EXPECT_EQ(shotsInFlight(), 60);
    hero->removeShot(0);
    hero->removeShot(1);
    seam.advance(13);
    hero->fire(held());  // 13 ms later: no complete volley yet, so it tries again
    EXPECT_EQ(shotsInFlight(), 60);
}

TEST_F(HeroTest, GrazePowersTheNextTwentyFramesOfVolleys) {
    hero->holdInvulnerable();  // a graze while recovering still counts
    // The bullet's centre is 19 px right of the ship's centre, one inside the 20 px reach.
    placeEnemyBullet(320 + 4 + 1 + 14, 440);  // inside reach 4 + 1 + 15 across
    hero->checkBullets(enemyBullets);
    EXPECT_EQ(hero->getPowerFrames(), 20);
    EXPECT_EQ(hero->getState(), Hero::Recovering);
    keys[SDLK_g] = 1;
    hero->fire(held());
    // The third shot of A's volley carries damage 3 while power lasts, against 1 without it.
    EXPECT_EQ(hero->getShots().at(2)->getDamage(), 3);
    for (int f = 0; f < 20; ++f) hero->update();
    EXPECT_EQ(hero->getPowerFrames(), 0);
}

TEST_F(HeroTest, TwoHitsInOneFrameCostOneLife) {
    hitOnce();
    // A second hit in the same frame, by contact with a ship-sized rect lying on the ship.
    hero->checkContact(makeRect(306, 420, 28, 41), 10, 10);
    EXPECT_EQ(hero->getState(), Hero::Exploding);
    for (int f = 0; f < 200 && hero->getState() == Hero::Exploding; ++f) frame();
    // Lives drop by only one, 3 to 2, and the ship restarts at y 480.
    EXPECT_EQ(hero->getLives(), 2);
    EXPECT_EQ(hero->getState(), Hero::Reentering);
    EXPECT_EQ(hero->getRect().y, 480);
}

TEST_F(HeroTest, ReentersThenRecoversThenIsNormalAgain) {
    hitOnce();
    int frames = 0;
    while (hero->getState() == Hero::Exploding) frame();
    while (hero->getState() == Hero::Reentering) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 36);  // 35 frames rising from 480 to 410, then the turn
    EXPECT_EQ(hero->getRect().y, 410);
    frames = 0;
    while (hero->getState() == Hero::Recovering) {
        frame();
        ++frames;
    }
    // Recovering lasts 100 frames of 13 ms.
    EXPECT_EQ(frames, 100);
}

TEST_F(HeroTest, HoldInvulnerableDuringAnExplosionSavesTheLife) {
    hitOnce();
    frame();
    // Called after one exploding frame, so the explosion is already under way.
    hero->holdInvulnerable();
    for (int f = 0; f < 400; ++f) frame();
    EXPECT_EQ(hero->getLives(), 3);
    EXPECT_EQ(hero->getState(), Hero::Normal);
}

TEST_F(HeroTest, LastLifeEndsInertWithoutGoingNegative) {
    hero = std::make_unique<Hero>(screen, shipWith(1));
    hitOnce();
    // 300 frames is more than the 200 within which an explosion ended in the two-hits test, so a
    // state still Exploding shows that the last life ends the hero there.
    for (int f = 0; f < 300; ++f) frame();
    EXPECT_EQ(hero->getLives(), 0);
    EXPECT_EQ(hero->getState(), Hero::Exploding);
    EXPECT_EQ(hero->getRect().y, 420);  // no re-entry
}

}  // namespace
