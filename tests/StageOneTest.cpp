// Stage 1 through the real loop under the virtual clock with scripted play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "enemies/Enemy.h"
#include "engine/Assets.h"
#include "engine/DigitFont.h"
#include "engine/QuitRequest.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include "stages/Stage1.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

class StageOneTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        stage = std::make_unique<Stage1>(screen, 13);
        stage->setLives(24);
        stage->setScore(1000);
        clearProgramQuit();
    }

    ScratchDir dir;
    VirtualSeam seam{1000};
    InputScript script;
    SDL_Surface* screen = nullptr;
    std::unique_ptr<Stage1> stage;
};

TEST_F(StageOneTest, FirstFrameEscapeIsIgnoredALaterOneQuitsWithScoreZero) {
    // Still queued from the menu when the stage starts.
    script.at[0] = {keyDown(SDLK_ESCAPE)};
    // The two set-up pauses are waits too, and frame 0 does not wait (its timer
    // started before the pauses): frame 50 ends with wait 52 and frame 51 sees the key.
    script.at[52] = {keyDown(SDLK_ESCAPE)};
    script.install(seam);
    stage->run();
    EXPECT_EQ(stage->getResult(), Quit);
    EXPECT_EQ(stage->getScore(), 0);
    EXPECT_EQ(stage->getLivesLeft(), 24);
    EXPECT_EQ(stage->getFrame(), 51);
    EXPECT_FALSE(programQuitRequested());
}

TEST_F(StageOneTest, ClosingTheWindowQuitsTheStageAndAsksTheProgramToLeave) {
    script.eachFrame = [&](long wait) {
        if (wait == 20) pushEvents({quitEvent()});
    };
    script.install(seam);
    stage->run();
    EXPECT_EQ(stage->getResult(), Quit);
    EXPECT_EQ(stage->getScore(), 0);
    EXPECT_TRUE(programQuitRequested());
}

TEST_F(StageOneTest, ScriptedPlayDestroysTheBossAndShowsTheReport) {
    long bossGoneFrame = -1;
    long clearWaits = 0;
    const OwnedSurface opening = loadImageKeyed("./Images/Fond/ImageBilan4.png", 255, 255, 0);
    const OwnedSurface almostOpen = loadImageKeyed("./Images/Fond/ImageBilan1.png", 255, 255, 0);
    DigitFont digits(screen, 0, 0, false);
    std::map<long, bool> shown;  // clear-sequence frame -> what the check saw
    script.frameLimit = 40000;
    script.eachFrame = [&](long) {
        if (bossGoneFrame < 0 && !stage->getSlots().empty() && !stage->getSlots()[44]) bossGoneFrame = stage->getFrame();
        if (bossGoneFrame >= 0) ++clearWaits;
        // The wait that ends frame k of the stage-clear sequence is the (k + 2)th since the boss left.
        long k = clearWaits - 2;
        if (k == 354 || k == 355) shown[k] = drawnAt(screen, opening, 138, 0);
        if (k == 371) shown[k] = drawnAt(screen, almostOpen, 138, 0);
        if (k == 371 || k == 372) shown[k + 1000] = drawnAt(screen, digits.digitImage(stage->getKills() % 10), 411, 60);
        autopilot(seam, *stage);
    };
    script.install(seam);
    stage->run();
    ASSERT_EQ(stage->getResult(), Cleared);
    EXPECT_GE(stage->getScore(), 1000 + 250);
    EXPECT_EQ((stage->getScore() - 1000 - 250) % 15, 0);  // birds are worth 15 each
    EXPECT_EQ(stage->getScore(), 1000 + 250 + 15 * (stage->getKills() - 1));
    EXPECT_GE(stage->getLivesLeft(), 1);
    EXPECT_LE(stage->getLivesLeft(), 24);
    // The boss's last frame, then 751 frames of the stage-clear sequence and the closing pause.
    EXPECT_EQ(clearWaits, 1 + 751 + 1);
    EXPECT_FALSE(shown[354]) << "report before frame 355";
    EXPECT_TRUE(shown[355]) << "report opening at frame 355";
    EXPECT_TRUE(shown[371]);
    EXPECT_FALSE(shown[1371]) << "tally before frame 372";
    EXPECT_TRUE(shown[1372]) << "tally from frame 372";
}

struct GameOverEvent {
    const char* name;
    SDL_Event event;
    bool ends;
    bool quitsTheGame;
};

void PrintTo(const GameOverEvent& c, std::ostream* os) { *os << c.name; }

class GameOverTest : public StageOneTest, public ::testing::WithParamInterface<GameOverEvent> {};

SDL_Event keyUp(SDLKey key) {
    SDL_Event event = keyDown(key);
    event.type = SDL_KEYUP;
    return event;
}

// Loses the only life on the first bird, then sends the event 300 frames into
// the game-over screen; one that does not end it is followed by Return at 400.
TEST_P(GameOverTest, OnlyReturnAButtonOrAWindowCloseEndsIt) {
    const GameOverEvent& c = GetParam();
    stage->setLives(1);
    long gameOverWaits = 0;
    bool lost = false;
    script.frameLimit = 40000;
    script.eachFrame = [&](long) {
        const Hero* hero = stage->getHero();
        if (!hero) return;
        if (hero->getLives() == 0) lost = true;
        if (lost) ++gameOverWaits;
        if (gameOverWaits == 300) pushEvents({c.event});
        if (gameOverWaits == 400) pushEvents({keyDown(SDLK_RETURN)});
        // Fly into the first bird.
        const std::vector<std::unique_ptr<Enemy>>& slots = stage->getSlots();
        seam.release(SDLK_LEFT);
        seam.release(SDLK_RIGHT);
        seam.release(SDLK_UP);
        for (int i = 0; i < 44; ++i) {
            if (!slots[i] || slots[i]->getRect().y < 0) continue;
            int dx = slots[i]->getRect().x + 31 - (hero->getRect().x + 14);
            seam.press(dx < 0 ? SDLK_LEFT : SDLK_RIGHT);
            seam.press(SDLK_UP);
            break;
        }
    };
    script.install(seam);
    stage->run();
    EXPECT_EQ(stage->getResult(), GameOver);
    EXPECT_EQ(stage->getLivesLeft(), 1);  // not written back on a loss
    if (c.ends) {
        EXPECT_GE(gameOverWaits, 300);
        EXPECT_LT(gameOverWaits, 310);
    } else {
        EXPECT_GE(gameOverWaits, 400);
        EXPECT_LT(gameOverWaits, 410);
    }
    EXPECT_EQ(programQuitRequested(), c.quitsTheGame);
}

INSTANTIATE_TEST_SUITE_P(
    Events, GameOverTest,
    ::testing::Values(GameOverEvent{"Return", keyDown(SDLK_RETURN), true, false},
                      GameOverEvent{"Button", joyButton(0), true, false},
                      GameOverEvent{"WindowClose", quitEvent(), true, true},
                      GameOverEvent{"Space", keyDown(SDLK_SPACE), false, false},
                      GameOverEvent{"Escape", keyDown(SDLK_ESCAPE), false, false},
                      GameOverEvent{"ReturnReleased", keyUp(SDLK_RETURN), false, false}),
    [](const ::testing::TestParamInfo<GameOverEvent>& info) { return std::string(info.param.name); });

}  // namespace
