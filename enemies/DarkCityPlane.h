#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 4's small plane: rises from a bottom corner, straight up or slanting
// inward, dropping mines that sink, stop, then drift down for good. Its
// image set depends on its heading.
class DarkCityPlane : public RegularEnemy {
public:
    static constexpr Body body = {.w = 36, .h = 72, .marginX = 14, .marginY = 28};

    DarkCityPlane(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }

private:
    void fire();
};
