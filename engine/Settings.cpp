/*
 * Holds one Settings instance shared by the whole program. Rebinding works by swapping: an action
 * that held the key or button takes the rebound action's old one.
 */
#include "engine/Settings.h"

Settings& gameSettings() {
    static Settings settings;
    return settings;
}

void Settings::bindKey(Action action, SDLKey key) {
    SDLKey& own = keys[static_cast<int>(action)];
    for (SDLKey& other : keys)
        if (other == key) other = own;
    own = key;
}

void Settings::bindButton(PadAction action, int button) {
    int& own = buttons[static_cast<int>(action)];
    for (int& other : buttons)
        if (other == button) other = own;
    own = button;
}
