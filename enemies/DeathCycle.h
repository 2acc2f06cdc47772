#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include "enemies/Enemy.h"

// How every enemy and boss ends: its explosion strip played step by step,
// the sound at the first step, then `lingerFrames` frames unseen before it
// may be removed. An enemy that flies off skips straight to the end.
class DeathCycle {
public:
    struct Strip {
        SDL_Surface* image;  // frames side by side
        Mix_Chunk* sound;
        int frameW, frameH;
        int periodMs;  // at least this long a step
        int steps;
    };
    explicit DeathCycle(const Strip& strip) : strip(strip) {}

    // Killed: the next drawn step starts the explosion with its sound.
    void begin() { justBegun = true; }
    // Gone without explosion or sound: removable at the next linger frame.
    void skip() {
        step = strip.steps;
        afterFrames = lingerFrames;
    }
    bool exploding() const { return step < strip.steps; }
    // Draws the explosion's step centred on `owner`; true on the first one.
    bool drawStep(SDL_Surface* screen, const SDL_Rect& owner);
    // Counts one frame after the explosion: true on the one frame the owner may go.
    bool lingerEnds() { return afterFrames++ == lingerFrames; }

private:
    Strip strip;
    int step = 0;
    Uint32 lastStepTicks = 0;
    bool justBegun = false;
    int afterFrames = 0;
};
