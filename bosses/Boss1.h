#pragma once
#include "bosses/Boss.h"

// Stage 1's boss: a demon hawk that descends, slides aside, comes back and
// then loops through idling volleys, sweeping lanes and diving crosses.
class Boss1 : public Boss {
public:
    Boss1(SDL_Surface* screen, int x, int y, int w, int h, int marginX, int marginY, Uint32 startTicks);

protected:
    void fire() override;
};
