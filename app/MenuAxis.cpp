#include "app/MenuAxis.h"

namespace {
const int axisThreshold = 3000;
}

bool MenuAxis::track(const SDL_JoyAxisEvent& event) {
    if (event.axis != 1) return false;
    int newZone = event.value < -axisThreshold ? -1 : event.value > axisThreshold ? 1 : 0;
    bool entered = newZone != 0 && newZone != zone;
    zone = newZone;
    return entered;
}

int MenuAxis::step(const SDL_JoyAxisEvent& event) {
    int direction = track(event) ? zone : 0;
    SDL_Event queued[32];
    int count;
    while ((count = SDL_PeepEvents(queued, 32, SDL_GETEVENT, SDL_JOYAXISMOTIONMASK)) > 0)
        for (int i = 0; i < count; ++i) track(queued[i].jaxis);
    return direction;
}
