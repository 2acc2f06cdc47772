#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 2's devil: crosses the field sideways from the edge it starts on,
// hovers firing, then rushes out on the far side. Only shots of its colour hurt it.
// Section 0 of stage 2's sprite set.
class DarkDiable : public RegularEnemy {
public:
    DarkDiable(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
               Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
};
