#include "engine/VirtualSeam.h"

#include "engine/QuitRequest.h"

VirtualSeam::VirtualSeam(Uint32 startTicks) : now(startTicks) { installSeam(this); }

VirtualSeam::~VirtualSeam() { installSeam(nullptr); }

// A long wait listens as the real one does, slice by slice of the clock.
void VirtualSeam::delay(Uint32 ms) {
    while (ms > waitSliceMs) {
        if (listenDuringWait()) break;
        now += waitSliceMs;
        ms -= waitSliceMs;
        if (onSlice) onSlice(now);
    }
    if (!programQuitRequested()) now += ms;
    ++delays;
    if (onDelay) onDelay(delays);
}
