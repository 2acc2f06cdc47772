/*
 * Plays the ending in two phases on one FrameLoop. First, three finish animations take turns
 * behind rising credits with the credits music. Then, once the music fades, an end animation loops
 * under falling snow. Each phase runs until dismisses accepts an event, and a quit request between
 * phases skips the second. phase, set and frame are members updated as it plays.
 */
#include "app/EndingSequence.h"

#include <string>

#include "engine/Assets.h"
#include "engine/FrameLoop.h"
#include "engine/Graphics.h"
#include "engine/QuitRequest.h"
#include "stages/ScrollingBackground.h"

namespace {

const SDL_Rect wholeScreen = makeRect(0, 0, 640, 480);
// Each picture stays 11 frames (the very first one 10).
const int picturePeriod = 10;
// A set plays its eight pictures ten times before the next set.
const int passesPerSet = 10;

// An animation stored back and forth: name1 to name5, then name4 down to name2.
ImageSequence loadBackAndForth(const std::string& name) {
    // Frames 0 to 7 map to pictures 1 to 5 and back to 2, so going from frame 7 to 0 continues the
    // motion.
    const int pictures[8] = {1, 2, 3, 4, 5, 4, 3, 2};
    return loadImageSequence(pictures, 8,
                             [&](int number) { return "./Images/End/" + name + std::to_string(number) + ".png"; });
}

}  // namespace

// Every picture, both scrolling layers and the music are loaded here, before run.
EndingSequence::EndingSequence(SDL_Surface* screen, int framePeriodMs)
    : screen(screen), framePeriodMs(framePeriodMs) {
    finishFrames = loadBackAndForth("Finish");
    finishAFrames = loadBackAndForth("FinishA");
    finishBFrames = loadBackAndForth("FinishB");
    endFrames = loadBackAndForth("End");
    const char* snow = "./Images/End/Neige.png";
    snowLayer = std::make_unique<ScrollingBackground>(screen, snow, snow, snow, snow,
                                                      ScrollingBackground::WrapScroll, wholeScreen, true);
    const char* credits = "./Images/End/Credit.png";
    creditsRoll = std::make_unique<ScrollingBackground>(screen, credits, credits, credits, credits,
                                                        ScrollingBackground::RisingStrip,
                                                        makeRect(260, 480, 400, 3480), false);
    creditsMusic = loadMusic("Sound/Credit.ogg");
}

EndingSequence::~EndingSequence() = default;

// A window close returns true whether or not input is armed.
bool EndingSequence::dismisses(const SDL_Event& event, bool inputArmed) {
    // Closing the window leaves the game, not just this phase.
    if (event.type == SDL_QUIT) return true;
    // Enter does nothing: it is what players hammer through the stage report.
    bool leave = (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) || event.type == SDL_JOYBUTTONDOWN;
    // Escape or any joystick button counts only once the first frame has advanced, so a key still
    // held from before does not skip the credits.
    return leave && inputArmed;
}

void EndingSequence::run() {
    playMusic(creditsMusic, -1);
    FrameLoop loop(screen, framePeriodMs);
    bool inputArmed = false;  // armed after the first frame, for both phases
    bool done = false;
    auto onEvent = [&](const SDL_Event& event) {
        if (dismisses(event, inputArmed)) done = true;
        return FrameLoop::ReadOn;
    };

    phase = 1;
    set = 0;
    frame = 0;
    int tick = 1;
    int cycle = 0;
    // set picks one of the three sequences, 0 to 2; the vectors are not changed during play, so
    // these pointers stay valid.
    SDL_Surface* const* sets[3] = {finishFrames.data(), finishAFrames.data(), finishBFrames.data()};
    loop.play({
        .draw =
            [&] {
                blitAt(sets[set][frame], screen, wholeScreen);
                creditsRoll->update(1);
            },
        .onEvent = onEvent,
        .advance =
            [&] {
                // frame moves on every 11 advances; after frame 7 one pass is done, and ten passes
                // (8 × 11 × 10 = 880 frames) move to the next set, wrapping after FinishB to
                // Finish.
                if (tick == picturePeriod) {
                    tick = 0;
                    if (++frame > 7) {
                        frame = 0;
                        if (++cycle == passesPerSet) {
                            cycle = 0;
                            set = (set + 1) % 3;
                        }
                    }
                } else {
                    ++tick;
                }
                // Still true during the second phase, since it is never cleared.
                inputArmed = true;
            },
        .finished = [&] { return done; },
    });
    // Fades out over 500 ms, and nothing new plays in the second phase.
    Mix_FadeOutMusic(500);
    if (programQuitRequested()) return;

    phase = 2;
    frame = 0;
    // Starting at 0 gives every end picture, the first included, 11 frames.
    tick = 0;
    done = false;
    loop.play({
        .draw =
            [&] {
                blitAt(endFrames[frame], screen, wholeScreen);
                snowLayer->update(4);
            },
        .onEvent = onEvent,
        .advance =
            [&] {
                if (tick == picturePeriod) {
                    tick = 0;
                    // Loops the eight pictures until dismissed.
                    frame = (frame + 1) % 8;
                } else {
                    ++tick;
                }
            },
        .finished = [&] { return done; },
    });
}
