// The ending: its two phases, what leaves them, the finale sets' timing and
// the two scrolling layers, under the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "app/EndingSequence.h"
#include "engine/QuitRequest.h"
#include "engine/VirtualSeam.h"
#include "stages/ScrollingBackground.h"
#include "TestSupport.h"

namespace {

class EndingTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        ending = std::make_unique<EndingSequence>(screen, 13);
        clearProgramQuit();
    }
    void TearDown() override { clearProgramQuit(); }

    // What the sequence shows in frame n is read after its n-th wait.
    struct Shown {
        int phase, set, picture;
    };
    void run() {
        script.eachFrame = [this](long wait) {
            shown.push_back({ending->currentPhase(), ending->currentSet(), ending->currentPicture()});
            if (onFrame) onFrame(wait);
        };
        script.install(seam);
        ending->run();
    }

    ScratchDir dir;
    VirtualSeam seam;
    SDL_Surface* screen = nullptr;
    std::unique_ptr<EndingSequence> ending;
    InputScript script;
    std::function<void(long)> onFrame;
    std::vector<Shown> shown;
};

struct LeaveCase {
    const char* name;
    std::vector<SDL_Event> frameZero, frameOne, frameTwo, frameThree;
    long waits;  // frames played before the sequence ended
    bool quitRequested;
};
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class EndingLeaving : public EndingTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(EndingLeaving, EachPhaseEndsOnItsOwnEvents) {
    const LeaveCase& c = GetParam();
    script.at[0] = c.frameZero;
    script.at[1] = c.frameOne;
    script.at[2] = c.frameTwo;
    script.at[3] = c.frameThree;
    script.frameLimit = 50;
    run();
    EXPECT_EQ(seam.delayCount(), c.waits);
    EXPECT_EQ(programQuitRequested(), c.quitRequested);
}

INSTANTIATE_TEST_SUITE_P(
    Events, EndingLeaving,
    ::testing::Values(
        // One Escape per phase: the first leaves phase 1, the next phase 2.
        LeaveCase{"EscapeEscape", {}, {keyDown(SDLK_ESCAPE)}, {keyDown(SDLK_ESCAPE)}, {}, 3, false},
        LeaveCase{"AnyButton", {}, {joyButton(3)}, {joyButton(0)}, {}, 3, false},
        // Escape in the very first frame is ignored.
        LeaveCase{"FirstFrameEscapeIgnored", {keyDown(SDLK_ESCAPE)}, {}, {keyDown(SDLK_ESCAPE)},
                  {keyDown(SDLK_ESCAPE)}, 4, false},
        // Closing the window ends the whole sequence, even in the first frame.
        LeaveCase{"WindowClose", {quitEvent()}, {}, {}, {}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndingTest, EnterNeverEndsAPhase) {
    onFrame = [&](long wait) {
        if (wait < 30) pushEvents({keyDown(SDLK_RETURN)});
        if (wait == 30 || wait == 31) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    run();
    EXPECT_EQ(seam.delayCount(), 32);
}

// Ten frames for the very first picture, eleven for every other: the first
// set fills 879 frames, then the second set starts with its first picture.
TEST_F(EndingTest, FinaleSetsTakeTurnsAfterTenPassesEach) {
    onFrame = [&](long wait) {
        if (wait >= 2700) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    run();
    ASSERT_GE(shown.size(), 2700u);
    std::vector<Shown> frames = {{1, 0, 0}};
    frames.insert(frames.end(), shown.begin(), shown.end());
    EXPECT_EQ(frames[9].picture, 0);
    EXPECT_EQ(frames[10].picture, 1);
    EXPECT_EQ(frames[21].picture, 2);
    EXPECT_EQ(frames[87].picture, 0);
    for (int n = 0; n < 879; ++n) ASSERT_EQ(frames[n].set, 0) << n;
    EXPECT_EQ(frames[879].set, 1);
    EXPECT_EQ(frames[879].picture, 0);
    EXPECT_EQ(frames[879 + 880].set, 2);
    EXPECT_EQ(frames[879 + 2 * 880].set, 0);
}

// The credits rise a pixel a frame from just below the screen and come back
// from below once wholly off the top; the snow wraps every 120 frames.
TEST_F(EndingTest, CreditsComeBackFromBelowAndSnowCycles) {
    std::vector<int> creditsY, snowY;
    long secondPhase = -1;
    onFrame = [&](long wait) {
        if (ending->currentPhase() == 1) {
            creditsY.push_back(ending->getCreditsRoll().getRect().y);
            if (wait == 3600) pushEvents({keyDown(SDLK_ESCAPE)});
        } else {
            if (secondPhase < 0) secondPhase = wait;
            snowY.push_back(ending->getSnowLayer().getRect().y);
            if (wait == secondPhase + 250) pushEvents({keyDown(SDLK_ESCAPE)});
        }
    };
    run();
    ASSERT_GE(creditsY.size(), 3500u);
    EXPECT_EQ(creditsY[0], 479);
    bool cameBack = false;
    for (size_t k = 1; k < creditsY.size(); ++k) {
        if (creditsY[k] > creditsY[k - 1]) {
            EXPECT_EQ(creditsY[k - 1], 480 - 3480);
            EXPECT_EQ(creditsY[k], 480);
            cameBack = true;
        } else {
            EXPECT_EQ(creditsY[k], creditsY[k - 1] - 1);
        }
    }
    EXPECT_TRUE(cameBack);
    ASSERT_GE(snowY.size(), 241u);
    EXPECT_EQ(snowY[0], snowY[120]);
    EXPECT_EQ(snowY[1], snowY[121]);
    EXPECT_NE(snowY[0], snowY[60]);
}

}  // namespace
