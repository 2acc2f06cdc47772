// Boss6 and Boss7: the entries, Boss6's growth around its centre and its
// turning rings, Boss7's drifting and swinging fans, its late switch, its
// drawn sprays, its slow explosion and its removal off the field, and volleys
// cut short by full slots.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "bosses/Boss6.h"
#include "bosses/Boss7.h"
#include "shots/Bullet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/VirtualSeam.h"
#include "BossFixture.h"
#include "EnemyProbe.h"
#include "TestSupport.h"

namespace {

class BossSixSeven : public BossFixture {
protected:
    // Where stages 6 and 7 place their bosses.
    void start6() { boss = std::make_unique<Boss6>(screen, Position{279, -88}, 0); }
    void start7(int x = -162, int y = 16) { boss = std::make_unique<Boss7>(screen, Position{x, y}, 0); }

    Bullet stillBullet() {
        return Bullet(screen, dot, dot, makeRect(300, 200, 4, 4), Bullet::Legs::alike({0, 0, 1}));
    }
    // For each volley of the current phase: the phase frame, the volley's
    // size and the angles of the bullets at `probes`. Slots are freed after
    // every frame, so nothing is cut short.
    struct Shot {
        int phaseFrame, size;
        std::vector<int> angles;
    };
    std::vector<Shot> volleysOfPhase(const std::vector<int>& probes) {
        std::vector<Shot> shots;
        const int phase = boss->getPhase();
        while (boss->getPhase() == phase) {
            int at = boss->getPhaseFrame();
            std::vector<Bullet*> added = fired();
            if (!added.empty()) {
                Shot shot{at, static_cast<int>(added.size()), {}};
                for (int probe : probes)
                    if (probe < shot.size) shot.angles.push_back(added[probe]->getAngle());
                shots.push_back(shot);
            }
            clearBullets();
        }
        return shots;
    }
    // Steps `bullet` once more, alone on a cleared screen: does it show `image`?
    bool drawsAs(Bullet* bullet, SDL_Surface* image) {
        SDL_FillRect(screen, nullptr, 0);
        bullet->step();
        return drawnAt(screen, image, bullet->getRect().x, bullet->getRect().y);
    }
};

TEST_F(BossSixSeven, Boss6DescendsTo192AbsorbingShotsUntilItsEntryEnds) {
    start6();
    for (int f = 0; f < 140; ++f) {
        ASSERT_EQ(shootAt(0, 0, 1), 0);  // used up without harm
        frame();
    }
    EXPECT_EQ(boss->getRect().x, 279);
    EXPECT_EQ(boss->getRect().y, 192);
    EXPECT_FALSE(boss->isEngaged());
    frame();  // the transition
    EXPECT_EQ(boss->getPhase(), 1);
    EXPECT_EQ(boss->getRect().y, 192);
    EXPECT_TRUE(boss->isEngaged());
    EXPECT_EQ(boss->getHitPoints(), 3000);
    EXPECT_EQ(shootAt(0, 0, 1), 0);
    EXPECT_EQ(boss->getHitPoints(), 2999);
}

// Growth waits for the phase's end, then happens in that transition frame:
// same centre, size and margins the constructed ones times the form, the
// form's first image, and shots just past the old edge now hit.
TEST_F(BossSixSeven, Boss6GrowsAroundItsCentreAtThePhaseEndOnly) {
    struct Case {
        const char* name;
        int phase, length, hitPoints;
        int next, factor;
        const char* image;  // drawn in the transition frame; null: no growth
    };
    const Case cases[] = {
        {"2001 in phase 2 stays small", 2, 200, 2001, 3, 1, nullptr},
        {"2000 in phase 2", 2, 200, 2000, 6, 2, "./Images/Boss6/Metroid_G.png"},
        {"2000 in phase 3", 3, 200, 2000, 6, 2, "./Images/Boss6/Metroid_G.png"},
        {"2000 in phase 4", 4, 300, 2000, 6, 2, "./Images/Boss6/Metroid_G.png"},
        {"1001 in phase 5 repeats it", 5, 300, 1001, 5, 2, nullptr},
        {"1000 in phase 5", 5, 300, 1000, 7, 3, "./Images/Boss6/Metroid_G1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start6();
        if (c.phase == 5) {
            runTo(2);
            hurtTo(2000);
        }
        runTo(c.phase, 1);
        hurtTo(c.hitPoints);
        const SDL_Rect before = boss->getRect();
        const int marginX = boss->getMarginX(), marginY = boss->getMarginY();
        while (boss->getPhaseFrame() < c.length) {
            frame();
            ASSERT_EQ(boss->getRect().x, before.x) << boss->getPhaseFrame();
            ASSERT_EQ(boss->getRect().y, before.y) << boss->getPhaseFrame();
            ASSERT_EQ(boss->getRect().w, before.w);
            ASSERT_EQ(boss->getMarginX(), marginX);
        }
        // Just past the edge of the hit box, across and down.
        EXPECT_EQ(shootAt(1 + marginX, 0, 1), -1);
        EXPECT_EQ(shootAt(0, 8 + marginY, 1), -1);
        clearBullets();  // nothing drawn over the boss
        SDL_FillRect(screen, nullptr, 0);
        frame();
        EXPECT_EQ(boss->getPhase(), c.next);
        const SDL_Rect after = boss->getRect();
        EXPECT_EQ(after.x + after.w / 2, before.x + before.w / 2);
        EXPECT_EQ(after.y + after.h / 2, before.y + before.h / 2);
        EXPECT_EQ(after.w, 82 * c.factor);
        EXPECT_EQ(after.h, 89 * c.factor);
        EXPECT_EQ(boss->getMarginX(), 35 * c.factor);
        EXPECT_EQ(boss->getMarginY(), 28 * c.factor);
        const bool grew = c.image != nullptr;
        if (grew) {
            EXPECT_EQ(boss->getImageIndex(), c.factor == 2 ? 4 : 8);
            EXPECT_TRUE(shows(c.image, 33, 90, 90));
        }
        EXPECT_EQ(shootAt(1 + marginX, 0, 1), grew ? 0 : -1);
        EXPECT_EQ(shootAt(0, 8 + marginY, 1), grew ? 0 : -1);
    }
}

// Bullet 0 of each volley shows its ring's base angle; in phase 4, bullet 20 the blue ring's.
TEST_F(BossSixSeven, Boss6RingsTurnFromVolleyToVolleyAndPhaseTwoGoesOnFromNineAfterPhaseFour) {
    start6();
    runTo(2);
    struct Leg {
        int phase, every, first, turn, count;
    };
    // Phase 2 turns on from 0; phase 3 starts again at 0 and turns back, 0 wrapping to 356.
    const Leg legs[] = {{2, 10, 0, 4, 20}, {3, 10, 0, -4, 20}};
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.phase);
        ASSERT_EQ(boss->getPhase(), leg.phase);
        std::vector<Shot> volleys = volleysOfPhase({0});
        ASSERT_EQ(static_cast<int>(volleys.size()), leg.count);
        for (int v = 0; v < leg.count; ++v) {
            EXPECT_EQ(volleys[v].phaseFrame, leg.every * v);
            EXPECT_EQ(volleys[v].size, 20);
            EXPECT_EQ(volleys[v].angles[0], (leg.first + leg.turn * v + 360) % 360) << v;
        }
    }
    ASSERT_EQ(boss->getPhase(), 4);
    std::vector<Shot> pairs = volleysOfPhase({0, 20});
    ASSERT_EQ(pairs.size(), 15u);  // frames 0, 20, ..., 280
    for (const Shot& pair : pairs) {
        EXPECT_EQ(pair.size, 40);
        EXPECT_EQ(pair.angles, (std::vector<int>{0, 9}));
    }
    ASSERT_EQ(boss->getPhase(), 2);
    std::vector<Shot> again = volleysOfPhase({0});
    ASSERT_GE(again.size(), 3u);
    EXPECT_EQ(again[0].angles[0], 9);
    EXPECT_EQ(again[1].angles[0], 13);
    EXPECT_EQ(again[2].angles[0], 17);
}

