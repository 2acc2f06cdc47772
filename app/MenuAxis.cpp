#include "app/MenuAxis.h"
#include "engine/platform/Platform.h"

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
    // A push can follow a jitter of the other axis or a leading zero in the
    // same frame: the first push off centre among them steps.
    while ((count = platform::takeEvents(queued, 32, platform::EventKinds::JoyAxis)) > 0)
        for (int i = 0; i < count; ++i)
            if (track(queued[i].jaxis) && direction == 0) direction = zone;
    return direction;
}
