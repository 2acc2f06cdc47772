#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 4's small plane: rises from a bottom corner, straight up or slanting
// inward, dropping mines that sink, stop, then drift down for good. Its
// image set depends on its heading. Section 1 of stage 4's sprite set.
class DarkCityPlane : public RegularEnemy {
public:
    DarkCityPlane(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
                  Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }

private:
    void fire();
};