TEST_F(BossSixSeven, Boss6PhaseFourFiresARedRingAtZeroThenABlueOneBetweenItsBullets) {
    start6();
    runTo(4);
    std::vector<Bullet*> added = fired();
    ASSERT_EQ(added.size(), 40u);
    const OwnedSurface red = loadBitmapKeyed("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", 0, 0, 0);
    const OwnedSurface blue = loadBitmapKeyed("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", 0, 0, 0);
    for (int i = 0; i < 40; ++i) {
        bool isRed = i < 20;
        EXPECT_EQ(added[i]->getAngle(), (isRed ? 0 : 9) + 18 * (i % 20)) << i;
        EXPECT_TRUE(drawsAs(added[i], isRed ? red : blue)) << i;
        EXPECT_FALSE(drawsAs(added[i], isRed ? blue : red)) << i;
    }
}

// Form 3: seven blue drops every 10 frames from points drawn on its body,
// while it sways 60 pixels left, 120 right and back to where it began.
TEST_F(BossSixSeven, Boss6ThirdFormDropsSevenBulletsEveryTenFramesAndSwaysBack) {
    start6();
    runTo(2);
    hurtTo(1000);
    runTo(8);
    const SDL_Rect start = boss->getRect();
    ASSERT_EQ(start.w, 246);
    // Replays the draws of the first volley: ox, oy, s per bullet, in that order.
    seedRandom(5);
    std::vector<SDL_Rect> expected;
    for (int k = 0; k < 7; ++k) {
        int ox = randomBelow(106) + 63;
        int oy = randomBelow(60) + 57;
        int s = 5 - randomBelow(11);
        expected.push_back(makeRect(start.x + ox + s, start.y + oy + 2, 16, 16));  // one step along (s, 2)
    }
    seedRandom(5);
    std::vector<Bullet*> first = fired();
    ASSERT_EQ(first.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(first[k]->getRect().x, expected[k].x) << k;
        EXPECT_EQ(first[k]->getRect().y, expected[k].y) << k;
    }
    clearBullets();
    std::vector<int> volleyFrames = {0};
    int leftmost = start.x, rightmost = start.x;
    while (boss->getPhaseFrame() < 900) {
        int at = boss->getPhaseFrame();
        std::vector<Bullet*> added = fired();
        clearBullets();
        if (!added.empty()) {
            volleyFrames.push_back(at);
            EXPECT_EQ(added.size(), 7u) << at;
        }
        leftmost = std::min<int>(leftmost, boss->getRect().x);
        rightmost = std::max<int>(rightmost, boss->getRect().x);
    }
    std::vector<int> every10;
    for (int f = 0; f < 900; f += 10) every10.push_back(f);
    EXPECT_EQ(volleyFrames, every10);
    EXPECT_EQ(leftmost, start.x - 60);
    EXPECT_EQ(rightmost, start.x + 60);
    EXPECT_EQ(boss->getRect().x, start.x);
    EXPECT_EQ(boss->getRect().y, start.y);
    frame();
    EXPECT_EQ(boss->getPhase(), 8);  // again, for good
}

