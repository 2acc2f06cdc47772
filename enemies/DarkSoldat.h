#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 7's soldier: walks across the field from one side, firing pairs of
// heavy bullets that drop, stop, then spread down; it runs out of ammunition
// after 8 volleys.
class DarkSoldat : public RegularEnemy {
public:
    static constexpr Body body = {.w = 74, .h = 75, .marginX = 33, .marginY = 33};

    DarkSoldat(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }

private:
    int volleysFired = 0;
};
