// A recorded run played back shows the very frames it showed while it was
// recorded: the same draws, the same state of every object, the same random
// draws, frame for frame. Whole stages and a whole arcade run, so these sit
// with the frame traces.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainMenu.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayStore.h"
#include "engine/QuitRequest.h"
#include "engine/Random.h"
#include "engine/Version.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"
#include "trace/FrameTrace.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

// Traces only the frames of a stage in play, without the clock: a playback
// runs on the recording's clock, not on this one, and shows no pause panel
// for a pause the player resumed.
class StageFrameSeam : public VirtualSeam {
public:
    StageFrameSeam(FrameTrace& trace, std::function<bool()> stageInPlay, Uint32 startTicks)
        : VirtualSeam(startTicks), trace(trace), stageInPlay(std::move(stageInPlay)) {}
    void flip(SDL_Surface* screen) override {
        if (stageInPlay() && !gameClockPaused()) trace.endFrame(0);
        else takeDrawHash();
        VirtualSeam::flip(screen);
    }

private:
    FrameTrace& trace;
    std::function<bool()> stageInPlay;
};

Replay throughTheFile(const Replay& recorded) {
    const std::vector<Uint8> file = encodeReplay(recorded);
    Replay loaded;
    std::string reason;
    EXPECT_TRUE(decodeReplay(file.data(), file.size(), recorded.gameVersion, loaded, reason)) << reason;
    return loaded;
}

struct RecordedStage {
    const char* name;
    int stage;
    long closeWindowAt;  // frame of a window close, or -1
    long pauseAndLeaveAt;
    int lives;
    int result;
};

const RecordedStage recordedStages[] = {
    {"cleared", 4, -1, -1, 99999, Cleared},
    {"window_closed", 2, 900, -1, 24, Quit},
    {"left_from_the_pause_panel", 3, -1, 700, 24, Quit},
};

void PrintTo(const RecordedStage& run, std::ostream* out) { *out << run.name; }

class ReplayTrace : public ::testing::TestWithParam<RecordedStage> {};

TEST_P(ReplayTrace, StagePlaysBackFrameForFrame) {
    const RecordedStage& run = GetParam();
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    restartRandom();
    clearProgramQuit();

    std::unique_ptr<StageLoop> stage(createStage(run.stage, screen, 13));
    FrameTrace recordedTrace([&] { return stage.get(); });
    Replay recorded;
    {
        StageFrameSeam seam(recordedTrace, [&] { return stage->getHero() != nullptr; }, 1000);
        InputScript script;
        script.frameLimit = 90000;
        if (run.pauseAndLeaveAt >= 0) {
            const long at = run.pauseAndLeaveAt;
            script.at[at] = {keyDown(SDLK_p)};
            script.at[at + 3] = {keyDown(SDLK_DOWN)};
            script.at[at + 4] = {keyDown(SDLK_DOWN)};
            script.at[at + 6] = {keyDown(SDLK_RETURN)};
            script.at[at + 8] = {keyDown(SDLK_RETURN)};
        }
        if (run.closeWindowAt >= 0) script.at[run.closeWindowAt] = {quitEvent()};
        script.eachFrame = [&](long) { autopilot(seam, *stage); };
        script.install(seam);
        stage->setLives(run.lives);
        stage->setScore(0);
        ReplayRecorder recorder(Replay::StageSelect, run.stage, run.lives, 0, false);
        stage->run();
        recorded = recorder.finish(run.stage, stage->getResult(), stage->getScore());
    }
    recordedTrace.finish();
    ASSERT_EQ(stage->getResult(), run.result);
    EXPECT_EQ(programQuitRequested(), run.closeWindowAt >= 0);
    clearProgramQuit();

    const Replay replay = throughTheFile(recorded);
    seedRandom(4242);  // the playback takes the generator's state from the file
    std::unique_ptr<StageLoop> again(createStage(run.stage, screen, 13));
    FrameTrace playedTrace([&] { return again.get(); });
    StageFrameSeam seam(playedTrace, [&] { return again->getHero() != nullptr; }, 500000);
    ReplayPlayer player(replay, screen, [&](int) { return again.get(); });
    player.unpaced = true;
    player.showMark = false;
    EXPECT_EQ(player.play(), ReplayPlayer::AsRecorded) << player.divergence();
    playedTrace.finish();

    EXPECT_EQ(player.framesShown(), recorded.frames);
    EXPECT_EQ(again->getResult(), stage->getResult());
    EXPECT_EQ(again->getScore(), stage->getScore());
    EXPECT_EQ(playedTrace.lines(), recordedTrace.lines());
    EXPECT_GT(playedTrace.frames(), 500);
    EXPECT_FALSE(programQuitRequested()) << "a recorded window close ends the playback, not the program";
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayTrace, ::testing::ValuesIn(recordedStages),
                         [](const ::testing::TestParamInfo<RecordedStage>& info) { return info.param.name; });

