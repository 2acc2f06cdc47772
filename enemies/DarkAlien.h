#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 5's alien: comes in across an edge, swerves aside, then charges on
// in red. Shots only hurt it once it has turned red. Never fires.
// Section 0 of stage 5's sprite set.
class DarkAlien : public RegularEnemy {
public:
    DarkAlien(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
              Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }

private:
    int swerve;  // -4 or +4 across its heading while it swerves
};
