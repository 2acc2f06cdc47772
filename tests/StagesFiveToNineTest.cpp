// Stages 5 to 9: their schedules against the tables, the hero-test short cut
// of stages 6 and 7, and the cue's music and scenery.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "shots/Bullet.h"
#include "shots/BulletPool.h"
#include "enemies/Enemy.h"
#include "enemies/SpriteSet.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/Playfield.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include "stages/CueMusic.h"
#include "stages/Pulse.h"
#include "stages/Schedule.h"
#include "stages/Stage5.h"
#include "stages/Stage6.h"
#include "stages/Stage7.h"
#include "stages/Stage8.h"
#include "stages/Stage9.h"
#include "StageProbe.h"
#include "TestSupport.h"

namespace {

// Each test gets its own screen, scratch directory and virtual seam; SetUp stops the test at once
// if no screen opens, so the tests never run with a null screen.
class StagesFiveToNine : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
    }
    ScratchDir dir;
    VirtualSeam seam{1000};
    SDL_Surface* screen = nullptr;
};

// Start times of stage 5, wave by wave: each wave follows the last start of
// the one before it.
TEST_F(StagesFiveToNine, StageFiveWavesChainTheirStartTimes) {
    // One wave covers slots first to last, inclusive, with starts spaced by `every` and enemies of
    // size w by h. For example, the first wave's slot 124 starts at 500 + 500 * 124 = 62500, its
    // listed last start.
    struct Wave {
        int first, last;
        Uint32 firstStart, lastStart, every;
        int w, h;
    };
    const Wave waves[] = {
        {0, 124, 500, 62500, 500, 48, 48},       {125, 299, 25200, 60000, 200, 30, 30},
        {300, 314, 62000, 90000, 2000, 64, 81},  {315, 499, 91150, 118750, 150, 30, 30},
        {500, 539, 122250, 141750, 500, 48, 48}, {540, 566, 142750, 168750, 1000, 64, 81},
    };
    // All 568 slots must hold an enemy, so `placed[i]` is the enemy in slot i and the indices
    // below can stand for slots.
    int slots = 0;
    auto placed = schedule<Stage5>(screen, slots);
    ASSERT_EQ(slots, 568);
    ASSERT_EQ(placed.size(), 568u);
    for (const Wave& wave : waves) {
        SCOPED_TRACE(wave.first);
        EXPECT_EQ(placed[wave.first].start, wave.firstStart);
        EXPECT_EQ(placed[wave.last].start, wave.lastStart);
        // This loop rebuilds each start from the wave's first start. For the second wave, slot 299
        // gives 25200 + 200 * 174 = 60000.
        for (int i = wave.first; i <= wave.last; ++i) {
            EXPECT_EQ(placed[i].start, wave.firstStart + wave.every * (i - wave.first)) << i;
            EXPECT_EQ(placed[i].w, wave.w);
            EXPECT_EQ(placed[i].h, wave.h);
            EXPECT_EQ(placed[i].colour, ShotColour::None) << i;
        }
    }
    // Slot 567 lies outside every wave, so its place and start are checked on their own.
    EXPECT_EQ(placed[567].x, 163);
    EXPECT_EQ(placed[567].y, 1);
    EXPECT_EQ(placed[567].start, 181000u);
}

// Arrows rise from the bottom row; the last aliens come from all four sides.
TEST_F(StagesFiveToNine, StageFiveSpawnsFromBelowAndFromEverySide) {
    // The side an alien enters from and the arrows' x come from random draws, so a fixed seed
    // keeps the placement the same from run to run.
    seedRandom(5);
    int slots = 0;
    auto placed = schedule<Stage5>(screen, slots);
    for (int i : {300, 314, 540, 566}) {
        EXPECT_EQ(placed[i].y, 479) << i;
        // The arrows are 64 wide, and the whole sprite must fit between the playfield's edges.
        EXPECT_TRUE(placed[i].x >= Playfield::left && placed[i].x + 64 <= Playfield::right) << i;
    }
    // The sides are counted as 0 for the top (one alien height above row 1), 1 for the bottom row,
    // 2 for the left and 3 for the right. Because x is tested first, an alien at x 91 counts as
    // left whatever its y.
    int sides[4] = {};
    for (int i = 500; i <= 539; ++i) {
        const Placed& p = placed[i];
        if (p.x == 91) ++sides[2];
        else if (p.x == 501) ++sides[3];
        else if (p.y == 479) ++sides[1];
        else if (p.y == 1 - 48) ++sides[0];
        else ADD_FAILURE() << "alien " << i << " at " << p.x << ", " << p.y;
    }
    for (int side = 0; side < 4; ++side) EXPECT_GT(sides[side], 0) << side;
}

