#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 6's jellyfish: falls, then drifts aside as it falls. One shot kills
// it, and it bursts into three slow bullets as it dies.
class DarkMetroid : public RegularEnemy {
public:
    static constexpr Body body = {.w = 32, .h = 29, .marginX = 13, .marginY = 5};

    DarkMetroid(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }
    void onDeath() override;

private:
    int fallSpeed;
    int drift;  // -1, 0 or +1 pixel a frame once it has fallen `moveFrames` frames
};
