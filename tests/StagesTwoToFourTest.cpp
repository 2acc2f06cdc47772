// Stages 2 to 4: their schedules against the tables.
#include <gtest/gtest.h>

#include <memory>

#include "enemies/Enemy.h"
#include "enemies/SpriteSet.h"
#include "engine/Playfield.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include "stages/Stage2.h"
#include "stages/Stage3.h"
#include "stages/Stage4.h"
#include "StageProbe.h"
#include "TestSupport.h"

namespace {

// Each test gets a fresh fixture; an assertion failing in SetUp ends the test before its body, so
// the bodies never see a null screen.
class StagesTwoToFour : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
    }
    ScratchDir dir;
    VirtualSeam seam{1000};
    SDL_Surface* screen = nullptr;
};

TEST_F(StagesTwoToFour, StageTwoScheduleAlternatesEdgesBySlotParity) {
    int slots = 0;
    // schedule fills slots with the count it found and returns one Placed per slot, indexed by
    // slot.
    auto placed = schedule<Stage2>(screen, slots);
    ASSERT_EQ(slots, 75);
    ASSERT_EQ(placed.size(), 75u);
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.slot);
        // Slots 35 and 74 break the pattern and are checked one by one after the loop.
        if (p.slot <= 34 || (p.slot >= 36 && p.slot <= 73)) {
            // Odd slots sit at x 502 and even slots at 97, so consecutive enemies enter on
            // alternate edges.
            EXPECT_EQ(p.x, p.slot % 2 == 1 ? 502 : 97);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, 200);
            EXPECT_EQ(p.colour, ShotColour::WeaponC);
            // The second run restarts 23 s later: slot 0 starts at 1000, slot 34 at 35000, slot 36
            // at 23000 + 37000 = 60000, and slot 73 at 97000.
            EXPECT_EQ(p.start, static_cast<Uint32>((p.slot <= 34 ? 0 : 23000) + 1000 * (p.slot + 1)));
        }
    }
    EXPECT_EQ(placed[35].start, 37000u);
    EXPECT_EQ(placed[35].w, 234);
    EXPECT_EQ(placed[74].x, 123);
    EXPECT_EQ(placed[74].y, -193);
    EXPECT_EQ(placed[74].colour, ShotColour::None);
    EXPECT_EQ(placed[74].start, 107000u);
}

TEST_F(StagesTwoToFour, StageThreeAndFourSchedules) {
    int slots = 0;
    auto three = schedule<Stage3>(screen, slots);
    ASSERT_EQ(slots, 23);
    // The first ten come 4 s apart; from the eleventh on they come every
    // 2.5 s, counted again from the stage's start, so the eleventh (27.5 s)
    // arrives before the tenth (40 s) and the two waves overlap.
    const struct {
        int slot;
        Uint32 start;
    } arrivals[] = {{0, 4000}, {1, 8000}, {9, 40000}, {10, 27500}, {11, 30000}, {15, 40000}, {21, 55000}};
    for (const auto& arrival : arrivals) EXPECT_EQ(three[arrival.slot].start, arrival.start) << arrival.slot;
    // Only slots 0 to 21 share these bounds and colour; slot 22 is checked on its own.
    for (int i = 0; i < 22; ++i) {
        EXPECT_GE(three[i].x, Playfield::left);
        EXPECT_LE(three[i].x + three[i].w, Playfield::right);
        EXPECT_EQ(three[i].y, 1 - 120);
        EXPECT_EQ(three[i].colour, ShotColour::WeaponA);
    }
    EXPECT_EQ(three[22].start, 66000u);
    EXPECT_EQ(three[22].colour, ShotColour::Any);

    auto four = schedule<Stage4>(screen, slots);
    ASSERT_EQ(slots, 67);
    // Fourteen planes 2 s apart, then the city planes a second apart from 29 s.
    const struct {
        int slot;
        Uint32 start;
    } fourArrivals[] = {{0, 2000}, {1, 4000}, {13, 28000}, {14, 29000}, {15, 30000}, {65, 80000}};
    for (const auto& arrival : fourArrivals) EXPECT_EQ(four[arrival.slot].start, arrival.start) << arrival.slot;
    for (int i = 0; i <= 13; ++i) EXPECT_EQ(four[i].colour, ShotColour::WeaponA) << i;
    // Slots 14 to 65 follow 29000 + 1000 × (slot − 14), so slot 65 starts at 80000 as the table
    // above expects.
    for (int i = 14; i <= 65; ++i) {
        EXPECT_TRUE(four[i].x == 103 || four[i].x == 501) << i;
        EXPECT_GE(four[i].y, 128);
        EXPECT_LE(four[i].y, 128 + 278);
        EXPECT_EQ(four[i].colour, ShotColour::WeaponC);
    }
    // The last slot, 66, stands apart from both runs and comes 11 s after slot 65.
    EXPECT_EQ(four[66].x, 196);
    EXPECT_EQ(four[66].start, 91000u);
}

}  // namespace
