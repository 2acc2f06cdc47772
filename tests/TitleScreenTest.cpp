// The title's three phases driven by scripted events under the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TitleScreen.h"
#include "engine/Assets.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

namespace {

// dir is declared first, so the working directory is already the scratch one when SetUp builds the
// title and it loads its art.
class TitleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        title = new TitleScreen(screen, 13);
        // One entry per wait gives phases a value per frame; a test may replace this callback.
        script.eachFrame = [this](long) { phases.push_back(title->currentPhase()); };
    }
    void TearDown() override { delete title; }

    int run() {
        // Installing just before run empties the queue and pushes frame 0's events.
        script.install(seam);
        return title->run();
    }

    ScratchDir dir;
    VirtualSeam seam;
    InputScript script;
    SDL_Surface* screen = nullptr;
    TitleScreen* title = nullptr;
    std::vector<int> phases;  // phase after each frame
};

// The Enter at frame 0 is dropped, so phase 1 holds until the Enter at frame 3 is polled; the
// joystick button at 5 moves phase 2 to 3, and the Enter at 7 returns TitleStart.
TEST_F(TitleScreenTest, EnterInTheVeryFirstFrameIsIgnoredAndLaterAccepted) {
    script.at[0] = {keyDown(SDLK_RETURN)};
    script.at[3] = {keyDown(SDLK_RETURN)};
    script.at[5] = {joyButton(2)};
    script.at[7] = {keyDown(SDLK_RETURN)};
    EXPECT_EQ(run(), TitleStart);
    EXPECT_EQ(phases, (std::vector<int>{1, 1, 1, 1, 2, 2, 3}));
}

// phaseThreeQueue is pushed at frame 4, once Escapes at 1 and 2 have skipped the first two phases.
struct TitleCase {
    const char* name;
    std::vector<SDL_Event> phaseThreeQueue;
    int expected;
};
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class TitlePhaseThree : public TitleScreenTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitlePhaseThree, ReturnsWhatTheQueueAsksFor) {
    script.at[1] = {keyDown(SDLK_ESCAPE)};
    script.at[2] = {keyDown(SDLK_ESCAPE)};
    script.at[4] = GetParam().phaseThreeQueue;
    // Catches queues that end nothing: in OtherKeysWait Space and the axis are ignored, so only
    // this Escape ends the run, giving TitleQuit.
    script.at[6] = {keyDown(SDLK_ESCAPE)};
    EXPECT_EQ(run(), GetParam().expected);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Queues, TitlePhaseThree,
    ::testing::Values(
        TitleCase{"EscapeThenEnterStarts", {keyDown(SDLK_ESCAPE), keyDown(SDLK_RETURN)}, TitleStart},
        TitleCase{"EscapeAloneQuits", {keyDown(SDLK_ESCAPE)}, TitleQuit},
        TitleCase{"WindowCloseQuits", {quitEvent()}, TitleQuit},
        // A close wins over an Enter queued after it: the program is leaving.
        TitleCase{"WindowCloseBeforeEnterQuits", {quitEvent(), keyDown(SDLK_RETURN)}, TitleQuit},
        TitleCase{"JStartsUnlimited", {keyDown(SDLK_j)}, TitleStartUnlimited},
        TitleCase{"AnyButtonStarts", {joyButton(3)}, TitleStart},
        TitleCase{"OtherKeysWait", {keyDown(SDLK_SPACE), joyAxis(1, 30000)}, TitleQuit}),
    [](const auto& info) { return std::string(info.param.name); });

// J arrives in phase 1 and again in phase 2; neither starts unlimited play, so the final Enter
// gives plain TitleStart.
TEST_F(TitleScreenTest, JDoesNothingBeforeTheTitlePhase) {
    script.at[2] = {keyDown(SDLK_j)};
    script.at[3] = {keyDown(SDLK_ESCAPE)};
    script.at[5] = {keyDown(SDLK_j)};
    script.at[6] = {keyDown(SDLK_ESCAPE)};
    script.at[8] = {keyDown(SDLK_RETURN)};
    EXPECT_EQ(run(), TitleStart);
    EXPECT_EQ(phases, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 3}));
}

TEST_F(TitleScreenTest, TheCoinShowsNineteenFramesThenBlinksEveryFortyOne) {
    // The title phase draws the coin for frames 0-18, hides it 19-39, shows it again from 40.
    std::vector<bool> coinShown;
    SDL_Surface* probe = nullptr;
    script.at[1] = {keyDown(SDLK_ESCAPE)};
    script.at[2] = {keyDown(SDLK_ESCAPE)};
    script.eachFrame = [&](long frame) {
        // The screen seen at wait n is what frame n - 1 drew; the title starts at frame 3.
        if (frame >= 4) {
            // Loaded once, lazily; black is keyed so drawnAt skips the coin's background pixels.
            if (!probe) {
                probe = SDL_LoadBMP("./Images/Titre/Coin.bmp");
                SDL_SetColorKey(probe, SDL_SRCCOLORKEY, SDL_MapRGB(probe->format, 0, 0, 0));
            }
            // Converted to the screen's format each frame so drawnAt compares matching 32-bit
            // layouts.
            SDL_Surface* coin = SDL_DisplayFormat(probe);
            coinShown.push_back(drawnAt(screen, coin, 160, 400));
            SDL_FreeSurface(coin);
        }
        if (frame == 4 + 45) pushEvents({keyDown(SDLK_RETURN)});
    };
    script.install(seam);
    EXPECT_EQ(title->run(), TitleStart);
    SDL_FreeSurface(probe);
    ASSERT_GE(coinShown.size(), 44u);
    // Entry 0 is title frame 0, since wait 4 shows what frame 3 drew.
    for (int frame = 0; frame < 44; ++frame)
        EXPECT_EQ(coinShown[frame], frame < 19 || frame >= 40) << "title frame " << frame;
}

// The credits go 1 2 3 4 5 4 3 2 and round again, the first picture for 10
// frames and every later one for 11.
TEST_F(TitleScreenTest, CreditPicturesHoldElevenFramesTheFirstTen) {
    const int order[8] = {1, 2, 3, 4, 5, 4, 3, 2};
    // Slot 0 stays empty so indexes match picture numbers.
    OwnedSurface pictures[6];
    for (int n = 1; n <= 5; ++n)
        pictures[n] = loadImage(("./Images/Titre/Programmer" + std::to_string(n) + ".png").c_str());
    std::vector<int> shown, expected;
    script.eachFrame = [&](long frame) {
        // The screen seen at wait n is what frame n - 1 drew.
        if (frame < 1 || frame > 120) return;
        // Stays 0 when nothing matches; if several match, the highest number wins.
        int picture = 0;
        for (int n = 1; n <= 5; ++n)
            if (drawnAt(screen, pictures[n], 0, 0)) picture = n;
        shown.push_back(picture);
        const long f = frame - 1;
        // For f = 9 the index is 0 (picture 1); f = 10 gives 1 (picture 2); f = 21 gives 2
        // (picture 3); f = 87 gives (1 + 7) % 8 = 0, picture 1 again.
        expected.push_back(order[f < 10 ? 0 : (1 + (f - 10) / 11) % 8]);
    };
    script.at[121] = {keyDown(SDLK_ESCAPE)};  // ends each phase in turn
    script.at[122] = {keyDown(SDLK_ESCAPE)};
    script.at[123] = {keyDown(SDLK_ESCAPE)};
    EXPECT_EQ(run(), TitleQuit);
    EXPECT_EQ(shown, expected);
}

}  // namespace
