#pragma once
#include "enemies/RegularEnemy.h"
#include "enemies/SpriteSet.h"

// Stage 6's jellyfish: falls, then drifts aside as it falls. One shot kills
// it, and it bursts into three slow bullets as it dies. Section 0 of stage 6's
// sprite set.
class DarkMetroid : public RegularEnemy {
public:
    DarkMetroid(SDL_Surface* screen, const SpriteSet& sprites, SDL_Rect rect, int marginX, int marginY,
                Uint32 startTicks);

    static SpriteSectionFiles files();

protected:
    void moveAndFire() override;
    bool animates() const override { return false; }
    void onDeath() override;

private:
    int fallSpeed;
    int drift;  // -1, 0 or +1 pixel a frame once it has fallen `moveFrames` frames
};
