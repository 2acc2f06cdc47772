/*
 * Turns the keyboard, the pad and the stick into actions. Each frame gives a bitmask of held
 * actions, read from the bindings and the pad flags. Menus step from axis 1 of the stick, whose
 * zone is tracked so that only a move into a side gives a step.
 */
#include "engine/Input.h"

#include "engine/GamePad.h"
#include "engine/Seam.h"

int stickZone(Sint16 value, int threshold) { return value < -threshold ? -1 : value > threshold ? 1 : 0; }

bool HeldInput::holds(Action action) const {
    // Indexed by Action value, so this order must match the Action order from Up to WeaponC.
    static const PadFlag flagOf[heldActionCount] = {PadUp,      PadDown,    PadLeft,   PadRight,
                                                    PadButton0, PadButton1, PadButton2};
    const int index = static_cast<int>(action);
    if (index >= heldActionCount) return false;
    return ((keys >> index) & 1) || ((pad >> flagOf[index]) & 1);
}

HeldInput readLiveInput(GamePad* pad) {
    HeldInput held;
    if (pad) {
        const Uint8* flags = pad->poll();
        for (int flag = 0; flag < padFlagCount; ++flag)
            if (flags[flag]) held.pad |= 1 << flag;
    }
    const Uint8* keys = seamKeyState();
    const Settings& settings = gameSettings();
    for (int action = 0; action < heldActionCount; ++action)
        if (keys[settings.key(static_cast<Action>(action))]) held.keys |= 1 << action;
    return held;
}

HeldInput readHeldInput(GamePad* pad) { return tappedInput(readLiveInput(pad)); }

int MenuStick::push(const SDL_JoyAxisEvent& event) {
    if (event.axis != 1) return 0;
    const int newZone = stickZone(event.value, menuStickThreshold);
    // Going from 0 to +1 steps +1, and so does -1 to +1. Staying at +1, or going back to 0, gives
    // no step.
    const bool entered = newZone != 0 && newZone != zone;
    zone = newZone;
    return entered ? zone : 0;
}

int MenuStick::pushAndDrain(const SDL_JoyAxisEvent& event) {
    int direction = push(event);
    SDL_Event queued[32];
    int count;
    // A push can follow a jitter of the other axis or a leading zero in the
    // same frame: the first push off centre among them steps.
    while ((count = takeQueuedStickEvents(queued, 32)) > 0)
        for (int i = 0; i < count; ++i) {
            // Every event is still pushed so the zone ends where the stick last went, but only the
            // first nonzero step is kept.
            const int step = push(queued[i].jaxis);
            if (direction == 0) direction = step;
        }
    return direction;
}
