#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 5's alien: comes in across an edge, swerves aside, then charges on
// in red. Shots only hurt it once it has turned red. Never fires.
class DarkAlien : public RegularEnemy {
public:
    static constexpr Body body = {.w = 48, .h = 48, .marginX = 20, .marginY = 20};

    DarkAlien(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }

private:
    int swerve;  // -4 or +4 across its heading while it swerves
};
