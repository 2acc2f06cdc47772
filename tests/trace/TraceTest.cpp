// Today's play pinned frame for frame: each stage flown by the autopilot, a
// stage lost to the last life, and the whole arcade run from the menu, each
// compared with its golden trace. A change that moves any of these by one
// picture, one pixel, one tick or one random draw fails here; a change meant
// to do so regenerates the traces with scripts/trace.sh and says why.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/MainMenu.h"
#include "engine/QuitRequest.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"
#include "trace/FrameTrace.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

struct StagePlay {
    const char* name;
    int stage;
    int lives;
    bool autopilot;
};

const StagePlay stagePlays[] = {
    {"stage1", 1, 99999, true}, {"stage2", 2, 99999, true}, {"stage3", 3, 99999, true},
    {"stage4", 4, 99999, true}, {"stage5", 5, 99999, true}, {"stage6", 6, 99999, true},
    {"stage7", 7, 99999, true}, {"stage8", 8, 99999, true}, {"stage9", 9, 99999, true},
    // Nobody at the controls: the ship is hit until the game-over sequence.
    {"stage2-lost", 2, 2, false},
};

void PrintTo(const StagePlay& play, std::ostream* out) { *out << play.name; }

class Trace : public ::testing::TestWithParam<StagePlay> {};

TEST_P(Trace, StagePlaysAsRecorded) {
    const StagePlay& play = GetParam();
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    restartRandom();
    std::unique_ptr<StageLoop> stage(createStage(play.stage, screen, 13));
    ASSERT_NE(stage, nullptr);
    FrameTrace trace([&] { return stage.get(); });
    TracingSeam seam{trace};
    stage->setLives(play.lives);
    stage->setScore(0);
    InputScript script;
    script.frameLimit = 90000;
    script.eachFrame = [&](long frame) {
        if (play.autopilot) autopilot(seam, *stage);
        // Leaves the game-over sequence once it takes keys.
        if (!play.autopilot && frame % 200 == 0) pushEvents({keyDown(SDLK_RETURN)});
    };
    script.install(seam);
    stage->run();
    trace.finish();
    EXPECT_EQ(stage->getResult(), play.autopilot ? Cleared : GameOver);
    if (play.autopilot) {
        EXPECT_GT(stage->getScore(), 0);
    }
    const std::string difference = checkAgainstGolden(play.name, trace.lines());
    EXPECT_TRUE(difference.empty()) << difference;
}

INSTANTIATE_TEST_SUITE_P(Stages, Trace, ::testing::ValuesIn(stagePlays),
                         [](const ::testing::TestParamInfo<StagePlay>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(Trace, ArcadeRunPlaysAsRecorded) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    restartRandom();
    clearProgramQuit();
    MainMenu menu(screen, 13);
    auto playing = [&]() -> const StageLoop* {
        for (int k = 0; k < MainMenu::stageCount; ++k) {
            auto* stage = dynamic_cast<StageLoop*>(menu.stageAt(k));
            if (stage && stage->getHero()) return stage;
        }
        return nullptr;
    };
    FrameTrace trace(playing);
    TracingSeam seam{trace};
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
            pushEvents({keyDown(SDLK_ESCAPE)});  // each of the ending's phases ends on one press
        }
    };
    script.install(seam);
    menu.run(true);
    trace.finish();
    EXPECT_EQ(menu.stageAt(MainMenu::stageCount - 1)->getResult(), Cleared);
    const std::string difference = checkAgainstGolden("arcade", trace.lines());
    EXPECT_TRUE(difference.empty()) << difference;
}

}  // namespace
