#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 5's falling block: drops straight through the field at its own speed.
// Its stage gives it a colour no weapon matches, so it cannot be destroyed,
// only dodged. Never fires.
class DarkBloc : public RegularEnemy {
public:
    static constexpr Body body = {.w = 30, .h = 30, .marginX = 15, .marginY = 15};

    DarkBloc(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }

private:
    int fallSpeed;
};
