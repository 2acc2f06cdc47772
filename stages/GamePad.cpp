/*
 * Turns the first joystick's two axes and first four buttons into pad flags, kept in one array
 * that every GamePad shares; poll refreshes it, while padState only hands it back.
 */
#include "stages/GamePad.h"

namespace {
Uint8 sharedPadState[padFlagCount];
// A direction counts only when its axis reading goes past 3200 either way, so a stick resting near
// centre sets no direction.
const int deadZone = 3200;
}  // namespace

void readPadState(Sint16 axis0, Sint16 axis1, const Uint8 buttons[4], Uint8 flags[padFlagCount]) {
    flags[PadUp] = axis1 < -deadZone;
    flags[PadDown] = axis1 > deadZone;
    flags[PadLeft] = axis0 < -deadZone;
    flags[PadRight] = axis0 > deadZone;
    for (int button = 0; button < 4; ++button) flags[PadButton0 + button] = buttons[button];
}

GamePad::GamePad() : joystick(nullptr), buttonCount(0) {
    if (SDL_NumJoysticks() >= 1) {
        joystick = SDL_JoystickOpen(0);
        if (joystick) buttonCount = SDL_JoystickNumButtons(joystick);
        SDL_JoystickEventState(SDL_ENABLE);
    }
}

GamePad::~GamePad() {
    if (joystick) SDL_JoystickClose(joystick);
}

Uint8* GamePad::poll() {
    // With no stick or fewer than four buttons, the flags keep their last values, which are all
    // zero until a read.
    if (joystick && buttonCount > 3) {
        const Uint8 buttons[4] = {SDL_JoystickGetButton(joystick, 0), SDL_JoystickGetButton(joystick, 1),
                                  SDL_JoystickGetButton(joystick, 2), SDL_JoystickGetButton(joystick, 3)};
        readPadState(SDL_JoystickGetAxis(joystick, 0), SDL_JoystickGetAxis(joystick, 1), buttons,
                     sharedPadState);
    }
    return sharedPadState;
}

Uint8* GamePad::padState() { return sharedPadState; }
