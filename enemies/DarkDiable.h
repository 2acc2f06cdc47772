#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 2's devil: crosses the field sideways from the edge it starts on,
// hovers firing, then rushes out on the far side. Only shots of its colour hurt it.
class DarkDiable : public RegularEnemy {
public:
    static constexpr Body body = {.w = 41, .h = 40, .marginX = 18, .marginY = 18};

    DarkDiable(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
