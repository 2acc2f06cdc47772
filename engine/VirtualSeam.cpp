#include "engine/VirtualSeam.h"

#include "engine/QuitRequest.h"

VirtualSeam::VirtualSeam(Uint32 startTicks) : now(startTicks) { installSeam(this); }

VirtualSeam::~VirtualSeam() { installSeam(nullptr); }

// A long wait listens as the real one does, slice by slice of the clock.
void VirtualSeam::delay(Uint32 ms) {
    Uint32 waited = 0;
    bool endedEarly = false;
    while (ms > waitSliceMs) {
        endedEarly = listenDuringWait();
        if (endedEarly) break;
        now += waitSliceMs;
        ms -= waitSliceMs;
        waited += waitSliceMs;
        if (onSlice) onSlice(waited);
    }
    if (!endedEarly) now += ms;
    ++delays;
    if (onDelay) onDelay(delays);
}
