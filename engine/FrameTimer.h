#pragma once
#include <SDL.h>

// Paces a frame loop: one frame every `periodMs`, measured from the end of
// the previous wait, so a slow frame is never made up for and no frame skipped.
class FrameTimer {
public:
    FrameTimer(Uint32 nowTicks, int periodMs);

    // Called once at the end of every frame with the tick count read just before.
    void waitFrame(Uint32 nowTicks);

    Uint32 getNextFrameTicks() const { return nextFrameTicks; }

private:
    Uint32 nextFrameTicks;
    int periodMs;
};
