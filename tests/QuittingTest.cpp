// A window close (SIGTERM and SIGINT reach the game as one) ends the program
// from every screen within a frame or two; past the title the score file is
// saved first.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/MainMenu.h"
#include "app/Program.h"
#include "shots/BulletPool.h"
#include "enemies/Enemy.h"
#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/VirtualSeam.h"
#include "stages/Schedule.h"
#include "stages/Stage1.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A boss that is there from the first frame and leaves after `lifetime` frames.
class ShortBoss : public Enemy {
public:
    explicit ShortBoss(int lifetime) : Enemy(makeRectOf(), 15, 20, 0, 0), lifetime(lifetime) {}
    bool update() override { return ++frames < lifetime; }
    int hitTest(const BulletPool&) override { return -1; }
    bool isDying() const override { return false; }
    BulletPool& getBullets() override { return none; }

private:
    BulletPool none{0};
    static SDL_Rect makeRectOf() {
        SDL_Rect r = {299, -55, 42, 56};
        return r;
    }
    int lifetime;
    int frames = 0;
};

// Stage 1's loop with no enemies but a boss that leaves after ten frames,
// or with no lives left, so it reaches its end sequences at once.
class ShortStage : public Stage1 {
public:
    ShortStage(SDL_Surface* screen, bool loses, int& runs) : Stage1(screen, 13), loses(loses), runs(runs) {}
    void run() override {
        ++runs;
        if (loses) lives = 0;
        Stage1::run();
    }

protected:
    void spawn(Schedule& schedule, Uint32) const override { schedule.addBoss(std::make_unique<ShortBoss>(10)); }

private:
    bool loses;
    int& runs;
};

// Ends at once, cleared, so the arcade run reaches the ending quickly.
class InstantStage : public Stage {
public:
    InstantStage(SDL_Surface* screen, int& runs) : Stage(screen, 13), runs(runs) {}
    void run() override {
        ++runs;
        result = Cleared;
    }

private:
    int& runs;
};

struct QuitCase {
    const char* name;
    std::vector<SDL_Event> toScreen;  // from the menu, one event a wait
    bool instantStages;               // the arcade run reaches the ending
    bool loses;                       // the stage goes to its game-over sequence
    // True on the wait where the screen under test is showing.
    std::function<bool(MainMenu&, int runs)> showing;
    int stagesRun;  // how many stages ran in all
    int settleWaits = 3;  // waits into the screen before the close
};
void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }

StageLoop* stageOne(MainMenu& menu) { return static_cast<StageLoop*>(menu.stageAt(0)); }

class QuitFromScreen : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitFromScreen, EndsWithinAFewFramesAndSavesTheScores) {
    const QuitCase& c = GetParam();
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam{1000};
    clearProgramQuit();
    MainMenu menu(screen, 13);
    int runs = 0;
    for (int k = 0; k < MainMenu::stageCount; ++k) {
        if (c.instantStages) menu.replaceStage(k, std::make_unique<InstantStage>(screen, runs));
        else menu.replaceStage(k, std::make_unique<ShortStage>(screen, c.loses, runs));
    }
    size_t fed = 0;
    long closedAt = -1;
    int waitsShowing = 0;
    InputScript script;
    script.frameLimit = 20000;
    script.eachFrame = [&](long wait) {
        if (closedAt >= 0) return;
        if (fed < c.toScreen.size()) {
            pushEvents({c.toScreen[fed++]});
            return;
        }
        // A few waits into the screen, so it is well under way.
        if (c.showing(menu, runs) && ++waitsShowing == c.settleWaits) {
            pushEvents({quitEvent()});
            closedAt = wait;
        }
    };
    script.install(seam);
    menu.run(false);
    ASSERT_GE(closedAt, 0) << "the screen never showed";
    EXPECT_LE(seam.delayCount() - closedAt, 4);
    EXPECT_TRUE(fs::exists("Save/Save.zrd"));
    EXPECT_TRUE(programQuitRequested());
    EXPECT_EQ(runs, c.stagesRun);
}

