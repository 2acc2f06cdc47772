// Reduced flashing changes pictures only: a boss under steady fire shows
// its lit-up picture at most once a third of a second, while every hit
// still counts; the last stages' skies swing half as far.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bosses/Boss7.h"
#include "engine/Assets.h"
#include "engine/Settings.h"
#include "stages/Pulse.h"
#include "BossFixture.h"

namespace {

class ReducedFlashing : public BossFixture {
protected:
    void TearDown() override {
        gameSettings() = Settings();
        BossFixture::TearDown();
    }
    // Whether one of the boss's lit-up pictures is on the screen at its place.
    bool litUp() {
        for (const char* name : {"Boss7A", "Boss7B", "Boss7C", "Boss7D"})
            if (shows(("./Images/Boss7/" + std::string(name) + "_Flash.png").c_str(), 59, 255, 59)) return true;
        return false;
    }
};

TEST_F(ReducedFlashing, ABossHitEveryFrameLightsUpAtMostThreeTimesASecond) {
    struct Case {
        bool reduced;
        int litFrames;  // of 60 frames hit every frame
    };
    const Case cases[] = {{false, 60}, {true, 3}};
    std::vector<int> hitPoints[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reduced ? "reduced" : "full");
        gameSettings().reducedFlashing = c.reduced;
        boss = std::make_unique<Boss7>(screen, Position{-162, 16}, 0);
        while (!boss->isEngaged()) ASSERT_TRUE(frame());
        int lit = 0;
        for (int k = 0; k < 60; ++k) {
            ASSERT_EQ(shootAt(0, 0, 1), 0);
            clearScreen();
            ASSERT_TRUE(frame());
            lit += litUp();
            hitPoints[c.reduced].push_back(boss->getHitPoints());
        }
        EXPECT_EQ(lit, c.litFrames);
    }
    EXPECT_EQ(hitPoints[0], hitPoints[1]) << "every hit counts the same";
}

TEST(ReducedFlashingPulse, SwingsHalfAsFarAtTheSamePace) {
    Pulse pulse;
    for (int k = 0; k < 100; ++k) pulse.advance();
    std::vector<int> full, reduced;
    for (int k = 0; k < 60; ++k, pulse.advance()) {
        full.push_back(pulse.shownImage(false));
        reduced.push_back(pulse.shownImage(true));
    }
    EXPECT_EQ(*std::max_element(full.begin(), full.end()), 6);
    EXPECT_EQ(*std::max_element(reduced.begin(), reduced.end()), 3);
    for (size_t k = 0; k < full.size(); ++k) EXPECT_EQ(reduced[k], full[k] / 2) << "frame " << k;
}

}  // namespace