TEST_F(BossSixSeven, Boss7SlidesInToX170AbsorbingShotsThenCanBeHurt) {
    start7();
    int frames = 0;
    while (!boss->isEngaged()) {
        ASSERT_EQ(shootAt(0, 0, 1), 0);
        ASSERT_TRUE(frame());
        ASSERT_LT(++frames, 500);
    }
    EXPECT_EQ(frames, 83 + 1 + 50 + 1);
    EXPECT_EQ(boss->getPhase(), 6);
    EXPECT_EQ(boss->getRect().x, 170);
    EXPECT_EQ(boss->getRect().y, 16);
    EXPECT_EQ(boss->getHitPoints(), 2500);
    EXPECT_EQ(shootAt(0, 0, 1), 0);
    EXPECT_EQ(boss->getHitPoints(), 2499);
}

// Phase 6 fires from frame 60 every 15 frames; bullet 0 starts the left
// fan at `angleA`, bullet 10 the right one at `angleB`.
TEST_F(BossSixSeven, Boss7FansDriftThroughTheirRangesAndStartOver) {
    start7();
    runTo(6);
    std::vector<Shot> volleys = volleysOfPhase({0, 1, 9, 10, 19});
    ASSERT_EQ(volleys.size(), 63u);  // frames 60, 75, ..., 990 of the first, 1000-frame phase 6
    std::vector<int> angleA, angleB;
    for (int a = 17; a >= -31; --a) angleA.push_back(a);
    for (int b = 1; b <= 49; ++b) angleB.push_back(b);
    angleA.push_back(18);
    angleB.push_back(0);
    for (int i = 0; i < 13; ++i) {
        angleA.push_back(17 - i);
        angleB.push_back(1 + i);
    }
    for (size_t v = 0; v < volleys.size(); ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(volleys[v].phaseFrame, 60 + 15 * static_cast<int>(v));
        EXPECT_EQ(volleys[v].size, 20);
        const int a = angleA[v], b = angleB[v];
        EXPECT_EQ(volleys[v].angles, (std::vector<int>{a, a + 18, a + 162, b, b + 162}));
    }
}

