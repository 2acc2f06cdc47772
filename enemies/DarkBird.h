#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 1's bird: drops in, hovers, then dives out of the field. Never fires.
class DarkBird : public RegularEnemy {
public:
    DarkBird(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
             Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
