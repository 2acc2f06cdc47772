#include "engine/Seam.h"

#include "engine/Display.h"
#include "engine/QuitRequest.h"

namespace {

bool windowClosePending() {
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}

class SdlSeam : public Seam {
public:
    Uint32 ticks() override { return SDL_GetTicks(); }
    // Long waits (intro cards, splash, the pause after a stage) end early on
    // a window close, so quitting never waits for them.
    void delay(Uint32 ms) override {
        const Uint32 slice = 20;
        while (ms > slice) {
            if (programQuitRequested() || windowClosePending()) return;
            SDL_Delay(slice);
            ms -= slice;
        }
        SDL_Delay(ms);
    }
    Uint8* keyState() override { return SDL_GetKeyState(nullptr); }
    void flip(SDL_Surface* screen) override { SDL_Flip(screen); }
};

SdlSeam sdlSeam;
Seam* installed = &sdlSeam;

SeamTap* tap = nullptr;
bool leavingFromPause = false;

// Game time lost to pauses, and while paused the seam's ticks when it began.
Uint32 pausedMs = 0;
bool paused = false;
Uint32 pauseStart = 0;

bool isKey(const SDL_Event& event, SDLKey key) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == key;
}

bool isDisplaySwitch(const SDL_Event& event) {
    return isKey(event, SDLK_F11) || (isKey(event, SDLK_RETURN) && (event.key.keysym.mod & KMOD_ALT));
}

}  // namespace

Uint32 realTicks() { return installed->ticks(); }

namespace {
SeamTap* activeTap() { return tap && (!paused || tap->throughPauses()) ? tap : nullptr; }
}  // namespace

Uint32 currentTicks() {
    const Uint32 ticks = (paused ? pauseStart : installed->ticks()) - pausedMs;
    SeamTap* listening = activeTap();
    return listening ? listening->ticks(ticks) : ticks;
}

void pauseGameClock() {
    if (paused) return;
    paused = true;
    pauseStart = installed->ticks();
}

void resumeGameClock() {
    if (!paused) return;
    paused = false;
    pausedMs += installed->ticks() - pauseStart;
    const bool left = leavingFromPause;
    leavingFromPause = false;
    if (tap) tap->resumed(left);
}

void noteLeavingFromPause() { leavingFromPause = true; }

void installSeamTap(SeamTap* newTap) {
    tap = newTap;
    leavingFromPause = false;
}

bool gameClockPaused() { return paused; }

void seamDelay(Uint32 ms) { installed->delay(ms); }
Uint8* seamKeyState() { return installed->keyState(); }
void seamFlip(SDL_Surface* screen) { installed->flip(screen); }

void sleepMs(Uint32 ms) {
    if (SeamTap* listening = activeTap()) listening->delay(ms);
    else seamDelay(ms);
}

Uint8* keyboardState() {
    SeamTap* listening = activeTap();
    return listening ? listening->keyState() : seamKeyState();
}

void flipScreen(SDL_Surface* screen) {
    if (SeamTap* listening = activeTap()) listening->flip(screen);
    else seamFlip(screen);
}

bool pollEvent(SDL_Event* event) {
    SeamTap* listening = activeTap();
    return listening ? listening->poll(event) : pollSeam(event);
}

bool pollSeam(SDL_Event* event) {
    while (installed->poll(event)) {
        if (isDisplaySwitch(*event)) {
            toggleDisplayMode();
            continue;
        }
        if (isKey(*event, SDLK_F12)) {
            saveScreenshot(SDL_GetVideoSurface());
            continue;
        }
        if (event->type == SDL_QUIT) requestProgramQuit();
        return true;
    }
    return false;
}

bool losesFocus(const SDL_Event& event) {
    return event.type == SDL_ACTIVEEVENT && !event.active.gain &&
           (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE));
}

void installSeam(Seam* seam) {
    installed = seam ? seam : &sdlSeam;
    pausedMs = 0;
    paused = false;
    pauseStart = 0;
}
