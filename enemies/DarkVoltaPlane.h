#pragma once
#include "enemies/RegularEnemy.h"

// Stage 2's large plane: comes down into the top of the field, sprays two
// fans of bullets for a long while, then climbs back out. It loads and frees
// its own art and sounds, as no sprite set carries them.
class DarkVoltaPlane : public RegularEnemy {
public:
    static constexpr Body body = {.w = 234, .h = 217, .marginX = 60, .marginY = 30};

    DarkVoltaPlane(SDL_Surface* screen, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;

private:
    void fire();
};
