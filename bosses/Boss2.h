#pragma once
#include "bosses/Boss.h"

// Stage 2's boss: a wide armoured machine that stays closed, and unhurt,
// except for a window in every loop when it opens. Fans, spirals and
// crossing volleys change form once it is down to half its hit points.
class Boss2 : public Boss {
public:
    static constexpr Body body = {.w = 394, .h = 194, .marginX = 20, .marginY = 20};

    Boss2(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;
    void endExtras(const PhaseRow& row) override;

private:
    void fireCurtain(int imagePair);
    void fireSpiral();

    // Modes 0 and 4; the first leg of each bullet is drawn anew for every volley.
    Volley curtain;
};
