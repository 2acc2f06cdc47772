#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 3's dragonfly: drops in, hovers firing seven-bullet volleys, then
// drops out.
class DarkLibel : public RegularEnemy {
public:
    static constexpr Body body = {.w = 160, .h = 120, .marginX = 10, .marginY = 60};

    DarkLibel(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
