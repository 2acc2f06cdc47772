#pragma once
#include <functional>

#include "engine/Display.h"
#include "engine/Seam.h"

// A clock that only moves when the game waits, and a keyboard that holds
// what the script pressed. Installs itself for its lifetime.
class VirtualSeam : public Seam {
public:
    explicit VirtualSeam(Uint32 startTicks = 1000);
    ~VirtualSeam() override;
    VirtualSeam(const VirtualSeam&) = delete;
    VirtualSeam& operator=(const VirtualSeam&) = delete;

    Uint32 ticks() override { return now; }
    void delay(Uint32 ms) override;
    Uint8* keyState() override { return keys; }
    // Presenting costs milliseconds a frame headless and shows nobody anything.
    void flip(SDL_Surface* screen) override {
        if (showFrames) presentFrame(screen);
    }
    bool showFrames = false;

    void press(SDLKey key) { keys[key] = 1; }
    void release(SDLKey key) { keys[key] = 0; }
    // Lets the clock run on by itself, as work inside a frame would.
    void advance(Uint32 ms) { now += ms; }

    // Number of delays so far; a frame loop waits once per frame.
    long delayCount() const { return delays; }
    // Called after every delay with the new count: the place to script input.
    std::function<void(long)> onDelay;
    // Called as a wait passes each slice, with the milliseconds waited so
    // far: the place to script what happens in the middle of a long one.
    std::function<void(Uint32 waitedMs)> onSlice;

private:
    Uint32 now;
    long delays = 0;
    Uint8 keys[SDLK_LAST] = {};
};
