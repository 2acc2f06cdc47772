// Boss8 and Boss9: when they can be hurt and when they cue their stages, their
// firing schedules and volleys, Boss8's late pattern, Boss9's swinging base
// angle and paths, short slots and silence, and leaving the field.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "bosses/Boss8.h"
#include "bosses/Boss9.h"
#include "shots/Bullet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/VirtualSeam.h"
#include "BossFixture.h"
#include "EnemyProbe.h"
#include "TestSupport.h"

namespace {

// As stages 8 and 9 place their bosses, untouchable (`ShotColour::None`) until they say otherwise.
std::unique_ptr<Boss> makeBoss8(SDL_Surface* screen) {
    auto boss = std::make_unique<Boss8>(screen, Position{138, -389}, 0);
    boss->setColour(ShotColour::None);
    return boss;
}
std::unique_ptr<Boss> makeBoss9(SDL_Surface* screen) {
    auto boss = std::make_unique<Boss9>(screen, Position{297, 215}, 0);
    boss->setColour(ShotColour::None);
    return boss;
}

using BossEightNine = BossFixture;

// Boss8's guns, numbered 1 to 14, from the boss position.
const int guns8[15][2] = {{0, 0},     {68, 153},  {279, 153}, {4, 165},  {110, 180},
                          {237, 180}, {344, 165}, {30, 184},  {318, 184}, {69, 194},
                          {277, 194}, {7, 238},   {340, 238}, {55, 249},  {292, 249}};

// Angles from `first` to `last` in steps of 4 degrees, run after run.
std::vector<int> swings(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> angles;
    for (const auto& run : runs) {
        int step = run.second >= run.first ? 4 : -4;
        for (int a = run.first; a != run.second + step; a += step) angles.push_back(a);
    }
    return angles;
}

std::vector<int> every(int from, int to, int step) {
    std::vector<int> frames;
    for (int f = from; f <= to; f += step) frames.push_back(f);
    return frames;
}

TEST_F(BossEightNine, Boss8AbsorbsEveryShotThroughPhaseSixThenOpensAndCuesTheStage) {
    boss = makeBoss8(screen);
    int shotsTaken = 0;
    while (boss->getPhase() != 12) {
        ASSERT_EQ(shoot(1, weaponColours[shotsTaken++ % 3]), 0) << "a shot that touches it is used up";
        ASSERT_EQ(boss->getHitPoints(), 4000);
        ASSERT_FALSE(boss->getCue());
        ASSERT_EQ(boss->getColour(), ShotColour::None);
        if (boss->getPhase() == 3 && boss->getPhaseFrame() == 0) {
            EXPECT_EQ(boss->getRect().x, 138);
            EXPECT_EQ(boss->getRect().y, 11);  // 400 pixels down
        }
        if (boss->getPhase() == 6) {
            EXPECT_TRUE(boss->isEngaged());  // engaged, but still armoured
            if (boss->getPhaseFrame() == 1300) {
                clearBullets();
                SDL_FillRect(screen, nullptr, 0);
            }
        }
        frame();
        ASSERT_LT(shotsTaken, 2000);
    }
    EXPECT_EQ(boss->getPhaseFrame(), 0);
    EXPECT_EQ(boss->getHitPoints(), 4000);
    EXPECT_EQ(boss->getLifeLevel(), 6);
    EXPECT_TRUE(boss->getCue());
    EXPECT_EQ(boss->getColour(), ShotColour::Any);
    EXPECT_TRUE(shows("./Images/Boss8/Boss81.png", 0, 0, 0));
    EXPECT_FALSE(shows("./Images/Boss8/Boss81a.png", 0, 0, 0));
    EXPECT_EQ(shoot(1, ShotColour::WeaponC), 0);
    EXPECT_EQ(boss->getHitPoints(), 3999);
    EXPECT_EQ(boss->getDisplayState(), Boss::Flash);
}

TEST_F(BossEightNine, Boss8PhaseSixFiresEveryTwentyFramesUpTo880ByItsHitPoints) {
    struct Case {
        int hitPoints;
        bool drawn;  // mode 0: one drawn (dx, dy) for all; else mode 3's (0, 6)
    };
    const Case cases[] = {{4000, true}, {2001, true}, {2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        boss = makeBoss8(screen);
        runTo(6);
        if (c.hitPoints < 4000) woundTo(c.hitPoints);
        std::vector<int> volleys;
        while (boss->getPhase() == 6) {
            const int at = boss->getPhaseFrame();
            int dx = 0, dy = 6;
            if (c.drawn) {  // replays the volley's two draws: dx first
                seedRandom(7);
                dx = 2 - randomBelow(5);
                dy = randomBelow(2) + 1;
                seedRandom(7);
            }
            std::vector<Bullet*> added = fired();
            if (added.empty()) continue;
            volleys.push_back(at);
            ASSERT_EQ(added.size(), 14u) << at;
            // One step along, from each gun in order.
            for (int gun = 1; gun <= 14; ++gun) {
                EXPECT_EQ(added[gun - 1]->getRect().x, 138 + guns8[gun][0] + dx) << at << " gun " << gun;
                EXPECT_EQ(added[gun - 1]->getRect().y, 11 + guns8[gun][1] + dy) << at << " gun " << gun;
            }
            clearBullets();
        }
        EXPECT_EQ(volleys, every(0, 880, 20));
    }
}

TEST_F(BossEightNine, Boss8OpenVolleysLeaveTheGunsInOrder) {
    struct Shot {
        int gun, dx, dy;  // one step along; an aimed shot waits where it left
        bool aimed;
    };
    struct Case {
        const char* name;
        int phase, phaseFrame;
        std::vector<Shot> shots;
    };
    std::vector<Shot> aimedAll, mode2, mode4 = {{1, 0, 0, true}, {2, 0, 0, true}};
    const int mode2Dx[15] = {0, 4, -4, 0, 4, -4, 0, 0, 0, 0, 0, 3, -3, 3, -3};
    for (int gun = 1; gun <= 14; ++gun) {
        aimedAll.push_back({gun, 0, 0, true});
        mode2.push_back({gun, mode2Dx[gun], 5, false});
    }
    for (int gun : {4, 5})
        for (int path = 0; path < 7; ++path) mode4.push_back({gun, 0, 4, false});
    const Case cases[] = {
        {"mode 1", 13, 0, aimedAll},
        {"mode 2", 14, 260, mode2},
        {"mode 4", 17, 60, mode4},
    };
    const int heroX = 300, heroY = 440;
    boss = makeBoss8(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runTo(c.phase, c.phaseFrame);
        clearBullets();
        boss->setHeroPosition(heroX, heroY);
        const SDL_Rect from = boss->getRect();
        std::vector<Bullet*> added = fired();
        ASSERT_EQ(added.size(), c.shots.size());
        for (size_t i = 0; i < added.size(); ++i) {
            const Shot& s = c.shots[i];
            SDL_Rect at = added[i]->getRect();
            EXPECT_EQ(at.x, from.x + guns8[s.gun][0] + s.dx) << i;
            EXPECT_EQ(at.y, from.y + guns8[s.gun][1] + s.dy) << i;
            if (s.aimed) {
                EXPECT_EQ(added[i]->getTimer(), 49) << i;  // waits, then heads for the hero
                EXPECT_EQ(added[i]->getVx() > 0, at.x < heroX) << i;
                EXPECT_GT(added[i]->getVy(), 0) << i;
            }
        }
    }
}

// Mode 4's red paths drop, then turn sideways at three heights.
TEST_F(BossEightNine, Boss8ModeFourPathsTurnAtThreeHeights) {
    struct Path {
        int firstFrames, dx, dy;  // (0, 4) for the first leg's frames, then (dx, dy)
    };
    const Path paths[7] = {{15, 0, 4}, {15, 4, 0}, {15, -4, 0}, {30, 4, 0}, {30, -4, 0}, {45, 4, 0}, {45, -4, 0}};
    // Long enough for the last turn, short enough that none has left the field.
    const int steps = 46;
    boss = makeBoss8(screen);
    runTo(17, 60);
    clearBullets();
    const SDL_Rect from = boss->getRect();
    ASSERT_EQ(fired().size(), 16u);  // the volley's own frame is the first step
    for (int f = 1; f < steps; ++f) frame();
    for (int i = 2; i < 16; ++i) {
        const Path& path = paths[(i - 2) % 7];
        const int gun = i < 9 ? 4 : 5;
        const int turned = steps - path.firstFrames;
        Bullet* bullet = boss->getBullets().at(i);
        ASSERT_NE(bullet, nullptr) << i;
        EXPECT_EQ(bullet->getRect().x, from.x + guns8[gun][0] + path.dx * turned) << i;
        EXPECT_EQ(bullet->getRect().y, from.y + guns8[gun][1] + 4 * path.firstFrames + path.dy * turned) << i;
    }
}

TEST_F(BossEightNine, Boss8PhasesFifteenAndSixteenTurnToTheLatePatternAtFrame200) {
    struct Case {
        int phase;
        std::vector<int> early;
        int earlyDyMin, earlyDyMax;  // blue drifting drops, or aimed shots that wait
    };
    const Case cases[] = {
        {15, every(75, 200, 25), 1, 2},
        {16, every(60, 200, 20), 0, 0},
    };
    boss = makeBoss8(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        runTo(c.phase);
        const int startX = boss->getRect().x;
        std::vector<int> early, late;
        int leftmost = startX;
        while (boss->getPhase() == c.phase) {
            const int at = boss->getPhaseFrame();
            const SDL_Rect from = boss->getRect();
            leftmost = std::min<int>(leftmost, from.x);
            if (at == 351) {
                EXPECT_EQ(from.x, startX - 101);
            }
            std::vector<Bullet*> added = fired();
            if (added.empty()) continue;
            // Swayed left, the outer guns' bullets leave the field in their first step: read gun 14's.
            int dy = added.back()->getRect().y - (from.y + guns8[14][1]);
            if (dy == 6) {
                late.push_back(at);
                EXPECT_EQ(added.back()->getRect().x, from.x + guns8[14][0]) << at;
            } else {
                early.push_back(at);
                EXPECT_EQ(added.size(), 14u) << at;
                EXPECT_GE(dy, c.earlyDyMin) << at;
                EXPECT_LE(dy, c.earlyDyMax) << at;
            }
            clearBullets();
        }
        EXPECT_EQ(early, c.early);
        EXPECT_EQ(late, every(250, 490, 10));
        EXPECT_EQ(leftmost, startX - 101);
        EXPECT_EQ(boss->getRect().x, startX);  // the sway ends where it began
    }
}

TEST_F(BossEightNine, Boss8ModeFourNeedsSixteenFreeSlots) {
    struct Case {
        int freeSlots;
        size_t placed;
        bool sound;
    };
    const Case cases[] = {{16, 16, true}, {15, 15, false}, {0, 0, false}};
    openAudio();
    boss = makeBoss8(screen);
    int volleyFrame = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeSlots);
        runTo(17, volleyFrame);
        volleyFrame += 10;
        clearBullets();
        fillSlotsLeaving(c.freeSlots);
        std::vector<Bullet*> added;
        EXPECT_EQ(frameSounds(added), c.sound);
        EXPECT_EQ(added.size(), c.placed);
    }
}

