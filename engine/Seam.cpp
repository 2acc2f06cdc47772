/*
 * Routes ticks, delays, the keyboard, frame flips and events through one installed Seam, by
 * default the SDL-backed one. A SeamTap may also stand in for the game's reads. The game clock is
 * the seam's ticks less the time spent in pauses, and while paused it stays frozen at the moment
 * the pause began. Every event passes a shared filter that handles display switching, resizing and
 * screenshots, and turns a window close into a program-wide quit request while still handing the
 * close on. Long delays are cut into slices so the queue is heard during the wait.
 */
#include "engine/Seam.h"

#include "engine/Display.h"
#include "engine/QuitRequest.h"
#include "engine/platform/Platform.h"

namespace {

bool isKey(const SDL_Event& event, SDLKey key) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == key;
}

bool isDisplaySwitch(const SDL_Event& event) {
    return isKey(event, SDLK_F11) || (isKey(event, SDLK_RETURN) && (event.key.keysym.mod & KMOD_ALT));
}

// F11 / Alt+Return and a resized window belong to the display, whichever
// screen or wait they come in: acted on, and not handed on.
bool takenByDisplay(const SDL_Event& event) {
    if (isDisplaySwitch(event)) {
        toggleDisplayMode();
        return true;
    }
    if (event.type == SDL_VIDEORESIZE) {
        resizeWindow(event.resize.w, event.resize.h);
        return true;
    }
    return false;
}

// The whole queue, taken out and put back while a long wait listens.
SDL_Event waitingEvents[256];

class SdlSeam : public Seam {
public:
    Uint32 ticks() override { return SDL_GetTicks(); }
    // A 35 ms delay runs three 10 ms slices, listening before each one, then a final 5 ms. The
    // delay ends early once a quit is requested.
    void delay(Uint32 ms) override {
        while (ms > waitSliceMs) {
            if (listenDuringWait()) return;
            platform::delay(waitSliceMs);
            ms -= waitSliceMs;
        }
        platform::delay(ms);
    }
    Uint8* keyState() override { return platform::keyboardState(); }
    void flip(SDL_Surface* screen) override { presentFrame(screen); }
};

SdlSeam sdlSeam;
// installSeam(nullptr) falls back to this SDL seam.
Seam* installed = &sdlSeam;

SeamTap* tap = nullptr;
bool leavingFromPause = false;

// Game time lost to pauses, and while paused the seam's ticks when it began.
Uint32 pausedMs = 0;
bool paused = false;
Uint32 pauseStart = 0;

}  // namespace

bool listenDuringWait() {
    if (programQuitRequested()) return true;
    SDL_PumpEvents();
    const int count = platform::takeEvents(waitingEvents, 256, platform::EventKinds::All);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Event& event = waitingEvents[i];
        if (takenByDisplay(event)) continue;
        // Stays queued for the screen that reads it, which leaves on it.
        if (event.type == SDL_QUIT) requestProgramQuit();
        waitingEvents[kept++] = event;
    }
    // The kept events go back in their original order for the screens to read; only display events
    // are consumed.
    platform::putBackEvents(waitingEvents, kept);
    return programQuitRequested();
}

Uint32 realTicks() { return installed->ticks(); }

namespace {
// While paused, a tap sees reads only if it asks for them; otherwise the reads go straight to the
// seam.
SeamTap* activeTap() { return tap && (!paused || tap->throughPauses()) ? tap : nullptr; }
}  // namespace

Uint32 currentTicks() {
    // Paused at 5000 with 1200 ms already lost to earlier pauses, the clock reads 3800 until it
    // resumes.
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
    // Resuming at 6500 after pausing at 5000 adds 1500, so the clock goes on from where it
    // stopped.
    pausedMs += installed->ticks() - pauseStart;
    // The flag is consumed here, so the tap hears of a leave at most once, on the next resume.
    const bool left = leavingFromPause;
    leavingFromPause = false;
    if (tap) tap->resumed(left);
}

void noteLeavingFromPause() { leavingFromPause = true; }

void installSeamTap(SeamTap* newTap) {
    tap = newTap;
    // A new tap starts without a stale note from the previous pause.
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

HeldInput tappedInput(const HeldInput& live) {
    SeamTap* listening = activeTap();
    return listening ? listening->held(live) : live;
}

int takeQueuedStickEvents(SDL_Event* events, int max) {
    return platform::takeEvents(events, max, platform::EventKinds::JoyAxis);
}

void dropQueuedInput() {
    SDL_PumpEvents();
    SDL_Event event;
    // Takes input events one at a time until none remain; other kinds stay queued.
    while (platform::takeEvents(&event, 1, platform::EventKinds::Input) > 0) {
    }
}

bool windowCloseQueued() {
    if (programQuitRequested()) return true;
    SDL_PumpEvents();
    return platform::eventQueued(platform::EventKinds::Quit);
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
        if (takenByDisplay(*event)) continue;
        if (isKey(*event, SDLK_F12)) {
            // Tests and tools that set their own mode draw straight on the window.
            SDL_Surface* frame = gameSurface() ? gameSurface() : SDL_GetVideoSurface();
            announceScreenshot(saveScreenshot(frame));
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
    // All pause bookkeeping is measured in the old seam's ticks, so it is reset to fit the new
    // seam's clock.
    installed = seam ? seam : &sdlSeam;
    pausedMs = 0;
    paused = false;
    pauseStart = 0;
}

Seam* installedSeam() { return installed; }
