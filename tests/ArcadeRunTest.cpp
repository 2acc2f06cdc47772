// The arcade chain over stand-in stages that return chosen outcomes.
#include <gtest/gtest.h>

#include <vector>

#include "app/MainMenu.h"
#include "app/ScoreFile.h"
#include "engine/VirtualSeam.h"
#include "stages/Stage.h"
#include "TestSupport.h"

namespace {

// Plays nothing: adds its points, keeps or loses lives, and reports what it is told.
class FakeStage : public Stage {
public:
    FakeStage(SDL_Surface* screen, int outcome, int points, std::vector<int>& order, int number)
        : Stage(screen, 13), outcome(outcome), points(points), order(order), number(number) {}
    void run() override {
        order.push_back(number);
        handedLives = lives;
        handedScore = score;
        result = outcome;
        if (outcome == Quit) score = 0;
        else score += points;
        if (outcome == Cleared) lives -= 1;
    }
    int outcome, points;
    int handedLives = -1, handedScore = -1;
    std::vector<int>& order;
    int number;
};

struct ArcadeCase {
    const char* name;
    bool unlimited;
    std::vector<int> outcomes;  // stage 1 onwards; the run stops at the first that is not cleared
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
        int outcome = k < static_cast<int>(c.outcomes.size()) ? c.outcomes[k] : Cleared;
        fakes.push_back(new FakeStage(screen, outcome, 100 * (k + 1), order, k + 1));
        menu.replaceStage(k, fakes.back());
    }
    // Entry 0 from the menu, then leave without saving (window-close saves, so use the file's state in memory).
    InputScript script;
    script.at[1] = {keyDown(SDLK_RETURN)};
    script.eachFrame = [&](long wait) {
        if (wait == 4) pushEvents({keyDown(SDLK_UP), keyDown(SDLK_UP), keyDown(SDLK_UP)});
        if (wait == 5) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    menu.run(c.unlimited);

    std::vector<int> scores;
    for (int slot = 0; slot < 9; ++slot) scores.push_back(menu.getScoreFile().scoreAt(slot));
    EXPECT_EQ(scores, c.expectedScores);
    EXPECT_EQ(menu.getProgress(), c.expectedProgress);
    // Lives and score are handed from each stage to the next.
    const int startLives = c.unlimited ? 99999 : 24;
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(fakes[i]->handedLives, startLives - static_cast<int>(i)) << "stage " << i + 1;
        EXPECT_EQ(fakes[i]->handedScore, 100 * static_cast<int>(i * (i + 1) / 2)) << "stage " << i + 1;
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
        ArcadeCase{"AllNineCleared", false, {}, {100, 300, 600, 1000, 1500, 2100, 2800, 4500, 4500}, 8},
        ArcadeCase{"UnlimitedClearsRecordNothing", true, {Cleared, Cleared, GameOver},
                   {0, 0, 600, 0, 0, 0, 0, 0, 600}, 1},
        ArcadeCase{"UnlimitedAllNine", true, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