// The arcade run from the menu, as the player's own folder keeps it, played
// back through fresh stages: no drift from the first frame to the last.
TEST(ReplayTraceArcade, WholeArcadeRunPlaysBackWithoutDrift) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    restartRandom();
    clearProgramQuit();
    std::vector<std::string> recordedLines;
    {
        MainMenu menu(screen, 13);
        auto playing = [&]() -> const StageLoop* {
            for (int k = 0; k < MainMenu::stageCount; ++k) {
                auto* stage = dynamic_cast<StageLoop*>(menu.stageAt(k));
                if (stage && stage->getHero()) return stage;
            }
            return nullptr;
        };
        FrameTrace trace(playing);
        StageFrameSeam seam(trace, [&] { return playing() != nullptr; }, 1000);
        bool lastStageSeen = false;
        long endingFrames = 0;
        InputScript script;
        script.frameLimit = 2000000;
        script.at[1] = {keyDown(SDLK_RETURN)};
        script.eachFrame = [&](long) {
            if (const StageLoop* stage = playing()) {
                autopilot(seam, *stage);
                lastStageSeen = lastStageSeen || stage == menu.stageAt(MainMenu::stageCount - 1);
            } else if (lastStageSeen && ++endingFrames % 100 == 0) {
                pushEvents({keyDown(SDLK_ESCAPE)});
            }
        };
        script.install(seam);
        menu.run(true);
        trace.finish();
        ASSERT_EQ(menu.stageAt(MainMenu::stageCount - 1)->getResult(), Cleared);
        recordedLines = trace.lines();
    }

    const std::vector<std::string> runs = ReplayStore().runs();
    ASSERT_EQ(runs.size(), 1u);
    Replay replay;
    std::string reason;
    ASSERT_TRUE(loadReplay(runs[0], gameVersion(), replay, reason)) << reason;
    const auto size = static_cast<long>(std::filesystem::file_size(runs[0]));
    std::printf("arcade run: %u frames (%.1f minutes of play), replay file %ld bytes, %zu bytes of reads\n",
                replay.frames, replay.frames * 13 / 60000.0, size, replay.reads.size());

    seedRandom(4242);  // the playback takes the generator from the file; the draws count from here as they did
    StagesOnDemand stages(screen, 13);
    const StageLoop* current = nullptr;
    FrameTrace playedTrace([&] { return current; });
    StageFrameSeam seam(playedTrace, [&] { return current && current->getHero(); }, 3000000);
    ReplayPlayer player(replay, screen, [&](int number) {
        StageLoop* stage = stages(number);
        current = stage;
        return stage;
    });
    player.unpaced = true;
    player.showMark = false;
    EXPECT_EQ(player.play(), ReplayPlayer::AsRecorded) << player.divergence();
    playedTrace.finish();
    stages.clear();
    EXPECT_EQ(player.framesShown(), replay.frames);
    EXPECT_EQ(playedTrace.lines(), recordedLines);
}

}  // namespace
