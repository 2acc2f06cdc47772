// The whole game from the menu: the arcade run in unlimited-lives mode, from
// the splash through the nine stages and the ending back to the menu, under
// the virtual clock with scripted play.
#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "app/ScoreFile.h"
#include "engine/QuitRequest.h"
#include "engine/VirtualSeam.h"
#include "stages/StageLoop.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

TEST(ArcadeEndToEnd, UnlimitedRunPlaysAllNineStagesAndTheEnding) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam;
    clearProgramQuit();
    MainMenu menu(screen, 13);

    // Which stage plays, frame by frame; once the last one is over, Escape
    // leaves the ending's two phases and then the menu.
    int playing = -1;
    int lastPlayed = -1;
    long stageFrames[9] = {};
    long endingFrames = 0;
    InputScript script;
    script.frameLimit = 2000000;
    script.at[1] = {keyDown(SDLK_RETURN)};
    script.eachFrame = [&](long) {
        playing = -1;
        for (int k = 0; k < MainMenu::stageCount; ++k) {
            auto* stage = dynamic_cast<StageLoop*>(menu.stageAt(k));
            if (stage && stage->getHero()) {
                playing = k;
                autopilot(seam, *stage);
            }
        }
        if (playing >= 0) {
            lastPlayed = playing;
            ++stageFrames[playing];
        } else if (lastPlayed == 8) {
            ++endingFrames;
            // Only a sparse key: the ending's phases each end on one press.
            if (endingFrames % 100 == 0) pushEvents({keyDown(SDLK_ESCAPE)});
        }
    };
    script.install(seam);
    menu.run(true);

    for (int k = 0; k < MainMenu::stageCount; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_GT(stageFrames[k], 0);
        EXPECT_EQ(menu.stageAt(k)->getResult(), Cleared);
    }
    // Lives and score were handed on: the last stage ends with every point.
    EXPECT_GT(menu.stageAt(8)->getScore(), menu.stageAt(7)->getScore());
    EXPECT_GE(endingFrames, 200);
    EXPECT_FALSE(programQuitRequested());

    // Clears record nothing in unlimited-lives mode, and unlock nothing.
    ScoreFile saved;
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(saved.scoreAt(slot), 0) << slot;
    EXPECT_EQ(saved.getProgress(), 1);
}

}  // namespace
