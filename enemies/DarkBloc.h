#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 5's falling block: drops straight through the field at its own speed.
// Its stage gives it a colour no weapon matches, so it cannot be destroyed,
// only dodged. Never fires. Section 2 of stage 5's sprite set.
class DarkBloc : public RegularEnemy {
public:
    DarkBloc(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
             Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }

private:
    int fallSpeed;
};
