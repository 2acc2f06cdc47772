#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 5's arrow: rises from the bottom of the field, slowly at first, then
// faster, firing a three-way volley every tenth frame. Section 1 of stage 5's
// sprite set.
class DarkFleche : public RegularEnemy {
public:
    DarkFleche(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
               Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
