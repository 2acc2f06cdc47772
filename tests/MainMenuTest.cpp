// The main menu and its score screen driven by scripted events under the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/MainMenu.h"
#include "app/ScoreFile.h"
#include "engine/Assets.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        // One menu per test, deleted in TearDown.
        menu = new MainMenu(screen, 13);
        // Records the highlighted entry after each frame: selections[0] is the entry after frame
        // 0.
        script.eachFrame = [this](long) { selections.push_back(menu->currentSelection()); };
    }
    void TearDown() override { delete menu; }

    void run() {
        // The script has to be installed before run(), as the menu reads its events through the
        // seam.
        script.install(seam);
        menu->run(false);
    }
    // The score file exists only once something has saved it.
    bool saved() const { return std::filesystem::exists("Save/Save.zrd"); }

    ScratchDir dir;
    VirtualSeam seam;
    InputScript script;
    SDL_Surface* screen = nullptr;
    MainMenu* menu = nullptr;
    std::vector<int> selections;  // selection after each frame
};

struct SelectionCase {
    const char* name;
    std::vector<SDL_Event> frameOne;
    std::vector<SDL_Event> frameTwo;
    std::vector<int> expected;  // after frames 0, 1, 2
};
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class MenuSelection : public MainMenuTest, public ::testing::WithParamInterface<SelectionCase> {};

// Escape in frame 3 ends the menu; only the first three recorded selections are compared.
TEST_P(MenuSelection, MovesAsTheInputSays) {
    script.at[1] = GetParam().frameOne;
    script.at[2] = GetParam().frameTwo;
    script.at[3] = {keyDown(SDLK_ESCAPE)};
    run();
    ASSERT_GE(selections.size(), 3u);
    selections.resize(3);
    EXPECT_EQ(selections, GetParam().expected);
}

