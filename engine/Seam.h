#pragma once
#include <SDL.h>

// Every read of the tick count, every delay, the keyboard state and the
// flip of a finished frame go through here. The game uses SDL directly; tests and headless runs install a virtual
// clock with scripted keys, so a whole stage can run far faster than real time.
class Seam {
public:
    virtual ~Seam() = default;
    virtual Uint32 ticks() = 0;
    virtual void delay(Uint32 ms) = 0;
    virtual Uint8* keyState() = 0;
    virtual void flip(SDL_Surface* screen) = 0;
};

// Routes to the installed seam, or to SDL when none is installed.
Uint32 currentTicks();
void sleepMs(Uint32 ms);
Uint8* keyboardState();
// Shows the finished frame (SDL_Flip).
void flipScreen(SDL_Surface* screen);

// Installs `seam` (not owned); null restores SDL.
void installSeam(Seam* seam);
