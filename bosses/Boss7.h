#pragma once
#include "bosses/Boss.h"

// Stage 7's boss: it slides in from the left edge of the field, then stands
// and fires paired fans from two guns whose start angles drift from volley to
// volley; at half its hit points it turns to random sprays and swirls for good.
// Moved entirely off the field, it is gone at once, without an explosion.
class Boss7 : public Boss {
public:
    static constexpr Body body = {.w = 300, .h = 208, .marginX = 60, .marginY = 40};

    Boss7(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;
    void endExtras(const PhaseRow& row) override;

private:
    Bullet gunBullet(int gun, int imagePair, BulletKind kind, int angle, int angleStep, int radiusStep);
    void fireSpray();

    int angleA = 18;  // the left gun's fan
    int angleB = 0;   // the right gun's fan
    int fanStep = 1;  // both fans in phase 8
};
