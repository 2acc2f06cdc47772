#pragma once
#include "bosses/Boss.h"

// Stage 6's boss: a floating creature that fires rotating rings of twenty
// bullets and grows twice around its own centre, at 2000 and at 1000 hit
// points, each time with larger images, a larger hit box and new attacks.
class Boss6 : public Boss {
public:
    Boss6(SDL_Surface* screen, int x, int y, int w, int h, int marginX, int marginY, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;
    void endExtras(const PhaseRow& row) override;

private:
    // Size and hit margins of a grown form, from the constructed ones.
    struct GrownForm {
        Uint16 w, h;
        int marginX, marginY;
    };

    void grow(int form);
    void fireRing(int imagePair, int centreX, int centreY);
    void fireDrops();

    GrownForm grown2, grown3;
    int ringAngle = 0;
};
