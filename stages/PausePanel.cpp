/*
 * Shows a pause menu over a still, dimmed copy of the stage's last frame and runs its own event
 * loop until the player resumes, leaves, or the window closes. run pauses the game clock, the
 * music and every effect channel first, and undoes all three on the way out after putting the
 * undimmed frame back. Selection and the leave confirmation are kept in members so that scripts
 * can read them.
 */
#include "stages/PausePanel.h"

#include <SDL_mixer.h>

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/Settings.h"

namespace {

const int panelWidth = 320;
const int panelHeight = 240;

bool isKey(const SDL_Event& event, SDLKey key) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == key;
}

bool isPauseKeyOrButton(const SDL_Event& event) {
    const Settings& settings = gameSettings();
    return isKey(event, settings.key(Action::Pause)) || isKey(event, SDLK_PAUSE) ||
           (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == settings.button(PadAction::Pause));
}

// Halves every channel of a 32-bit surface.
void dim(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are pitch bytes apart, and pitch can exceed w times 4, so each row's start comes
        // from pitch.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], surface->format, &r, &g, &b);
            // Going through the surface format keeps the halving right whatever the channel order:
            // (200, 101, 0) becomes (100, 50, 0).
            row[x] = SDL_MapRGB(surface->format, r / 2, g / 2, b / 2);
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

bool isPauseRequest(const SDL_Event& event) { return isPauseKeyOrButton(event) || losesFocus(event); }

PausePanel::PausePanel(SDL_Surface* screen, int framePeriodMs) : screen(screen), framePeriodMs(framePeriodMs) {
    const char* names[4] = {"./Images/Pause/Pause_Resume.png", "./Images/Pause/Pause_Options.png",
                            "./Images/Pause/Pause_Leave.png", "./Images/Pause/Pause_LeaveConfirm.png"};
    for (int i = 0; i < 4; ++i) pictures[i] = loadImage(names[i]);
}

PausePanel::Outcome PausePanel::run() {
    pauseGameClock();
    Mix_PauseMusic();
    Mix_Pause(-1);

    // There are two separate copies. lastFrame is put back on exit, and dimmed is darkened once
    // and then blitted under the panel every frame. If a copy fails, its step is skipped.
    const OwnedSurface lastFrame(SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE));
    const OwnedSurface dimmed(SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE));
    if (dimmed) dim(dimmed);
    const SDL_Rect wholeScreen = makeRect(0, 0, 640, 480);
    // The panel is centred: (640 - 320) / 2 = 160 and (480 - 240) / 2 = 120.
    const SDL_Rect panelRect = makeRect((640 - panelWidth) / 2, (480 - panelHeight) / 2, panelWidth, panelHeight);

    selection = EntryResume;
    confirming = false;
    MenuStick stick;
    Outcome outcome = Resumed;
    bool done = false;
    auto choose = [&]() {
        switch (selection) {
        case EntryResume: done = true; break;
        case EntryOptions:
            if (openOptions) openOptions();
            if (programQuitRequested()) {  // the window was closed in the options
                outcome = WindowClosed;
                done = true;
            }
            break;
        case EntryLeave:
            // The first press on Leave only sets confirming, and the next press, with confirming
            // still set, ends the run.
            if (confirming) {
                outcome = LeaveStage;
                done = true;
            }
            confirming = true;
            break;
        }
    };
    auto moveBy = [&](int step) {
        if (step == 0) return;
        // Adding 3 keeps the value non-negative, so from Resume (0) a step of -1 gives (0 - 1 + 3)
        // % 3 = 2, which is Leave. Any move drops a pending confirmation.
        selection = (selection + step + 3) % 3;
        confirming = false;
    };

    while (!done) {
        if (dimmed) blitAt(dimmed, screen, wholeScreen);
        // Picture 3 is Leave asking to confirm; otherwise the entry index picks its own picture.
        blitAt(pictures[confirming ? 3 : selection], screen, panelRect);
        flipScreen(screen);

        SDL_Event event;
        // Once done is set, the loop reads no more events this frame.
        while (!done && pollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                outcome = WindowClosed;
                done = true;
            } else if (isPauseKeyOrButton(event) || isKey(event, SDLK_ESCAPE)) {
                done = true;
            } else if (isKey(event, SDLK_UP)) {
                moveBy(-1);
            } else if (isKey(event, SDLK_DOWN)) {
                moveBy(1);
            } else if (isKey(event, SDLK_RETURN) ||
                       (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == 1)) {
                choose();
            } else if (event.type == SDL_JOYAXISMOTION) {
                moveBy(stick.push(event.jaxis));
            }
        }
        if (!done) sleepMs(framePeriodMs);
    }

    // The stage goes on from the very frame it left.
    if (lastFrame) blitAt(lastFrame, screen, wholeScreen);
    Mix_ResumeMusic();
    Mix_Resume(-1);
    if (outcome == LeaveStage) noteLeavingFromPause();
    resumeGameClock();
    return outcome;
}
