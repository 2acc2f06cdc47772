#pragma once
#include "bosses/Boss.h"

// Stage 4's boss: a war machine that fades in where it stands, hovers and
// sways, firing from its two guns; below half health its patterns turn
// denser and it adds a rapid-fire pair of phases.
class Boss4 : public Boss {
public:
    Boss4(SDL_Surface* screen, int x, int y, int w, int h, int marginX, int marginY, Uint32 startTicks);

protected:
    void fire() override;
};
