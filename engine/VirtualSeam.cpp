#include "engine/VirtualSeam.h"

VirtualSeam::VirtualSeam(Uint32 startTicks) : now(startTicks) { installSeam(this); }

VirtualSeam::~VirtualSeam() { installSeam(nullptr); }

void VirtualSeam::delay(Uint32 ms) {
    now += ms;
    ++delays;
    if (onDelay) onDelay(delays);
}