// The four entries run from 0 to 3 and wrap at both ends; on axis 1 a push past 3000 steps down
// when positive and up when negative, while axes 0 and 2 are ignored; a frame steps at most once,
// a held stick does not repeat until it has been back to centre, and a key queued after an axis
// event waits for the next frame.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MenuSelection,
    ::testing::Values(
        SelectionCase{"UpWrapsToQuit", {keyDown(SDLK_UP)}, {keyDown(SDLK_UP)}, {0, 3, 2}},
        SelectionCase{"DownWrapsToArcade",
                      {keyDown(SDLK_DOWN), keyDown(SDLK_DOWN), keyDown(SDLK_DOWN)},
                      {keyDown(SDLK_DOWN)},
                      {0, 3, 0}},
        SelectionCase{"AxisAtThresholdDoesNotMove", {joyAxis(1, 3000)}, {joyAxis(1, -3000)}, {0, 0, 0}},
        // The push up after a leading zero in the same frame steps too.
        SelectionCase{"AxisBeyondThresholdMoves", {joyAxis(1, 3001)}, {joyAxis(1, 0), joyAxis(1, -3001)},
                      {0, 1, 0}},
        SelectionCase{"AxisZeroIsIgnored", {joyAxis(0, 32000)}, {joyAxis(2, -32000)}, {0, 0, 0}},
        SelectionCase{"SeveralAxisEventsStepOncePerFrame",
                      {joyAxis(1, 5000), joyAxis(1, 0), joyAxis(1, 5000), joyAxis(1, 9000)},
                      {},
                      {0, 1, 1}},
        SelectionCase{"AnalogStickHeldDoesNotSpin",
                      {joyAxis(1, 4000)},
                      {joyAxis(1, 9000), joyAxis(1, 20000)},
                      {0, 1, 1}},
        SelectionCase{"StickBackToCentreThenOutStepsAgain",
                      {joyAxis(1, -4000)},
                      {joyAxis(1, 100)},
                      {0, 3, 3}},
        SelectionCase{"AxisEndsTheFramesPolling",
                      {joyAxis(0, 100), keyDown(SDLK_DOWN)},
                      {},
                      {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Push (selection 1), centre (still 1), push again (2); the Escape frame records 2 once more.
TEST_F(MainMenuTest, StickReturningToCentreLetsTheNextPushStep) {
    script.at[1] = {joyAxis(1, 8000)};
    script.at[2] = {joyAxis(1, 0)};
    script.at[3] = {joyAxis(1, 8000)};
    script.at[4] = {keyDown(SDLK_ESCAPE)};
    run();
    EXPECT_EQ(selections, (std::vector<int>{0, 1, 1, 2, 2}));
}

TEST_F(MainMenuTest, EnterInTheFirstFrameIsIgnoredButTheButtonIsNot) {
    // Quit is highlighted in frame 0; Enter there is ignored, so the menu
    // lives on until the Escape of frame 1.
    script.at[0] = {keyDown(SDLK_UP), keyDown(SDLK_RETURN)};
    script.at[1] = {keyDown(SDLK_ESCAPE)};
    run();
    // Two delays mean the menu lived through frames 0 and 1.
    EXPECT_EQ(seam.delayCount(), 2);
}

TEST_F(MainMenuTest, ButtonOneActivatesFromTheFirstFrame) {
    // Up highlights Quit; button 0 does nothing, and button 1 activates Quit in frame 0, which
    // ends the menu after one delay.
    script.at[0] = {keyDown(SDLK_UP), joyButton(0), joyButton(1)};
    run();
    EXPECT_EQ(seam.delayCount(), 1);
    // Leaving through Quit writes the score file.
    EXPECT_TRUE(saved());
}

struct LeaveCase {
    const char* name;
    std::vector<SDL_Event> queue;
};
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class MenuLeaving : public MainMenuTest, public ::testing::WithParamInterface<LeaveCase> {};

// The score is recorded before the run, and the file is read back through a fresh ScoreFile, so
// slot 3 holding 4321 proves the save wrote it.
TEST_P(MenuLeaving, SavesTheScoreFile) {
    menu->getScoreFile().recordScore(3, 4321);
    script.at[2] = GetParam().queue;
    run();
    ASSERT_TRUE(saved());
    ScoreFile reread;
    EXPECT_EQ(reread.scoreAt(3), 4321);
}

// Each way of leaving is queued in frame 2.
INSTANTIATE_TEST_SUITE_P(Ways, MenuLeaving,
                         ::testing::Values(LeaveCase{"Escape", {keyDown(SDLK_ESCAPE)}},
                                           LeaveCase{"WindowClose", {quitEvent()}},
                                           LeaveCase{"QuitEntry", {keyDown(SDLK_UP), keyDown(SDLK_RETURN)}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frame 2 moves to entry 1 and opens the stage list with button 1; Escape in frame 4 leaves the
// list and Escape in frame 6 leaves the menu, seven delays in all.
TEST_F(MainMenuTest, StageListComesBackToTheMenuWithItsEntryHighlighted) {
    script.at[2] = {keyDown(SDLK_DOWN), joyButton(1)};
    script.at[4] = {keyDown(SDLK_ESCAPE)};  // leaves the stage list
    script.at[6] = {keyDown(SDLK_ESCAPE)};
    run();
    EXPECT_EQ(selections.back(), 1);
    EXPECT_EQ(seam.delayCount(), 7);
}

// A game mode takes the stick's events: back in the menu, the next push
// steps even in the direction held on the way in.
TEST_F(MainMenuTest, StickPushedAgainAfterAGameModeSteps) {
    // Frame 1 pushes down to entry 1, and the same push after the stage list moves on to entry 2.
    script.at[1] = {joyAxis(1, 20000)};
    script.at[2] = {joyButton(1)};          // the stage list
    script.at[4] = {keyDown(SDLK_ESCAPE)};  // leaves it
    script.at[6] = {joyAxis(1, 20000)};
    script.at[8] = {keyDown(SDLK_ESCAPE)};
    run();
    EXPECT_EQ(selections.back(), 2);
}

TEST_F(MainMenuTest, ScoreScreenShowsTheSlotsRecordedSinceStart) {
    menu->getScoreFile().recordScore(0, 12345);
    menu->getScoreFile().recordScore(8, 120000);
    // Digit image files, indexed by the digit they show and loaded with black keyed out.
    const char* names[10] = {"Zero", "Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit", "Neuf"};
    OwnedSurface digits[10];
    for (int d = 0; d < 10; ++d)
        digits[d] = loadImageKeyed((std::string("./Images/Chiffres_Menu/") + names[d] + ".png").c_str(), 0, 0, 0);
    // Slots are rows 49 px apart from y = 39, with five digits 22 px apart from x = 41; slot 0
    // holds 12345, slot 8 holds 120000, which shows as 99999, and slot 4 was never recorded and
    // shows as 00000.
    const int row0[5] = {1, 2, 3, 4, 5};
    bool checked = false;
    script.eachFrame = [&](long frame) {
        // The check runs once, at frame 1; the Escape pushed afterwards ends the screen.
        if (frame != 1) return;
        checked = true;
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(drawnAt(screen, digits[row0[i]], 41 + 22 * i, 39)) << "slot 0 digit " << i;
            EXPECT_TRUE(drawnAt(screen, digits[9], 41 + 22 * i, 39 + 49 * 8)) << "slot 8 digit " << i;
            EXPECT_TRUE(drawnAt(screen, digits[0], 41 + 22 * i, 39 + 49 * 4)) << "slot 4 digit " << i;
        }
        pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    menu->runScoreScreen();
    EXPECT_TRUE(checked);
}

struct ScoreExitCase {
    const char* name;
    std::vector<SDL_Event> queue;
    bool leaves;
};
void PrintTo(const ScoreExitCase& c, std::ostream* out) { *out << c.name; }

class ScoreScreenExit : public MainMenuTest, public ::testing::WithParamInterface<ScoreExitCase> {};

// A leaving event in frame 0 ends the screen after one delay; anything else lets it run until the
// Escape of frame 3, four delays in all, and the score screen never writes the score file.
TEST_P(ScoreScreenExit, LeavesOnlyOnItsFourEventsFromTheFirstFrame) {
    script.at[0] = GetParam().queue;
    script.at[3] = {keyDown(SDLK_ESCAPE)};
    script.install(seam);
    menu->runScoreScreen();
    EXPECT_EQ(seam.delayCount(), GetParam().leaves ? 1 : 4);
    EXPECT_FALSE(saved());
}

INSTANTIATE_TEST_SUITE_P(
    Events, ScoreScreenExit,
    ::testing::Values(ScoreExitCase{"Escape", {keyDown(SDLK_ESCAPE)}, true},
                      ScoreExitCase{"Enter", {keyDown(SDLK_RETURN)}, true},
                      ScoreExitCase{"WindowClose", {quitEvent()}, true},
                      ScoreExitCase{"ButtonOne", {joyButton(1)}, true},
                      ScoreExitCase{"OtherButton", {joyButton(0)}, false},
                      ScoreExitCase{"Axis", {joyAxis(1, 32000)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
