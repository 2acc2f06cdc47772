// Pausing a stage: the game clock stops, so a stage paused for minutes plays
// the very frames of one never paused, and the panel's entries do what they say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/VirtualSeam.h"
#include "engine/Random.h"
#include "hero/Hero.h"
#include "stages/Stage1.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

SDL_Event focusLost() {
    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = SDL_ACTIVEEVENT;
    event.active.gain = 0;
    event.active.state = SDL_APPINPUTFOCUS;
    return event;
}

Uint64 screenHash(SDL_Surface* screen) {
    Uint64 hash = 1469598103934665603ull;
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < screen->w / 2; ++x) {
            Uint64 pair;
            std::memcpy(&pair, row + 8 * x, 8);
            hash = (hash ^ pair) * 1099511628211ull;
        }
    }
    SDL_UnlockSurface(screen);
    return hash;
}

// What one frame left behind: where it was, the hero, the score and every pixel.
struct FrameState {
    long frame;
    int heroX, heroY, lives, score, kills;
    Uint64 pixels;
    bool operator==(const FrameState& o) const {
        return frame == o.frame && heroX == o.heroX && heroY == o.heroY && lives == o.lives && score == o.score &&
               kills == o.kills && pixels == o.pixels;
    }
};

// A pause: when the stage reaches `frame` (counted in waits of the stage-clear
// sequence once the boss is gone, when `inClear`), `pause` is queued; while
// paused the clock runs on by `pausedMs` and `resume` ends the pause.
struct PausePlan {
    long frame;
    bool inClear;
    std::vector<SDL_Event> pause;
    Uint32 pausedMs;
    std::vector<SDL_Event> resume;
};

// Plays stage 1 to its end with the autopilot, pausing as planned, and
// returns the state at every wait the game clock ran through.
std::vector<FrameState> playStageOne(SDL_Surface* screen, const std::vector<PausePlan>& plans, int& pausesSeen) {
    seedRandom(1);  // every run draws the same enemy positions
    VirtualSeam seam{1000};
    clearProgramQuit();
    Stage1 stage(screen, 13);
    stage.setLives(99999);
    stage.setScore(0);
    std::vector<FrameState> states;
    size_t next = 0;
    long clearWaits = -1;
    int pausedWaits = 0;
    pausesSeen = 0;
    InputScript script;
    script.frameLimit = 40000;
    script.eachFrame = [&](long) {
        if (gameClockPaused()) {
            if (++pausedWaits == 1) ++pausesSeen;
            if (pausedWaits == 3) seam.advance(plans[next - 1].pausedMs);
            if (pausedWaits == 5) pushEvents(plans[next - 1].resume);
            return;
        }
        pausedWaits = 0;
        const Hero* hero = stage.getHero();
        if (!hero) return;
        if (clearWaits >= 0 || (!stage.getSlots().empty() && !stage.getSlots().back())) ++clearWaits;
        states.push_back({stage.getFrame(), hero->getRect().x, hero->getRect().y, hero->getLives(),
                          stage.getScore(), stage.getKills(), screenHash(screen)});
        if (next < plans.size()) {
            const PausePlan& plan = plans[next];
            if (plan.inClear ? clearWaits == plan.frame : (clearWaits < 0 && stage.getFrame() == plan.frame)) {
                pushEvents(plan.pause);
                ++next;
            }
        }
        autopilot(seam, stage);
    };
    script.install(seam);
    stage.run();
    EXPECT_EQ(stage.getResult(), Cleared);
    return states;
}

// Ten minutes in the panel, brief pauses by every key and by focus loss,
// in play, in the boss fight and in the stage-clear sequence: the game
// plays the same frames, pixel for pixel, as when nothing was paused.
TEST(Pause, PausedStagePlaysTheFramesOfAnUnpausedOne) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    int pauses = 0;
    const std::vector<FrameState> straight = playStageOne(screen, {}, pauses);
    ASSERT_GT(straight.size(), 1000u);

    const std::vector<PausePlan> plans = {
        {200, false, {keyDown(SDLK_p)}, 600000, {keyDown(SDLK_p)}},
        {700, false, {keyDown(SDLK_PAUSE)}, 40, {keyDown(SDLK_ESCAPE)}},
        {1500, false, {focusLost()}, 5000, {keyDown(SDLK_PAUSE)}},
        {2500, false, {joyButton(7)}, 77, {joyButton(7)}},
        {150, true, {keyDown(SDLK_p)}, 600000, {keyDown(SDLK_RETURN)}},  // Return on Resume
    };
    const std::vector<FrameState> paused = playStageOne(screen, plans, pauses);
    EXPECT_EQ(pauses, 5);
    ASSERT_EQ(paused.size(), straight.size());
    for (size_t i = 0; i < straight.size(); ++i)
        ASSERT_TRUE(paused[i] == straight[i]) << "first difference at wait " << i << ", frame " << straight[i].frame;
}

