#pragma once
#include "bosses/Boss.h"

// Stage 8's boss: a huge fourteen-gun machine that descends into the top of
// the field and stays armoured, untouchable, through its long first attack.
// Then it opens, can be hurt, cues the stage, and cycles through curtains of
// straight, drifting and aimed bullets. Moved entirely off the field, it is
// gone at once, without an explosion.
class Boss8 : public Boss {
public:
    static constexpr Body body = {.w = 364, .h = 390, .marginX = 25, .marginY = 10};

    Boss8(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;
    void endExtras(const PhaseRow& row) override;

private:
    // Bullet k of a volley of the current `attackMode`; (drawnDx, drawnDy) is mode 0's draw.
    Bullet volleyBullet(int k, int drawnDx, int drawnDy);
    Bullet pathBullet(int gun, int imagePair, Bullet::Leg first, int dx, int dy);
    Bullet aimedBullet(int gun);
};
