// Stages 2 to 9 played through the real loop under the virtual clock with
// scripted play and unlimited lives, each to its clear. Stage 1's run, with
// its report, has a test of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/VirtualSeam.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

class StageRun : public ::testing::TestWithParam<int> {};

TEST_P(StageRun, ScriptedPlayClearsTheStage) {
    ScratchDir dir;
    VirtualSeam seam{1000};
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    std::unique_ptr<StageLoop> stage(createStage(GetParam(), screen, 13));
    ASSERT_NE(stage, nullptr);
    stage->setLives(99999);
    stage->setScore(0);
    InputScript script;
    script.frameLimit = 90000;
    script.eachFrame = [&](long) { autopilot(seam, *stage); };
    script.install(seam);
    stage->run();
    EXPECT_EQ(stage->getResult(), Cleared);
    EXPECT_GT(stage->getScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageRun, ::testing::Range(2, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
