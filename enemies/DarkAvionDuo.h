#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 7's twin-engined plane: dives straight down through the field,
// firing two bullets aside every tenth frame. Section 0 of stage 7's sprite set.
class DarkAvionDuo : public RegularEnemy {
public:
    DarkAvionDuo(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
                 Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }
};