TEST_F(StagesFiveToNine, StageSixAndSevenSchedules) {
    int slots = 0;
    auto six = schedule<Stage6>(screen, slots);
    ASSERT_EQ(slots, 510);
    // Slots 0 to 508 start 100 ms apart from 6100; slot 508 starts at 56900. Slot 509 is placed
    // apart from them.
    for (int i = 0; i <= 508; ++i) {
        EXPECT_EQ(six[i].start, static_cast<Uint32>(6100 + 100 * i)) << i;
        EXPECT_EQ(six[i].y, 1 - 29);
    }
    EXPECT_EQ(six[509].x, 279);
    EXPECT_EQ(six[509].y, -88);
    EXPECT_EQ(six[509].start, 63000u);

    // A soldier draws its row for the right edge; an even one draws a second
    // row and enters from the left: replaying the draws finds the same rows.
    seedRandom(7);
    auto seven = schedule<Stage7>(screen, slots);
    ASSERT_EQ(slots, 60);
    seedRandom(7);
    for (int i = 0; i <= 29; ++i) randomBelow(Playfield::right - 92 - Playfield::left);
    for (int i = 30; i <= 58; ++i) {
        int y = randomBelow(150);
        int x = 502;
        if (i % 2 == 0) {
            y = randomBelow(200);
            x = 64;
        }
        EXPECT_EQ(seven[i].x, x) << i;
        EXPECT_EQ(seven[i].y, y) << i;
        // The starts are 1000 ms apart from 7000, so soldier 30 starts at 37000.
        EXPECT_EQ(seven[i].start, static_cast<Uint32>(7000 + 1000 * i)) << i;
    }
    EXPECT_EQ(seven[0].start, 7000u);
    EXPECT_EQ(seven[59].x, -162);
    EXPECT_EQ(seven[59].y, 16);
    EXPECT_EQ(seven[59].start, 72000u);
}

// Each of these stages places one enemy, its colour is None, and only its place and start time
// differ.
TEST_F(StagesFiveToNine, LastTwoStagesHoldOnlyTheirBossUntouchable) {
    int slots = 0;
    auto eight = schedule<Stage8>(screen, slots);
    ASSERT_EQ(slots, 1);
    EXPECT_EQ(eight[0].x, 138);
    EXPECT_EQ(eight[0].y, -389);
    EXPECT_EQ(eight[0].colour, ShotColour::None);
    EXPECT_EQ(eight[0].start, 16000u);
    auto nine = schedule<Stage9>(screen, slots);
    ASSERT_EQ(slots, 1);
    EXPECT_EQ(nine[0].x, 297);
    EXPECT_EQ(nine[0].y, 215);
    EXPECT_EQ(nine[0].colour, ShotColour::None);
    EXPECT_EQ(nine[0].start, 2500u);
}

