#pragma once
#include "bosses/Boss.h"

// Stage 4's boss: a war machine that fades in where it stands, hovers and
// sways, firing from its two guns; below half health its patterns turn
// denser and it adds a rapid-fire pair of phases.
class Boss4 : public Boss {
public:
    static constexpr Body body = {.w = 248, .h = 170, .marginX = 110, .marginY = 20};

    Boss4(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
};
