#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 1's bird: drops in, hovers, then dives out of the field. Never fires.
class DarkBird : public RegularEnemy {
public:
    static constexpr Body body = {.w = 62, .h = 45, .marginX = 28, .marginY = 20};

    DarkBird(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