// The boss music of the last two stages, frame by frame after the flip.
TEST(CueMusicTest, StartsOnceAtTheCue) {
    // Each row gives the cue flag and whether music is playing when afterFrame is called, and the
    // action that call must return.
    struct Frame {
        bool cue, playing;
        CueMusic::Action expected;
    };
    struct Case {
        const char* name;
        bool fadeFirst;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"stage music still playing: fade, wait for silence, start once",
         true,
         {{false, true, CueMusic::Nothing},
          {true, true, CueMusic::FadeOut},
          {true, true, CueMusic::Nothing},
          {true, false, CueMusic::Start},
          {true, true, CueMusic::Nothing},
          {true, false, CueMusic::Nothing}}},
        {"stage music already over: start at once",
         true,
         {{false, false, CueMusic::Nothing}, {true, false, CueMusic::Start}, {true, false, CueMusic::Nothing}}},
        {"no fade: start at the cue whatever plays",
         false,
         {{false, false, CueMusic::Nothing}, {true, true, CueMusic::Start}, {true, false, CueMusic::Nothing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh CueMusic for each case, because it keeps state from frame to frame; that state
        // is what makes Start come at most once in a case.
        CueMusic music(c.fadeFirst);
        for (size_t k = 0; k < c.frames.size(); ++k)
            EXPECT_EQ(music.afterFrame(c.frames[k].cue, c.frames[k].playing), c.frames[k].expected) << k;
    }
}

TEST(PulseTest, WaitsHundredFramesThenCyclesSixtyFrames) {
    Pulse pulse;
    std::vector<int> shown;
    // The image is read before advance, so shown[k] is the image after k advances.
    for (int frame = 0; frame < 100 + 60 + 5; ++frame) {
        shown.push_back(pulse.image());
        pulse.advance();
    }
    // This runs to 105 rather than 100 because cycle[0] is also 0, which covers the first five
    // frames of the cycle.
    for (int frame = 0; frame < 105; ++frame) EXPECT_EQ(shown[frame], 0) << frame;
    const int cycle[12] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
    // Twelve images of five frames each make the 60-frame cycle. For example, k = 37 gives
    // cycle[7], which is 5.
    for (int k = 0; k < 60; ++k) EXPECT_EQ(shown[100 + k], cycle[k / 5]) << k;
    EXPECT_EQ(shown[160], 0);  // 59 wraps to 0, not back to the wait
}

// An enemy whose only bullet sits on the hero's start, counting how often the
// hero is tested against it.
class CountingEnemy : public Enemy {
public:
    // Only the armed instance gets a bullet. `tests` refers to a counter owned by the caller, and
    // every call to getBullets counts as one test.
    CountingEnemy(SDL_Surface* screen, SDL_Surface* dot, bool armed, int& tests)
        : Enemy(makeRect(200, 100, 10, 10), 0, 0, 0, 0), tests(tests) {
        if (armed)
            bullets.place(0, Bullet(screen, dot, dot, makeRect(316, 436, 8, 8), Bullet::Legs::alike({0, 0, 5000})));
    }
    // update always returns true, so this enemy never leaves the stage by itself.
    bool update() override { return true; }
    int hitTest(const BulletPool&) override { return -1; }
    bool isDying() const override { return false; }
    BulletPool& getBullets() override {
        ++tests;
        return bullets;
    }

private:
    BulletPool bullets{1};
    int& tests;
};

// Ends the stage, cleared, on its fifth frame.
class ShortBoss : public Enemy {
public:
    ShortBoss() : Enemy(makeRect(300, 100, 10, 10), 0, 0, 0, 0) {}
    // Calls 1 to 4 return true and the fifth returns false, which is what ends the stage.
    bool update() override { return ++frames < 5; }
    int hitTest(const BulletPool&) override { return -1; }
    bool isDying() const override { return false; }
    BulletPool& getBullets() override { return none; }

private:
    // A pool of zero bullets, so the boss never fires.
    BulletPool none{0};
    int frames = 0;
};

template <typename S>
class CountingStage : public S {
public:
    CountingStage(SDL_Surface* screen, SDL_Surface* dot, std::vector<int>& tests)
        : S(screen, 13), dot(dot), tests(tests) {}

protected:
    // This replaces the stage's own schedule with one counting enemy per counter (only the first
    // one armed), then the short boss. The counters are bound by reference, so the vector must not
    // be resized while the stage runs.
    void spawn(Schedule& schedule, Uint32) const override {
        for (size_t i = 0; i < tests.size(); ++i)
            schedule.add(std::make_unique<CountingEnemy>(this->screen, dot, i == 0, tests[i]));
        schedule.addBoss(std::make_unique<ShortBoss>());
    }

private:
    SDL_Surface* dot;
    std::vector<int>& tests;
};

// Stages 6 and 7 stop testing enemies against the hero once it is hit, and
// skip the test entirely while it stays hit; stage 5 tests every enemy.
TEST_F(StagesFiveToNine, HitHeroIsNotTestedFurtherInStagesSixAndSeven) {
    SDL_Surface* dot = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    struct Case {
        const char* name;
        std::function<StageLoop*(std::vector<int>&)> make;
        std::vector<int> expected;  // tests per enemy over the 5 frames
    };
    // Stage 5 tests all three enemies on each of the 5 frames. Stages 6 and 7 test the armed enemy
    // once, its bullet hits the hero there, and after that nothing is tested.
    const Case cases[] = {
        {"stage 5", [&](std::vector<int>& t) { return new CountingStage<Stage5>(screen, dot, t); }, {5, 5, 5}},
        {"stage 6", [&](std::vector<int>& t) { return new CountingStage<Stage6>(screen, dot, t); }, {1, 0, 0}},
        {"stage 7", [&](std::vector<int>& t) { return new CountingStage<Stage7>(screen, dot, t); }, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> tests(3, 0);
        // The factory returns a raw pointer, and the unique_ptr takes ownership. The stage is
        // destroyed at the end of each case, before `dot` is freed.
        std::unique_ptr<StageLoop> stage(c.make(tests));
        stage->setLives(5);
        stage->setScore(0);
        stage->run();
        EXPECT_EQ(stage->getResult(), Cleared);
        EXPECT_EQ(tests, c.expected);
    }
    // `dot` is freed only after every stage that drew bullets with it has been destroyed.
    SDL_FreeSurface(dot);
}

}  // namespace
