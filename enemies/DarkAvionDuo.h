#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 7's twin-engined plane: dives straight down through the field,
// firing two bullets aside every tenth frame.
class DarkAvionDuo : public RegularEnemy {
public:
    static constexpr Body body = {.w = 92, .h = 124, .marginX = 40, .marginY = 25};

    DarkAvionDuo(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }
};