// In phase 8 both fans swing a degree every 5 frames from frame 55; the
// swing turns once a fan is past 15..75, so 76 and 14 are the extremes fired.
TEST_F(BossSixSeven, Boss7PhaseEightSwingsBothFansTurningOncePast15Or75) {
    start7();
    runTo(8);
    std::vector<Shot> volleys = volleysOfPhase({0, 1, 4, 5, 9});
    std::vector<int> expected;
    for (int a = 46; a <= 76; ++a) expected.push_back(a);
    for (int a = 75; a >= 14; --a) expected.push_back(a);
    for (int a = 15; a <= 76; ++a) expected.push_back(a);
    for (int a = 75; a >= 62; --a) expected.push_back(a);
    ASSERT_EQ(volleys.size(), expected.size());  // frames 55, 60, ..., 895
    for (size_t v = 0; v < volleys.size(); ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(volleys[v].phaseFrame, 55 + 5 * static_cast<int>(v));
        EXPECT_EQ(volleys[v].size, 10);
        const int a = expected[v];
        EXPECT_EQ(volleys[v].angles, (std::vector<int>{a, a + 22, a + 90, a, a + 90}));
    }
    // The swing is not reset: the next phase 8 opens at 45 going down.
    runTo(8);
    std::vector<Shot> next = volleysOfPhase({0});
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next[0].angles[0], 44);
}

// Late (1250 or fewer) at the end of 6, 7 or 8 leads to 9; then 9 and 10 in turn.
// The boss's own script never takes it off the field.
TEST_F(BossSixSeven, Boss7TurnsLateAt1250ThenAlternatesNineAndTen) {
    struct Case {
        int phase, hitPoints, next, image;
    };
    const Case cases[] = {
        {6, 1251, 7, 4}, {6, 1250, 9, 0}, {7, 1251, 8, 2}, {7, 1250, 9, 0}, {8, 1251, 6, 0}, {8, 1250, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.phase << " at " << c.hitPoints);
        start7();
        runTo(c.phase);
        hurtTo(c.hitPoints);
        while (boss->getPhase() == c.phase) {
            ASSERT_TRUE(frame());
            ASSERT_EQ(boss->getRect().x, 170);
            ASSERT_EQ(boss->getRect().y, 16);
        }
        EXPECT_EQ(boss->getPhase(), c.next);
        EXPECT_EQ(boss->getImageIndex(), c.image);
    }
    // From 9: volleys of twenty from frame 60 every 20 frames, in 9 and in 10 alike.
    std::vector<int> frames;
    for (int f = 60; f < 900; f += 20) frames.push_back(f);
    for (int phase : {9, 10, 9}) {
        SCOPED_TRACE(phase);
        ASSERT_EQ(boss->getPhase(), phase);
        EXPECT_EQ(boss->getImageIndex(), phase == 9 ? 0 : 2);
        std::vector<Shot> volleys = volleysOfPhase({0, 10});
        std::vector<int> at;
        for (const Shot& shot : volleys) {
            at.push_back(shot.phaseFrame);
            EXPECT_EQ(shot.size, 20);
        }
        EXPECT_EQ(at, frames);
        // Phase 10's swirls start from the reset fans, 18 and 0, one step of 3 degrees in.
        if (phase == 10) {
            EXPECT_EQ(volleys[0].angles, (std::vector<int>{21, 3}));
        }
        EXPECT_EQ(boss->getRect().x, 170);
    }
}

// Mode 3 draws s, a and b for every slot it looks at, taken or free; a bullet
// in that slot takes radius step s and angle a (left gun, bullet 6 a + 90) or b.
TEST_F(BossSixSeven, Boss7SprayDrawsForEverySlotItExamines) {
    start7();
    runTo(6);
    hurtTo(1250);
    runTo(9, 60);
    clearBullets();
    const int taken[] = {0, 2, 3};
    for (int slot : taken) boss->getBullets().place(slot, stillBullet());
    // The slots examined: 0 to 22, the twenty free ones among them in order.
    seedRandom(11);
    struct Draw {
        int s, a, b;
    };
    std::vector<Draw> draws;
    for (int slot = 0; slot <= 22; ++slot) {
        int s = randomBelow(4) + 2;
        int a = randomBelow(130) + 15;
        int b = randomBelow(130) + 15;
        draws.push_back({s, a, b});
    }
    const int following = randomBelow(1000);
    seedRandom(11);
    const SDL_Rect at = boss->getRect();
    std::vector<Bullet*> added = fired();
    EXPECT_EQ(randomBelow(1000), following);
    ASSERT_EQ(added.size(), 20u);
    for (int f = 0; f < 10; ++f) frame();
    int bullet = 0;
    for (int slot = 0; slot <= 22; ++slot) {
        if (slot == 0 || slot == 2 || slot == 3) continue;
        SCOPED_TRACE(::testing::Message() << "slot " << slot << ", bullet " << bullet + 1);
        Bullet* placed = boss->getBullets().at(slot);
        ASSERT_EQ(placed, added[bullet]);
        const Draw& d = draws[slot];
        const bool left = bullet < 10;
        EXPECT_EQ(placed->getAngle(), left ? (bullet == 5 ? d.a + 90 : d.a) : d.b);
        // Eleven steps out: ten radius steps from the gun.
        const int gunX = at.x + (left ? 125 : 159), gunY = at.y + 20;
        EXPECT_NEAR(std::hypot(placed->getRect().x - gunX, placed->getRect().y - gunY), 10 * d.s, 1.5);
        ++bullet;
    }
}

