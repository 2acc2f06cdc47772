#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 7's soldier: walks across the field from one side, firing pairs of
// heavy bullets that drop, stop, then spread down; it runs out of ammunition
// after 8 volleys. Section 1 of stage 7's sprite set.
class DarkSoldat : public RegularEnemy {
public:
    DarkSoldat(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
               Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }

private:
    int volleysFired = 0;
};
