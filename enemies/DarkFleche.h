#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 5's arrow: rises from the bottom of the field, slowly at first, then
// faster, firing a three-way volley every tenth frame.
class DarkFleche : public RegularEnemy {
public:
    static constexpr Body body = {.w = 64, .h = 81, .marginX = 25, .marginY = 20};

    DarkFleche(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