bool inStage(MainMenu& menu, int runs) {
    return runs > 0 && stageOne(menu)->getHero() && stageOne(menu)->getFrame() > 0;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, QuitFromScreen,
    ::testing::Values(
        QuitCase{"MainMenu", {}, false, false, [](MainMenu&, int) { return true; }, 0},
        QuitCase{"ScoreScreen",
                 {keyDown(SDLK_DOWN), keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)},
                 false, false, [](MainMenu&, int) { return true; }, 0},
        QuitCase{"StageList", {keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)}, false, false,
                 [](MainMenu&, int) { return true; }, 0},
        // The splash is one long wait: the close comes during it.
        QuitCase{"ArcadeSplash", {keyDown(SDLK_RETURN)}, false, false, [](MainMenu&, int) { return true; }, 0, 1},
        QuitCase{"Stage", {keyDown(SDLK_RETURN)}, false, false, inStage, 1},
        QuitCase{"Pause", {keyDown(SDLK_RETURN)}, false, false,
                 [](MainMenu& menu, int runs) {
                     if (inStage(menu, runs) && stageOne(menu)->getFrame() == 2) pushEvents({keyDown(SDLK_p)});
                     return gameClockPaused();
                 },
                 1},
        // No next stage starts after a close in the stage-clear sequence.
        QuitCase{"StageClear", {keyDown(SDLK_RETURN)}, false, false,
                 [](MainMenu& menu, int runs) { return inStage(menu, runs) && stageOne(menu)->getResult() == Cleared; },
                 1},
        QuitCase{"GameOver", {keyDown(SDLK_RETURN)}, false, true,
                 // No lives: the very first frame ends in game over.
                 [](MainMenu& menu, int runs) {
                     return runs > 0 && stageOne(menu)->getHero() && stageOne(menu)->getResult() == GameOver;
                 },
                 1},
        QuitCase{"Ending", {keyDown(SDLK_RETURN)}, true, false, [](MainMenu&, int runs) { return runs == 9; }, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// Before the menu there is nothing new to save: a close on any phase of the
// title leaves the program at once, writing nothing.
class QuitFromTitle : public ::testing::TestWithParam<int> {};

TEST_P(QuitFromTitle, LeavesWithoutSaving) {
    ScratchDir dir;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    VirtualSeam seam{1000};
    clearProgramQuit();
    // Escape steps through the phases before the one under test.
    const int phase = GetParam();
    InputScript script;
    for (int p = 1; p < phase; ++p) script.at[p] = {keyDown(SDLK_ESCAPE)};
    script.at[phase + 2] = {quitEvent()};
    script.frameLimit = 100;
    script.install(seam);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_LE(seam.delayCount(), phase + 4);
    EXPECT_FALSE(fs::exists("Save/Save.zrd"));
}

INSTANTIATE_TEST_SUITE_P(Phases, QuitFromTitle, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Phase" + std::to_string(info.param); });

// SIGTERM and SIGINT arrive as a window close.
class QuitBySignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitBySignal, LeavesTheMenuAndSaves) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam{1000};
    clearProgramQuit();
    MainMenu menu(screen, 13);
    InputScript script;
    script.frameLimit = 200;
    script.eachFrame = [&](long wait) {
        if (wait == 5) std::raise(GetParam());
    };
    script.install(seam);
    menu.run(false);
    EXPECT_LE(seam.delayCount(), 8);
    EXPECT_TRUE(fs::exists("Save/Save.zrd"));
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitBySignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Int"; });

// With no display SDL may fall back to a driver that shows nothing: the game
// refuses to start unseen, unless that driver was asked for.
TEST(NoDisplay, RefusesToStartInvisibly) {
    ScratchDir dir;
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            exit(runProgram());
        },
        ::testing::ExitedWithCode(1), "Unable to set 640x480 video: ");
}

}  // namespace
