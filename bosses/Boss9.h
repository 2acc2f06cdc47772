#pragma once
#include "bosses/Boss.h"

// Stage 9's boss: small, standing in the middle of the field, it animates
// through fourteen images and fills the screen with rings, spirals and
// out-and-back bursts around a slowly swinging base angle. Moved entirely off
// the field, it is gone at once, without an explosion.
class Boss9 : public Boss {
public:
    static constexpr Body body = {.w = 48, .h = 48, .marginX = 8, .marginY = 6};

    Boss9(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;
    void endExtras(const PhaseRow& row) override;

private:
    void placeRing();
    Bullet ringBullet(BulletKind kind, int angle, int angleStep, int radiusStep, int imagePair);
    void swingWithin(int limit);
    void turn();

    int baseAngle = 0;  // of the next volley
    int swingDir = 1;   // the way `baseAngle` swings
};
