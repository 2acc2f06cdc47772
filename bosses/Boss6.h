#pragma once
#include "bosses/Boss.h"

// Stage 6's boss: a floating creature that fires rotating rings of twenty
// bullets and grows twice around its own centre, at 2000 and at 1000 hit
// points, each time with larger images, a larger hit box and new attacks.
class Boss6 : public Boss {
public:
    static constexpr Body body = {.w = 82, .h = 89, .marginX = 35, .marginY = 28};
    // It grows to twice and then three times its size and hit margins.
    static constexpr Body grown2 = {.w = 2 * body.w, .h = 2 * body.h, .marginX = 2 * body.marginX,
                                    .marginY = 2 * body.marginY};
    static constexpr Body grown3 = {.w = 3 * body.w, .h = 3 * body.h, .marginX = 3 * body.marginX,
                                    .marginY = 3 * body.marginY};

    Boss6(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;
    void endExtras(const PhaseRow& row) override;

private:
    void grow(int form);
    void fireRing(int imagePair, int centreX, int centreY);
    void fireDrops();

    int ringAngle = 0;
};
