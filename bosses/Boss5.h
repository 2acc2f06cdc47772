#pragma once
#include "bosses/Boss.h"

// Stage 5's boss: a tall machine that assembles itself in place, then stands
// firing from the eight guns on its flanks on paths of its own drawing, and,
// once it has lost a third of its hit points, adds double spirals.
class Boss5 : public Boss {
public:
    static constexpr Body body = {.w = 314, .h = 344, .marginX = 60, .marginY = 25};

    Boss5(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;

private:
    Bullet gunBullet(int gun);
    Bullet spiralBullet(int arm);
};
