#pragma once
#include "enemies/RegularEnemy.h"

// Stage 2's large plane: comes down into the top of the field, sprays two
// fans of bullets for a long while, then climbs back out. It loads and frees
// its own art and sounds, as no sprite set carries them.
class DarkVoltaPlane : public RegularEnemy {
public:
    DarkVoltaPlane(SDL_Surface* screen, SDL_Rect rect, int marginX, int marginY, Uint32 startTicks);

protected:
    void moveAndFire() override;

private:
    void fire();
};
