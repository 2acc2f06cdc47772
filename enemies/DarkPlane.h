#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 4's bomber: drops in, hovers firing from two guns, then banks out of
// the nearer side still firing, or dives out of the bottom without firing.
class DarkPlane : public RegularEnemy {
public:
    static constexpr Body body = {.w = 164, .h = 107, .marginX = 75, .marginY = 10};

    DarkPlane(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
