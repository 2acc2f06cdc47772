#include "engine/VirtualSeam.h"

#include "engine/QuitRequest.h"

VirtualSeam::VirtualSeam(Uint32 startTicks) : now(startTicks) { installSeam(this); }

VirtualSeam::~VirtualSeam() { installSeam(nullptr); }

// A long wait listens as the real one does, slice by slice of the clock.
void VirtualSeam::delay(Uint32 ms) {
    Uint32 waited = 0;
    while (ms > waitSliceMs) {
        if (listenDuringWait()) break;
        now += waitSliceMs;
        ms -= waitSliceMs;
        waited += waitSliceMs;
        if (onSlice) onSlice(waited);
    }
    if (!programQuitRequested()) now += ms;
    ++delays;
    if (onDelay) onDelay(delays);
}
