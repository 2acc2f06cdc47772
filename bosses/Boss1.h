#pragma once
#include "bosses/Boss.h"

// Stage 1's boss: a demon hawk that descends, slides aside, comes back and
// then loops through idling volleys, sweeping lanes and diving crosses.
class Boss1 : public Boss {
public:
    static constexpr Body body = {.w = 42, .h = 56, .marginX = 15, .marginY = 20};

    Boss1(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
};
