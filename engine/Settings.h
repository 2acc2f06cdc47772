#pragma once
#include <SDL.h>

#include <string>

// What a player can change and the game remembers between runs. The
// defaults are the game as designed: full volume, full screen, the arrow
// keys, G, F and D, and joystick buttons 0, 1 and 2 for the weapons.
enum class Action { Up, Down, Left, Right, WeaponA, WeaponB, WeaponC, Pause };
const int actionCount = 8;

// The joystick buttons a player can choose: the three weapons and pause.
enum class PadAction { WeaponA, WeaponB, WeaponC, Pause };
const int padActionCount = 4;

// The largest window size a settings file may ask for.
const int largestWindowSetting = 16;

struct Settings {
    int musicVolume = 10;    // 0..10, 10 is the mixer's full volume
    int effectsVolume = 10;  // 0..10
    bool fullScreen = true;
    // The window is this many times 640 x 480, as far as the screen allows.
    int windowScale = 1;
    // Big flashes (a boss lit up by a hit, the last stages' pulsing skies)
    // at most three a second and dimmed, for players whom flashing harms.
    bool reducedFlashing = false;
    SDLKey keys[actionCount] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d, SDLK_p};
    int buttons[padActionCount] = {0, 1, 2, 7};
    // The scoreboard runs are submitted to (http:// or https://); empty, the
    // game sends nothing anywhere. The name shown there, and the secret that
    // keeps it this player's, made at the first submission.
    std::string board;
    std::string boardName;
    std::string boardToken;

    SDLKey key(Action action) const { return keys[static_cast<int>(action)]; }
    int button(PadAction action) const { return buttons[static_cast<int>(action)]; }

    // Gives `action` the key; an action that had it takes the action's old
    // key instead, so no key ever does two things.
    void bindKey(Action action, SDLKey key);
    // The same for joystick buttons.
    void bindButton(PadAction action, int button);
};

// The settings in force for this run, read by every screen and the hero.
Settings& gameSettings();