// What the panel does with each entry, driven from a pause in play.
struct PanelCase {
    const char* name;
    std::vector<SDL_Event> inPanel;  // one event a wait
    int result;
    bool optionsOpened;
    bool programQuits;
    bool leavesFromThePanel;
};
void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.name; }

class PausePanelEntries : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PausePanelEntries, DoWhatTheySay) {
    const PanelCase& c = GetParam();
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam{1000};
    clearProgramQuit();
    Stage1 stage(screen, 13);
    stage.setLives(24);
    stage.setScore(500);
    bool optionsOpened = false;
    stage.openOptions = [&]() { optionsOpened = true; };
    size_t fed = 0;
    long pausedAt = -1;
    InputScript script;
    script.frameLimit = 3000;
    script.eachFrame = [&](long wait) {
        if (stage.getFrame() == 20 && pausedAt < 0 && !gameClockPaused()) {
            pushEvents({keyDown(SDLK_p)});
            pausedAt = wait;
        }
        if (gameClockPaused() && fed < c.inPanel.size()) pushEvents({c.inPanel[fed++]});
        // Back in play: leave the stage as a player would.
        if (!gameClockPaused() && pausedAt >= 0 && fed == c.inPanel.size() && stage.getFrame() > 20)
            pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    stage.run();
    EXPECT_EQ(stage.getResult(), c.result);
    EXPECT_EQ(optionsOpened, c.optionsOpened);
    EXPECT_EQ(programQuitRequested(), c.programQuits);
    EXPECT_FALSE(gameClockPaused());
    // Left through the panel, the stage ends before playing on.
    if (c.leavesFromThePanel) {
        EXPECT_EQ(stage.getFrame(), 21);  // paused in the poll of frame 21
        EXPECT_EQ(stage.getScore(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PausePanelEntries,
    ::testing::Values(
        PanelCase{"ResumeThenEscape", {keyDown(SDLK_RETURN)}, Quit, false, false, false},
        PanelCase{"OptionsOpensTheHookThenResume",
                  {keyDown(SDLK_DOWN), keyDown(SDLK_RETURN), keyDown(SDLK_ESCAPE)}, Quit, true, false, false},
        PanelCase{"LeaveNeedsASecondPress",
                  {keyDown(SDLK_UP), keyDown(SDLK_RETURN), keyDown(SDLK_RETURN)}, Quit, false, false, true},
        PanelCase{"LeaveByStickAndButton", {joyAxis(1, -20000), joyButton(1), joyButton(1)}, Quit, false, false,
                  true},
        PanelCase{"WindowCloseLeavesTheProgram", {quitEvent()}, Quit, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Moving away from Leave stage forgets the first press.
TEST(PausePanelConfirm, MovingAwayCancelsTheLeave) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam{1000};
    clearProgramQuit();
    Stage1 stage(screen, 13);
    stage.setLives(24);
    stage.setScore(500);
    std::vector<SDL_Event> panel = {keyDown(SDLK_UP), keyDown(SDLK_RETURN), keyDown(SDLK_DOWN), keyDown(SDLK_UP),
                                    keyDown(SDLK_RETURN), keyDown(SDLK_p)};
    size_t fed = 0;
    bool paused = false;
    InputScript script;
    script.frameLimit = 3000;
    script.eachFrame = [&](long) {
        if (stage.getFrame() == 20 && !paused) {
            pushEvents({keyDown(SDLK_p)});
            paused = true;
        }
        if (gameClockPaused() && fed < panel.size()) pushEvents({panel[fed++]});
        if (stage.getFrame() == 60) pushEvents({keyDown(SDLK_ESCAPE)});
    };
    script.install(seam);
    stage.run();
    // The second Return only asked again: the stage played on to the Escape.
    EXPECT_EQ(stage.getFrame(), 61);
}

}  // namespace
