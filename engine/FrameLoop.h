#pragma once
#include <SDL.h>

#include <functional>

#include "engine/FrameTimer.h"

// The frame every menu-like screen plays: draw, flip, read the frame's
// events, advance, wait out the frame. What a screen draws and how it answers
// each event stay with the screen; the loop only keeps the order. One loop
// may play several phases in turn: its timer runs on across them.
class FrameLoop {
public:
    // What a screen's event rule asks of the loop after one event.
    enum Reading {
        ReadOn,     // go on with the frame's next event
        NextFrame,  // leave the rest of the queue to the next frame
        LeaveNow,   // stop at once: no advance, no wait
    };
    struct Phase {
        std::function<void()> draw;  // what the frame shows, before the flip
        std::function<Reading(const SDL_Event&)> onEvent;
        std::function<void()> advance;    // after the events, before the wait; may be empty
        std::function<bool()> finished;   // asked once the frame has been waited out
    };

    // The timer starts now.
    FrameLoop(SDL_Surface* screen, int periodMs);

    // Plays frames until `finished` holds at the end of one: true then, false
    // when an event said LeaveNow.
    bool play(const Phase& phase);

private:
    SDL_Surface* screen;
    FrameTimer timer;
};
