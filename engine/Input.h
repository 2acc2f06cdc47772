#pragma once
#include <SDL.h>

#include "engine/Settings.h"

class GamePad;

// Every key, button and stick movement becomes an action here, through the
// player's bindings. Play reads what is held once a frame; menus and panels
// read their steps from the events the seam hands them.

// The stick's one rule: -1 below -threshold, +1 above threshold, else 0.
int stickZone(Sint16 value, int threshold);
// In play a direction needs the stick beyond this...
const int playStickDeadZone = 3200;
// ...and a menu steps beyond this.
const int menuStickThreshold = 3000;

// What the player holds in one frame. The two sources stay apart because a
// replay keeps them apart; `holds` is where they meet.
struct HeldInput {
    Uint8 keys = 0;  // one bit per Action from Up to WeaponC, held on its key
    Uint8 pad = 0;   // one bit per PadFlag

    bool holds(Action action) const;
    bool operator==(const HeldInput& other) const { return keys == other.keys && pad == other.pad; }
    bool operator!=(const HeldInput& other) const { return !(*this == other); }
};
// The actions a frame can hold: the four directions and the three weapons.
const int heldActionCount = 7;

// Reads the frame's input: the keyboard through the seam, the pad (null when
// there is none) through its buttons and stick. An installed seam tap records
// it, or stands in for it while a replay plays. Read once a frame.
HeldInput readHeldInput(GamePad* pad);
// The same read of the seam's keyboard and the pad, with no tap in between.
HeldInput readLiveInput(GamePad* pad);

// A menu's steps from the stick: one step when axis 1 leaves the centre for
// a side, none while it stays there.
class MenuStick {
public:
    // -1 (up), +1 (down) or 0 for one axis event.
    int push(const SDL_JoyAxisEvent& event);
    // As `push`, and also takes the frame's other queued axis events off the
    // queue, noting where the stick went, so they cannot step in later frames;
    // the first of them that pushes off centre gives the step.
    int pushAndDrain(const SDL_JoyAxisEvent& event);
    // Back from a game mode, which took the stick's events: where the stick
    // went meanwhile is unknown, so the next push off centre steps.
    void recentre() { zone = 0; }

private:
    int zone = 0;  // -1 up, 0 centre, +1 down
};
