#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 3's dragonfly: drops in, hovers firing seven-bullet volleys, then
// drops out. Section 0 of stage 3's sprite set.
class DarkLibel : public RegularEnemy {
public:
    DarkLibel(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
              Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