TEST_F(BossEightNine, Boss9AbsorbsShotsThroughPhaseZeroAndEveryColourHurtsFromPhaseThree) {
    boss = makeBoss9(screen);
    int shotsTaken = 0;
    while (boss->getPhase() == 0) {
        ASSERT_EQ(shoot(1, weaponColours[shotsTaken++ % 3]), 0) << "a shot that touches it is used up";
        ASSERT_EQ(boss->getHitPoints(), 4000);
        ASSERT_FALSE(boss->getCue());
        ASSERT_FALSE(boss->isEngaged());
        frame();
        ASSERT_LT(shotsTaken, 300);
    }
    EXPECT_EQ(shotsTaken, 201);  // 200 frames and the transition
    EXPECT_EQ(boss->getPhase(), 3);
    EXPECT_TRUE(boss->getCue());
    EXPECT_TRUE(boss->isEngaged());
    EXPECT_EQ(boss->getColour(), ShotColour::Any);
    for (int weapon = 0; weapon < 3; ++weapon) {
        SCOPED_TRACE(weapon);
        EXPECT_EQ(shoot(1, weaponColours[weapon]), 0);
        EXPECT_EQ(boss->getHitPoints(), 3999 - weapon);
    }
}

// Read from the volleys themselves: the first bullet's angle after its first
// step (spirals have already turned by their angle step).
TEST_F(BossEightNine, Boss9BaseAngleSwingsOrTurnsAfterEachVolleyAndStartsOverEachPhase) {
    struct Case {
        int phase;
        std::vector<int> frames;
        std::vector<int> angles;
        size_t size;
        int turnedBy;  // the first bullet's angle step
        int spread;    // between neighbours of a ring that does not turn; 0: not checked
    };
    // Every phase swings upwards from 0, however the last one left off:
    // 6 ends going down, yet 13 starts 0, 4, 8.
    const Case cases[] = {
        {6, every(0, 880, 20), swings({{0, 92}, {88, 8}}), 20, 0, 18},
        {13, every(90, 660, 15), swings({{0, 92}, {88, 32}}), 20, 0, 18},
        {14, every(0, 740, 20), swings({{0, 148}}), 15, 1, 0},
        {15, every(0, 350, 10), swings({{0, 140}}), 20, 0, 18},
        {16, every(0, 690, 10),
         swings({{0, 28}, {24, -4}, {0, 28}, {24, -4}, {0, 28}, {24, -4}, {0, 28}, {24, -4}, {0, 20}}),
         20, 18, 0},
        {17, every(0, 590, 10), swings({{0, 92}, {88, -4}, {0, 44}}), 20, 18, 0},
    };
    boss = makeBoss9(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        runTo(c.phase);
        std::vector<int> frames, angles;
        while (boss->getPhase() == c.phase) {
            const int at = boss->getPhaseFrame();
            std::vector<Bullet*> added = fired();
            if (added.empty()) continue;
            frames.push_back(at);
            ASSERT_EQ(added.size(), c.size) << at;
            const int base = added[0]->getAngle() - c.turnedBy;
            angles.push_back(base);
            if (c.spread) {
                for (size_t k = 0; k < added.size(); ++k)
                    EXPECT_EQ(added[k]->getAngle(), base + c.spread * static_cast<int>(k)) << at << " bullet " << k;
            }
            if (c.size == 15) {
                EXPECT_EQ(added[14]->getAngle(), base + 25) << at;  // the closing ray
            }
            clearBullets();
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(angles, c.angles);
    }
}

TEST_F(BossEightNine, Boss9ModeTwoDrawsItsLengthOncePerVolley) {
    boss = makeBoss9(screen);
    runTo(15);
    seedRandom(7);
    const int length = randomBelow(100) + 50;
    seedRandom(7);
    std::vector<Bullet*> added = fired();
    ASSERT_EQ(added.size(), 20u);
    for (Bullet* bullet : added) EXPECT_EQ(bullet->getTimer(), length - 1);  // one frame out already
}

TEST_F(BossEightNine, Boss9VolleysShortOfSlotsAreCutAndSilent) {
    struct Case {
        const char* name;
        int phase, freeSlots;
        size_t placed;
        bool sound;
    };
    const Case cases[] = {
        {"mode 1 in full", 14, 15, 15, true},
        {"mode 1 without its ray", 14, 14, 14, false},
        {"mode 2 in full", 15, 20, 20, true},
        {"mode 2 cut short", 15, 7, 7, false},
        {"mode 2 with no slot", 15, 0, 0, false},
    };
    openAudio();
    boss = makeBoss9(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The next volley of the phase.
        while (boss->getPhase() != c.phase || boss->getPhaseFrame() % 10 != 0 || boss->getPhaseFrame() % 20 != 0)
            frame();
        clearBullets();
        fillSlotsLeaving(c.freeSlots);
        std::vector<Bullet*> added;
        EXPECT_EQ(frameSounds(added), c.sound);
        EXPECT_EQ(added.size(), c.placed);
        frame();  // on to the next volley
    }
    // Cut short or not, every volley turned the angle on: 0, 4, ..., 16 at
    // phase frames 0 to 40, so 20 at 50.
    runTo(15, 50);
    clearBullets();
    std::vector<Bullet*> added = fired();
    ASSERT_EQ(added.size(), 20u);
    EXPECT_EQ(added[0]->getAngle(), 20);
}

TEST_F(BossEightNine, Boss9PathsEndWhereTheyBegan) {
    struct Case {
        int phase;
        int minDx, maxDx, minDy, maxDy;
    };
    const Case cases[] = {
        {13, -100, 100, -100, 0},
        {17, 0, 0, 0, 150},
    };
    boss = makeBoss9(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        runTo(c.phase);
        const SDL_Rect start = boss->getRect();
        int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
        while (boss->getPhase() == c.phase) {
            frame();
            clearBullets();
            SDL_Rect at = boss->getRect();
            minDx = std::min(minDx, at.x - start.x);
            maxDx = std::max(maxDx, at.x - start.x);
            minDy = std::min(minDy, at.y - start.y);
            maxDy = std::max(maxDy, at.y - start.y);
        }
        EXPECT_EQ(minDx, c.minDx);
        EXPECT_EQ(maxDx, c.maxDx);
        EXPECT_EQ(minDy, c.minDy);
        EXPECT_EQ(maxDy, c.maxDy);
        EXPECT_EQ(boss->getRect().x, start.x);
        EXPECT_EQ(boss->getRect().y, start.y);
    }
}

// A boss that stood entirely outside the field at the start of a frame is
// gone in that frame: no explosion, and it never counts as defeated.
TEST_F(BossEightNine, BothLeaveAtOnceWhenMovedOffTheField) {
    struct Case {
        const char* name;
        std::unique_ptr<Boss> (*make)(SDL_Surface*);
        int outsideX, outsideY;
    };
    const Case cases[] = {
        {"Boss8", makeBoss8, 138 - 365, 11},
        {"Boss9", makeBoss9, 297, -49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boss = c.make(screen);
        EXPECT_TRUE(frame());  // placed as its stage places it, it stays
        boss->setPosition(c.outsideX, c.outsideY);
        EXPECT_FALSE(frame());
        EXPECT_TRUE(boss->isDying());
        EXPECT_FALSE(boss->isDefeated());
    }
}

}  // namespace
