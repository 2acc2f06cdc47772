// Taking over a replay: the controls handed to the viewer at a frame, and the
// run played on from there as it was recorded plays the recorded run again,
// read for read, kept as a practice. Seeking ten seconds on and back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/QuitRequest.h"
#include "engine/VirtualSeam.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

// Counts the frames shown, and does something after one of them.
class FlipSeam : public VirtualSeam {
public:
    void flip(SDL_Surface* screen) override {
        VirtualSeam::flip(screen);
        if ((++flips == atFlip || everyFlip) && afterFlip) afterFlip();
    }
    long flips = 0;
    long atFlip = -1;
    bool everyFlip = false;
    std::function<void()> afterFlip;
};

TEST(TakeOver, TakingOverAndFlyingAsRecordedPlaysTheRecordedRun) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    clearProgramQuit();
    const Replay recorded = recordStageOneByAutopilot(screen);
    ASSERT_GT(recorded.frames, 3000u);
    ASSERT_GT(recorded.endScore, 0);

    for (long takeOverAt : {1500L, 2701L}) {
        SCOPED_TRACE(takeOverAt);
        FlipSeam seam;
        std::unique_ptr<StageLoop> stage(createStage(1, screen, 13));
        ReplayPlayer player(recorded, screen, [&](int) { return stage.get(); });
        player.unpaced = true;
        player.allowTakeOver = true;
        // The viewer takes over after this frame, and flies on as the autopilot
        // did: from the state the recording reached, the very keys it held.
        seam.atFlip = takeOverAt;
        seam.afterFlip = [&] {
            pushEvents({keyDown(ReplayPlayer::takeOverKey)});
            autopilot(seam, *stage);
            seam.onDelay = [&](long) { autopilot(seam, *stage); };
        };
        ASSERT_EQ(player.play(), ReplayPlayer::TakenOver) << player.divergence();
        const Replay& run = player.practiceRun();
        EXPECT_EQ(run.mode, Replay::Practice);
        EXPECT_EQ(run.frames, recorded.frames);
        EXPECT_EQ(run.endResult, recorded.endResult);
        EXPECT_EQ(run.endScore, recorded.endScore);
        EXPECT_TRUE(run.reads == recorded.reads) << "the run played on reads as the recording did";
        EXPECT_FALSE(programQuitRequested());
    }
}

// Ten seconds on, then back (the run played again from its start, unseen):
// shown again exactly that many frames on and back, and still as recorded.
TEST(Seeking, OnAndBackShowTheRightFramesAndThePlaybackStaysAsRecorded) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    clearProgramQuit();
    const Replay recorded = recordStageOneByAutopilot(screen);
    ASSERT_GT(recorded.frames, 3000u);

    FlipSeam seam;
    std::unique_ptr<StageLoop> stage(createStage(1, screen, 13));
    ReplayPlayer player(recorded, screen, [&](int) { return stage.get(); });
    player.unpaced = true;
    player.allowSeeking = true;
    std::vector<Uint32> shown;  // the frame count at each frame shown
    seam.afterFlip = [&] {
        shown.push_back(player.framesShown());
        if (shown.size() == 1000) pushEvents({keyDown(SDLK_RIGHT)});
        if (shown.size() == 2000) pushEvents({keyDown(SDLK_LEFT)});
    };
    seam.atFlip = 0;
    seam.everyFlip = true;
    ASSERT_EQ(player.play(), ReplayPlayer::AsRecorded) << player.divergence();
    EXPECT_EQ(player.framesShown(), recorded.frames);
    const long tenSeconds = 10000 / 13;
    std::vector<long> jumps;
    for (std::size_t i = 1; i < shown.size(); ++i)
        if (shown[i] != shown[i - 1] + 1) jumps.push_back(static_cast<long>(shown[i]) - shown[i - 1]);
    EXPECT_EQ(jumps, (std::vector<long>{tenSeconds, -static_cast<long>(tenSeconds)}));
}

}  // namespace
