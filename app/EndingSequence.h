#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

#include "engine/ImageSequence.h"
#include "engine/Owned.h"

class ScrollingBackground;

// Played once after the last stage is cleared: three finale animations in
// turn under the rolling credits and their music, then the closing
// animation under falling snow, in silence. Each phase lasts until the
// player dismisses it.
class EndingSequence {
public:
    EndingSequence(SDL_Surface* screen, int framePeriodMs);
    ~EndingSequence();
    EndingSequence(const EndingSequence&) = delete;
    EndingSequence& operator=(const EndingSequence&) = delete;

    void run();

    // Read by scripts that watch the sequence: the phase (1 or 2), the
    // finale set and the picture shown in the current frame.
    int currentPhase() const { return phase; }
    int currentSet() const { return set; }
    int currentPicture() const { return frame; }
    const ScrollingBackground& getCreditsRoll() const { return *creditsRoll; }
    const ScrollingBackground& getSnowLayer() const { return *snowLayer; }

private:
    // Whether one event dismisses the phase.
    static bool dismisses(const SDL_Event& event, bool inputArmed);

    SDL_Surface* screen;
    int framePeriodMs;
    ImageSequence finishFrames;
    ImageSequence finishAFrames;
    ImageSequence finishBFrames;
    ImageSequence endFrames;
    std::unique_ptr<ScrollingBackground> snowLayer;
    std::unique_ptr<ScrollingBackground> creditsRoll;
    OwnedMusic creditsMusic;

    int phase = 0;
    int set = 0;
    int frame = 0;
};
