#pragma once
#include <SDL.h>

// Up, down, left, right, then buttons 0 to 3; 0 or 1 each. One array shared by
// every pad for the whole program, read by the hero beside the keyboard.
// Buttons 0 to 2 are the three weapons: polling fills them from the buttons
// the settings give the weapons (0, 1 and 2 unless the player chose others).
enum PadFlag { PadUp, PadDown, PadLeft, PadRight, PadButton0, PadButton1, PadButton2, PadButton3 };
const int padFlagCount = 8;

// Rewrites all eight flags from the two main axes and the first four buttons.
// An axis value from -3200 to 3200 clears both of its directions.
void readPadState(Sint16 axis0, Sint16 axis1, const Uint8 buttons[4], Uint8 flags[padFlagCount]);

// Opens the first joystick, if any, and switches joystick events on.
class GamePad {
public:
    GamePad();
    ~GamePad();
    GamePad(const GamePad&) = delete;
    GamePad& operator=(const GamePad&) = delete;

    // Reads the joystick into the shared flags when it has at least four
    // buttons; otherwise leaves them as they are. The weapon flags come from
    // the weapon buttons in gameSettings().
    Uint8* poll();

    // The flags every pad shares, as the last poll left them.
    static Uint8* padState();

private:
    SDL_Joystick* joystick;
    int buttonCount;
};