TEST_F(BossSixSeven, ExplosionStepsEvery60MsForBoss6And80ForBoss7) {
    struct Case {
        const char* name;
        bool seven;
        int fightPhase, frames;
    };
    // At 13 ms a frame: the first step at once, the other 15 every 5 (or 7) frames, then 35 frames more.
    const Case cases[] = {{"Boss6", false, 1, 1 + 5 * 15 + 35}, {"Boss7", true, 6, 1 + 7 * 15 + 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.seven)
            start7();
        else
            start6();
        runTo(c.fightPhase);
        hurtTo(1);
        ASSERT_EQ(shootAt(0, 0, 1), 0);
        EXPECT_TRUE(boss->isDying());
        EXPECT_EQ(shootAt(0, 0, 1), -1);
        int frames = 0;
        while (frame()) ASSERT_LT(++frames, 1000);
        EXPECT_TRUE(boss->isDefeated());
        EXPECT_EQ(frames, c.frames);
    }
}

// Judged on where it stood at the start of the frame: removed in that very
// frame, without explosion, sound or a hit to score.
TEST_F(BossSixSeven, Boss7EntirelyOffTheFieldIsRemovedAtOnceWithoutExplosionOrPoints) {
    struct Case {
        const char* name;
        int x, y;
        bool removed;
    };
    const Case cases[] = {
        {"left of the field, back inside after its move", -163, 16, true},
        {"touching the field's left edge", -162, 16, false},
        {"right of the field", 503, 16, true},
        {"on the field's right edge", 502, 16, false},
        {"below", 170, 641, true},
        {"at the lowest", 170, 640, false},
        {"above the screen", 170, -209, true},
        {"touching the top", 170, -208, false},
    };
    openAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start7(c.x, c.y);
        Mix_HaltChannel(-1);
        EXPECT_EQ(frame(), !c.removed);
        EXPECT_EQ(boss->isDying(), c.removed);
        EXPECT_FALSE(boss->isDefeated());
        EXPECT_EQ(Mix_Playing(4), 0);
        EXPECT_EQ(boss->getLifeLevel(), 6);
    }
    // In the fight, moved out from outside: no explosion, and shots find nothing to score.
    start7();
    runTo(6);
    hurtTo(2000);
    boss->setPosition(-200, 16);
    Mix_HaltChannel(-1);
    EXPECT_FALSE(frame());
    EXPECT_TRUE(boss->isDying());
    EXPECT_FALSE(boss->isDefeated());
    EXPECT_EQ(Mix_Playing(4), 0);
    EXPECT_EQ(shootAt(0, 0, 1), -1);
}

TEST_F(BossSixSeven, VolleysShortOfSlotsAreCutAndSilent) {
    struct Case {
        const char* name;
        std::function<void()> reach;  // to the frame before the volley
        int freeSlots;
        size_t placed;
        bool sound;
    };
    auto ring = [this] {
        start6();
        runTo(2);
    };
    auto fan = [this] {
        start7();
        runTo(6, 60);
    };
    auto sprayFrame = [this] {
        start7();
        runTo(6);
        hurtTo(1250);
        runTo(9, 60);
    };
    const Case cases[] = {
        {"Boss6 ring", ring, 20, 20, true},
        {"Boss6 ring short of one", ring, 19, 19, false},
        {"Boss7 fan", fan, 20, 20, true},
        {"Boss7 fan short of one", fan, 19, 19, false},
        {"Boss7 spray", sprayFrame, 20, 20, true},
        {"Boss7 spray short of one", sprayFrame, 19, 19, false},
    };
    openAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.reach();
        clearBullets();
        fillSlotsLeaving(c.freeSlots);
        Mix_HaltChannel(-1);
        std::vector<Bullet*> added = fired();
        EXPECT_EQ(Mix_Playing(3) != 0, c.sound);
        EXPECT_EQ(added.size(), c.placed);
    }
}

}  // namespace
