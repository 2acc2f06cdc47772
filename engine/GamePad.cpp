/*
 * Turns the first joystick's two main axes and four buttons into eight 0/1 flags held in one array
 * for the whole program. poll rewrites the array only when a pad with at least four buttons is
 * open; padState returns it untouched.
 */
#include "engine/GamePad.h"

#include "engine/Input.h"
#include "engine/Settings.h"

namespace {
// Static, so every flag reads 0 until a poll writes it.
Uint8 sharedPadState[padFlagCount];
}  // namespace

void readPadState(Sint16 axis0, Sint16 axis1, const Uint8 buttons[4], Uint8 flags[padFlagCount]) {
    // Negative axis 1 is up, negative axis 0 is left; both sides are tested against the same dead
    // zone.
    flags[PadUp] = stickZone(axis1, playStickDeadZone) < 0;
    flags[PadDown] = stickZone(axis1, playStickDeadZone) > 0;
    flags[PadLeft] = stickZone(axis0, playStickDeadZone) < 0;
    flags[PadRight] = stickZone(axis0, playStickDeadZone) > 0;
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
    if (joystick && buttonCount > 3) {
        // The weapon flags follow the buttons the player chose; a button the
        // pad does not have reads as released.
        const Settings& settings = gameSettings();
        // Even with four or more buttons, a chosen button can lie past the pad's last one.
        auto held = [&](int button) -> Uint8 {
            return button < buttonCount ? SDL_JoystickGetButton(joystick, button) : 0;
        };
        const Uint8 buttons[4] = {held(settings.button(PadAction::WeaponA)), held(settings.button(PadAction::WeaponB)),
                                  held(settings.button(PadAction::WeaponC)), held(3)};
        readPadState(SDL_JoystickGetAxis(joystick, 0), SDL_JoystickGetAxis(joystick, 1), buttons,
                     sharedPadState);
    }
    return sharedPadState;
}

Uint8* GamePad::padState() { return sharedPadState; }
