// The arcade chain and the stage list over stand-in stages that return
// chosen outcomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/MainMenu.h"
#include "app/ScoreFile.h"
#include "engine/Seam.h"
#include "engine/VirtualSeam.h"
#include "replay/ReplayStore.h"
#include "stages/Stage.h"
#include "TestSupport.h"

namespace {

// Plays nothing: adds its points, keeps or loses lives, and reports what it is told.
class FakeStage : public Stage {
public:
    FakeStage(SDL_Surface* screen, StageResult outcome, int points, std::vector<int>& order, int number)
        : Stage(screen, 13), outcome(outcome), points(points), order(order), number(number), target(screen) {}
    void run() override {
        order.push_back(number);
        handedLives = lives;
        handedScore = score;
        sawSaveFile = sawSaveFile || std::filesystem::exists("Save/Save.zrd");
        // What a player hammering through the stage's last sequence leaves queued.
        pushEvents(leftQueued);
        for (int frame = 0; frame < framesShown; ++frame) flipScreen(target);
        result = outcome;
        if (outcome == Quit) score = 0;
        else score += points;
        if (outcome == Cleared) lives -= 1;
        // What its game-over screen would say.
        saidNewBest = beatsBest();
    }
    StageResult outcome;
    int points;
    int handedLives = -1, handedScore = -1;
    bool sawSaveFile = false;
    bool saidNewBest = false;
    std::vector<SDL_Event> leftQueued;
    std::vector<int>& order;
    int number;
    int framesShown = 0;  // 13 ms each, as the recorder counts play
    SDL_Surface* target;
};

struct ArcadeCase {
    const char* name;
    bool unlimited;
    std::vector<StageResult> outcomes;  // stage 1 onwards; the run stops at the first that is not cleared
    std::vector<int> expectedScores;  // the nine slots afterwards
    int expectedProgress;
};
void PrintTo(const ArcadeCase& c, std::ostream* out) { *out << c.name; }

class ArcadeRun : public ::testing::TestWithParam<ArcadeCase> {};

TEST_P(ArcadeRun, RecordsAndUnlocksByTheChainingTable) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam;
    MainMenu menu(screen, 13);
    std::vector<int> order;
    std::vector<FakeStage*> fakes;
    const ArcadeCase& c = GetParam();
    for (int k = 0; k < 9; ++k) {
        StageResult outcome = k < static_cast<int>(c.outcomes.size()) ? c.outcomes[k] : Cleared;
        auto fake = std::make_unique<FakeStage>(screen, outcome, 100 * (k + 1), order, k + 1);
        fakes.push_back(fake.get());
        menu.replaceStage(k, std::move(fake));
    }
    // Entry 0 from the menu; then Escape, frame after frame, leaves both
    // phases of the ending (when it plays) and the menu.
    InputScript script;
    script.at[1] = {keyDown(SDLK_RETURN)};
    // What is on disk in the first frame after the run, before the menu is left.
    std::vector<int> onDisk;
    script.eachFrame = [&](long wait) {
        if (!order.empty() && onDisk.empty()) {
            const ScoreFile saved;
            for (int slot = 0; slot < 9; ++slot) onDisk.push_back(saved.scoreAt(slot));
        }
        if (wait >= 3) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    menu.run(c.unlimited);

    std::vector<int> scores;
    for (int slot = 0; slot < 9; ++slot) scores.push_back(menu.getScoreFile().scoreAt(slot));
    EXPECT_EQ(scores, c.expectedScores);
    EXPECT_EQ(onDisk, c.expectedScores) << "saved as the run ends";
    EXPECT_EQ(menu.getProgress(), c.expectedProgress);
    // Lives and score are handed from each stage to the next.
    const int startLives = c.unlimited ? 99999 : 24;
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(fakes[i]->handedLives, startLives - static_cast<int>(i)) << "stage " << i + 1;
        EXPECT_EQ(fakes[i]->handedScore, 100 * static_cast<int>(i * (i + 1) / 2)) << "stage " << i + 1;
        EXPECT_FALSE(fakes[i]->sawSaveFile) << "the file is written when the run ends, not between its stages";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArcadeRun,
    ::testing::Values(
        ArcadeCase{"LossOnStageOne", false, {GameOver}, {100, 0, 0, 0, 0, 0, 0, 0, 100}, 1},
        ArcadeCase{"QuitOnStageOne", false, {Quit}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        ArcadeCase{"LossOnStageThree", false, {Cleared, Cleared, GameOver},
                   {100, 300, 600, 0, 0, 0, 0, 0, 600}, 2},
        ArcadeCase{"QuitOnStageThreeRecordsNothingMore", false, {Cleared, Cleared, Quit},
                   {100, 300, 0, 0, 0, 0, 0, 0, 0}, 2},
        ArcadeCase{"LossOnStageEight", false, {Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, GameOver},
                   {100, 300, 600, 1000, 1500, 2100, 2800, 3600, 3600}, 7},
        ArcadeCase{"QuitOnStageEightIsALoss", false, {Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Quit},
                   {100, 300, 600, 1000, 1500, 2100, 2800, 0, 0}, 7},
        ArcadeCase{"LossOnStageNine", false, {Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, GameOver},
                   {100, 300, 600, 1000, 1500, 2100, 2800, 4500, 4500}, 7},
        ArcadeCase{"QuitOnStageNineIsALoss", false, {Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Quit},
                   {100, 300, 600, 1000, 1500, 2100, 2800, 0, 0}, 7},
        ArcadeCase{"AllNineCleared", false, {}, {100, 300, 600, 1000, 1500, 2100, 2800, 4500, 4500}, 8},
        ArcadeCase{"UnlimitedLossOnStageOne", true, {GameOver}, {100, 0, 0, 0, 0, 0, 0, 0, 100}, 1},
        ArcadeCase{"UnlimitedQuitOnStageEightIsALoss", true, {Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Quit},
                   {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        ArcadeCase{"UnlimitedLossOnStageNine", true, {Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, Cleared, GameOver},
                   {0, 0, 0, 0, 0, 0, 0, 4500, 4500}, 1},
        ArcadeCase{"UnlimitedClearsRecordNothing", true, {Cleared, Cleared, GameOver},
                   {0, 0, 600, 0, 0, 0, 0, 0, 600}, 1},
        ArcadeCase{"UnlimitedAllNine", true, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The game-over screen says NEW BEST exactly when the loss raises a slot the
// score file keeps: the stage's own slot or the run total, ties not counted.
struct NewBestCase {
    const char* name;
    bool unlimited;
    int lostOn;  // stage; the running score there is 100 + 200 + ... + 100 * lostOn
    std::vector<std::pair<int, int>> bestsBefore;  // slot, score
    bool newBest;
};
void PrintTo(const NewBestCase& c, std::ostream* out) { *out << c.name; }

class GameOverNewBest : public ::testing::TestWithParam<NewBestCase> {};

TEST_P(GameOverNewBest, SaidWhenTheLossRaisesASlot) {
    const NewBestCase& c = GetParam();
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam;
    MainMenu menu(screen, 13);
    for (const auto& [slot, score] : c.bestsBefore) menu.getScoreFile().recordScore(slot, score);
    int before[9];
    for (int slot = 0; slot < 9; ++slot) before[slot] = menu.getScoreFile().scoreAt(slot);
    std::vector<int> order;
    FakeStage* lost = nullptr;
    for (int k = 0; k < 9; ++k) {
        auto fake = std::make_unique<FakeStage>(screen, k + 1 == c.lostOn ? GameOver : Cleared, 100 * (k + 1), order,
                                                k + 1);
        if (k + 1 == c.lostOn) lost = fake.get();
        menu.replaceStage(k, std::move(fake));
    }
    InputScript script;
    script.at[1] = {keyDown(SDLK_RETURN)};
    script.eachFrame = [&](long wait) {
        if (wait >= 3) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    menu.run(c.unlimited);

    ASSERT_EQ(order.back(), c.lostOn);
    EXPECT_EQ(lost->saidNewBest, c.newBest);
    // The cleared stages before raised their own slots; the loss records its stage's slot and the run total.
    bool raised = false;
    for (int slot : {c.lostOn <= 7 ? c.lostOn - 1 : 7, 8})
        raised = raised || menu.getScoreFile().scoreAt(slot) > before[slot];
    EXPECT_EQ(raised, c.newBest) << "the screen says what the score file did";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameOverNewBest,
    ::testing::Values(NewBestCase{"FirstEverRun", false, 1, {}, true},
                      NewBestCase{"BelowBothSlots", false, 1, {{0, 500}, {8, 500}}, false},
                      NewBestCase{"BeatsTheRunTotalOnly", false, 1, {{0, 500}, {8, 50}}, true},
                      NewBestCase{"BeatsTheStageSlotOnly", false, 3, {{2, 599}, {8, 9999}}, true},
                      NewBestCase{"ATieIsNoBest", false, 3, {{2, 600}, {8, 600}}, false},
                      NewBestCase{"StageNineUsesTheSlotOfStagesEightAndNine", false, 9, {{7, 4499}, {8, 9999}},
                                  true},
                      NewBestCase{"StageNineBelowItsSlot", false, 9, {{6, 1}, {7, 4500}, {8, 9999}}, false},
                      NewBestCase{"UnlimitedLivesStillRecordALoss", true, 2, {{1, 100}, {8, 9999}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The stage list, over nine stand-ins, with `progress` rows unlocked.
class StageList : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
    }
    void makeMenu(int progress) {
        if (progress > 1) {
            ScoreFile file;
            file.raiseProgress(progress);
            ASSERT_TRUE(file.save());
        }
        menu = std::make_unique<MainMenu>(screen, 13);
        for (int k = 0; k < 9; ++k) {
            auto fake = std::make_unique<FakeStage>(screen, Cleared, 100, order, k + 1);
            fakes[k] = fake.get();
            menu->replaceStage(k, std::move(fake));
        }
        script.eachFrame = [this](long) { rows.push_back(menu->currentListRow()); };
    }
    void runList() {
        script.install(seam);
        menu->runStageSelect();
    }

    ScratchDir dir;
    VirtualSeam seam;
    SDL_Surface* screen = nullptr;
    std::unique_ptr<MainMenu> menu;
    FakeStage* fakes[9] = {};
    std::vector<int> order;
    InputScript script;
    std::vector<int> rows;  // highlighted row after each frame
};

struct ListCase {
    const char* name;
    int progress;
    std::vector<SDL_Event> frameOne;
    std::vector<int> played;
    int rowAfter;
};
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class StageListChoice : public StageList, public ::testing::WithParamInterface<ListCase> {};

// Every stand-in loses: a loss from the list records nothing either.
TEST_P(StageListChoice, PlaysOnlyUnlockedRows) {
    const ListCase& c = GetParam();
    makeMenu(c.progress);
    for (FakeStage* fake : fakes) fake->outcome = GameOver;
    script.at[1] = c.frameOne;
    script.at[3] = {keyDown(SDLK_ESCAPE)};
    runList();
    EXPECT_EQ(order, c.played);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1], c.rowAfter);
    for (int stage : order) {
        EXPECT_EQ(fakes[stage - 1]->handedLives, 24);
        EXPECT_EQ(fakes[stage - 1]->handedScore, 0);
        EXPECT_FALSE(fakes[stage - 1]->saidNewBest) << "a lost stage from the list records nothing";
    }
    // Nothing recorded, nothing unlocked.
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(menu->getScoreFile().scoreAt(slot), 0);
    EXPECT_EQ(menu->getProgress(), c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StageListChoice,
    ::testing::Values(
        ListCase{"RowOneAlwaysPlays", 1, {keyDown(SDLK_RETURN)}, {1}, 0},
        ListCase{"LockedRowDoesNothing", 1, {keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)}, {}, 1},
        ListCase{"UnlockedRowPlays", 3, {keyDown(SDLK_DOWN), keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)}, {3}, 2},
        ListCase{"RowEightNeedsProgressEight", 7, {keyDown(SDLK_UP), keyDown(SDLK_UP), joyButton(1)}, {}, 7},
        ListCase{"ButtonOnePlays", 8, {keyDown(SDLK_UP), keyDown(SDLK_UP), joyButton(1)}, {8}, 7},
        ListCase{"StickMovesOneRow", 1, {joyAxis(1, 20000), joyAxis(1, 0), keyDown(SDLK_RETURN)}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageList, UpOnRowOneSelectsTheExitRowWhichLeaves) {
    makeMenu(1);
    script.at[1] = {keyDown(SDLK_UP)};
    script.at[2] = {keyDown(SDLK_RETURN)};
    runList();
    EXPECT_EQ(rows, (std::vector<int>{0, 8, 8}));
    EXPECT_TRUE(order.empty());
}

// Keys and buttons pressed to hurry through a stage's last sequence must not
// start it again: they are dropped, and Enter waits a frame.
TEST_F(StageList, ComesBackOnTheSameRowWithoutReplaying) {
    makeMenu(3);
    fakes[1]->leftQueued = {keyDown(SDLK_RETURN), joyButton(1), keyDown(SDLK_RETURN)};
    script.at[1] = {keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)};
    script.at[2] = {keyDown(SDLK_RETURN)};  // the frame after the return: still ignored
    script.at[4] = {keyDown(SDLK_ESCAPE)};
    runList();
    EXPECT_EQ(order, (std::vector<int>{2}));
    EXPECT_EQ(rows.back(), 1);
}

TEST_F(StageList, EnterTwoFramesAfterTheReturnPlaysAgain) {
    makeMenu(3);
    fakes[1]->leftQueued = {keyDown(SDLK_RETURN)};
    script.at[1] = {keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)};
    script.at[3] = {keyDown(SDLK_RETURN)};
    script.at[5] = {keyDown(SDLK_ESCAPE)};
    runList();
    EXPECT_EQ(order, (std::vector<int>{2, 2}));
}

// The stage takes the stick's events, its release included: back in the
// list, the next push steps even in the direction held on the way in.
TEST_F(StageList, StickPushedAgainAfterAStageSteps) {
    makeMenu(3);
    script.at[1] = {joyAxis(1, 20000)};
    script.at[2] = {joyButton(1)};
    script.at[3] = {joyAxis(1, 20000)};
    script.at[5] = {keyDown(SDLK_ESCAPE)};
    runList();
    EXPECT_EQ(order, (std::vector<int>{2}));
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[3], 2);
}

// Escape and Enter in one frame: Escape saves and the menu will leave, Enter
// still starts the run; what the run records must reach the file too.
TEST_F(StageList, RunStartedInTheFrameOfAnEscapeIsSaved) {
    makeMenu(1);
    for (FakeStage* fake : fakes) fake->outcome = GameOver;
    script.at[1] = {keyDown(SDLK_ESCAPE), keyDown(SDLK_RETURN)};
    script.install(seam);
    menu->run(false);
    EXPECT_EQ(order, (std::vector<int>{1}));
    ScoreFile saved;
    EXPECT_EQ(saved.scoreAt(0), 100);
    EXPECT_EQ(saved.scoreAt(8), 100);
}

// Unlimited lives change nothing in the list: 24 lives, as always.
TEST_F(StageList, UnlimitedLivesStillStartWithTwentyFour) {
    makeMenu(1);
    script.at[1] = {keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)};  // the menu's entry 1
    script.at[2] = {keyDown(SDLK_RETURN)};
    script.eachFrame = [&](long wait) {
        if (wait >= 4) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    menu->run(true);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(fakes[0]->handedLives, 24);
}

// A window closed while the splash shows ends the program as it does in the
// menu: no stage starts and the scores are saved.
TEST_F(StageList, WindowClosedDuringTheSplashLeavesAndSaves) {
    makeMenu(1);
    script.at[1] = {keyDown(SDLK_RETURN)};
    script.at[2] = {quitEvent()};  // queued during the splash's wait
    script.install(seam);
    menu->run(false);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(std::filesystem::exists("Save/Save.zrd"));
}

// The same mend in the main menu: the arcade run is not restarted by what
// the last stage left queued, and a window close it left is still honoured.
TEST_F(StageList, MenuDropsWhatTheArcadeRunLeftButNotAWindowClose) {
    makeMenu(1);
    for (FakeStage* fake : fakes) fake->outcome = GameOver;
    fakes[0]->leftQueued = {keyDown(SDLK_RETURN), joyButton(1)};
    script.at[1] = {keyDown(SDLK_RETURN)};
    script.eachFrame = [&](long) {
        if (!order.empty()) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    menu->run(false);
    EXPECT_EQ(order, (std::vector<int>{1}));

    order.clear();
    fakes[0]->leftQueued = {keyDown(SDLK_RETURN), quitEvent()};
    InputScript again;  // the clock's waits go on counting from the first run
    bool entered = false;
    again.eachFrame = [&](long) {
        if (!entered) pushEvents({keyDown(SDLK_RETURN)});
        entered = true;
    };
    again.install(seam);
    menu->run(false);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_TRUE(std::filesystem::exists("Save/Save.zrd"));
}

// A stage-list try shorter than 15 s of play keeps no replay, so that a few
// quick tries never push real runs out of the last twenty.
struct TryCase {
    const char* name;
    int frames;
    bool kept;
};
void PrintTo(const TryCase& c, std::ostream* out) { *out << c.name; }

class StageListTry : public StageList, public ::testing::WithParamInterface<TryCase> {};

TEST_P(StageListTry, KeepsAReplayOnlyFromFifteenSecondsOfPlay) {
    makeMenu(1);
    fakes[0]->framesShown = GetParam().frames;
    script.at[1] = {keyDown(SDLK_RETURN)};
    script.eachFrame = [&](long) {
        if (!order.empty()) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    runList();
    ASSERT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(ReplayStore().runs().size(), GetParam().kept ? 1u : 0u);
    EXPECT_TRUE(std::filesystem::exists("Save/Save.zrd")) << "saved as the try ends";
}

INSTANTIATE_TEST_SUITE_P(Lengths, StageListTry,
                         ::testing::Values(TryCase{"NoFrameAtAll", 0, false}, TryCase{"JustUnder", 1153, false},
                                           TryCase{"FifteenSeconds", 1154, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
