/*
 * Sleeps until the planned tick, then plans from after the sleep; a frame already late plans from
 * `nowTicks`.
 */
#include "engine/FrameTimer.h"

#include "engine/Seam.h"

FrameTimer::FrameTimer(Uint32 nowTicks, int periodMs)
    : nextFrameTicks(nowTicks + periodMs), periodMs(periodMs) {}

void FrameTimer::waitFrame(Uint32 nowTicks) {
    if (nextFrameTicks > nowTicks) {
        sleepMs(nextFrameTicks - nowTicks);
        nextFrameTicks = currentTicks() + periodMs;
    } else {
        nextFrameTicks = nowTicks + periodMs;
    }
}
