/*
 * Plays one phase at a time on a timer shared across phases: draw, flip, take events until one
 * says stop or next frame, advance, wait, then ask `finished`.
 */
#include "engine/FrameLoop.h"

#include "engine/Seam.h"

FrameLoop::FrameLoop(SDL_Surface* screen, int periodMs) : screen(screen), timer(currentTicks(), periodMs) {}

bool FrameLoop::play(const Phase& phase) {
    for (;;) {
        phase.draw();
        flipScreen(screen);

        SDL_Event event;
        while (pollEvent(&event)) {
            const Reading reading = phase.onEvent(event);
            if (reading == LeaveNow) return false;
            // The events left queued are read first next frame.
            if (reading == NextFrame) break;
        }

        if (phase.advance) phase.advance();
        timer.waitFrame(currentTicks());
        if (phase.finished()) return true;
    }
}
