#pragma once
#include "bosses/Boss.h"

// Stage 5's boss: a tall machine that assembles itself in place, then stands
// firing from the eight guns on its flanks on paths of its own drawing, and,
// once it has lost a third of its hit points, adds double spirals.
class Boss5 : public Boss {
public:
    Boss5(SDL_Surface* screen, int x, int y, int w, int h, int marginX, int marginY, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;

private:
    Bullet gunBullet(int gun);
    Bullet spiralBullet(int arm);
};
