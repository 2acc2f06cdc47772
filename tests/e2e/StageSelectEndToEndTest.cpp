// Every stage the stage list offers, chosen from the menu and played under
// the virtual clock with scripted play until it ends by itself (cleared, or
// its 24 lives spent: the scripted pilot only aims, it does not dodge), then
// back out through the list and the menu. Stage 9 is reached only by the
// arcade run, which clears every stage with unlimited lives.
#include <gtest/gtest.h>

#include <string>

#include "app/MainMenu.h"
#include "app/ScoreFile.h"
#include "engine/QuitRequest.h"
#include "engine/VirtualSeam.h"
#include "stages/StageLoop.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

// Progress 8 (every row open), all slots 0.
const char kAllRowsOpen[] = "UPKHT\nedadg\nagf`d\nebhee\ndbgif\ncabab\nchcgi\ngggi`\n`ig`c\n`bbg`\n";

class StageSelectEndToEnd : public ::testing::TestWithParam<int> {};

TEST_P(StageSelectEndToEnd, PlaysTheChosenStageToItsEndAndRecordsNothing) {
    const int row = GetParam() - 1;
    ScratchDir dir;
    dir.writeFile("Save/Save.zrd", kAllRowsOpen);
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam;
    clearProgramQuit();
    MainMenu menu(screen, 13);

    long playedFrames = 0;
    long framesAfter = 0;
    bool otherStagePlayed = false;
    InputScript script;
    script.frameLimit = 400000;
    // Stage list entry, then the row: button 1 chooses from the list's first frame.
    script.at[1] = {keyDown(SDLK_DOWN)};
    script.at[2] = {keyDown(SDLK_RETURN)};
    std::vector<SDL_Event> toRow(static_cast<size_t>(row), keyDown(SDLK_DOWN));
    toRow.push_back(joyButton(1));
    script.at[4] = toRow;
    script.eachFrame = [&](long) {
        for (int k = 0; k < MainMenu::stageCount; ++k) {
            auto* stage = dynamic_cast<StageLoop*>(menu.stageAt(k));
            if (!stage || !stage->getHero()) continue;
            if (k != row) otherStagePlayed = true;
            autopilot(seam, *stage);
            // Return ends the game-over screen; the stage itself ignores it.
            if (++playedFrames % 200 == 0) pushEvents({keyDown(SDLK_RETURN)});
            return;
        }
        // Back in the list: one Escape leaves it, the next leaves the menu.
        if (playedFrames > 0 && ++framesAfter % 50 == 0) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    menu.run(false);

    EXPECT_GT(playedFrames, 1000);
    EXPECT_FALSE(otherStagePlayed);
    const int result = menu.stageAt(row)->getResult();
    EXPECT_TRUE(result == Cleared || result == GameOver) << result;
    EXPECT_EQ(menu.currentListRow(), row);
    EXPECT_FALSE(programQuitRequested());

    // A stage played from the list records and unlocks nothing; leaving the
    // menu wrote the file back as it was.
    EXPECT_EQ(dir.readFile("Save/Save.zrd"), kAllRowsOpen);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSelectEndToEnd, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
