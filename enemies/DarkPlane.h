#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 4's bomber: drops in, hovers firing from two guns, then banks out of
// the nearer side still firing, or dives out of the bottom without firing.
// Section 0 of stage 4's sprite set.
class DarkPlane : public RegularEnemy {
public:
    DarkPlane(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
              Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
