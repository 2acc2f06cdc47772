#pragma once
#include <SDL.h>

#include "engine/Input.h"

// Every read of the tick count, every delay, the keyboard state, the event
// queue and the flip of a finished frame go through here. The game uses SDL
// directly; tests and headless runs install a virtual clock with scripted
// keys, so a whole stage can run far faster than real time.
class Seam {
public:
    virtual ~Seam() = default;
    virtual Uint32 ticks() = 0;
    virtual void delay(Uint32 ms) = 0;
    virtual Uint8* keyState() = 0;
    virtual void flip(SDL_Surface* screen) = 0;
    virtual bool poll(SDL_Event* event) { return SDL_PollEvent(event) != 0; }
};

// The game clock: the installed seam's ticks less every pause, so schedules,
// explosions and timed waits resume exactly where a pause stopped them.
Uint32 currentTicks();
// The seam's own ticks, running through pauses.
Uint32 realTicks();
void pauseGameClock();
void resumeGameClock();
bool gameClockPaused();

void sleepMs(Uint32 ms);
// Shows the finished frame (SDL_Flip).
void flipScreen(SDL_Surface* screen);

// Listens in on, or stands in for, what the game reads through the free
// functions below while it plays: a replay records it, or plays it back. The
// reads of a paused game (the pause panel's) pass it by unless it asks for them.
class SeamTap {
public:
    virtual ~SeamTap() = default;
    // Whether it also sees what is read while the game clock is paused.
    virtual bool throughPauses() const { return false; }
    // `gameTicks`: what the game clock reads without the tap.
    virtual Uint32 ticks(Uint32 gameTicks) = 0;
    // `live`: what the player holds this frame; the tap hands on what the
    // game is to act on.
    virtual HeldInput held(const HeldInput& live) = 0;
    virtual bool poll(SDL_Event* event) = 0;
    virtual void delay(Uint32 ms) = 0;
    virtual void flip(SDL_Surface* screen) = 0;
    // The game clock runs again after a pause; `leftStage`: the pause panel
    // ended the stage.
    virtual void resumed(bool /*leftStage*/) {}
};

// Installs `tap` (not owned); null removes it.
void installSeamTap(SeamTap* tap);
// The pause panel is about to end the stage.
void noteLeavingFromPause();

// What pollEvent hands on without a tap.
bool pollSeam(SDL_Event* event);
// The frame's held input as the game is to see it: `live`, or what an
// installed tap stands in for it.
HeldInput tappedInput(const HeldInput& live);
// The installed seam's own keyboard, delay and flip, without a tap.
Uint8* seamKeyState();
void seamDelay(Uint32 ms);
void seamFlip(SDL_Surface* screen);

// Takes the next event a screen should see. What every screen shares is
// handled on the way: F11 and Alt+Return switch the display and F12 saves a
// screenshot (neither is handed on), and a window close asks the whole
// program to quit (and is handed on, for the screen to leave).
bool pollEvent(SDL_Event* event);
// The window lost the input focus or was minimised.
bool losesFocus(const SDL_Event& event);

// Takes up to `max` queued stick events off the queue, oldest first: how
// many it took.
int takeQueuedStickEvents(SDL_Event* events, int max);
// Drops every queued key, button and stick event; a window close stays.
void dropQueuedInput();
// A window close is queued, or the program was asked to quit.
bool windowCloseQueued();

// What a long wait must not hold back, for the seams' delays to call every
// slice: F11 / Alt+Return switch the display and a resized window is redrawn
// at once, and a window close or signal asks the program to quit (its event
// stays queued). Every other event stays queued in order. True when the
// program is to quit, and the wait should end.
bool listenDuringWait();
// How often a long wait listens.
const Uint32 waitSliceMs = 10;

// Installs `seam` (not owned); null restores SDL. The game clock starts
// unpaused with the new seam.
void installSeam(Seam* seam);
// The seam installed now, to put back after standing in for it.
Seam* installedSeam();
