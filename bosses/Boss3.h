#pragma once
#include "bosses/Boss.h"

// Stage 3's boss: it never moves. It animates in the middle of the field and
// fires rings of twelve bullets from fixed points around itself, one of them
// aimed at the hero, adding close cross bursts once down to half its hit points.
class Boss3 : public Boss {
public:
    static constexpr Body body = {.w = 70, .h = 62, .marginX = 30, .marginY = 25};

    Boss3(SDL_Surface* screen, Position at, Uint32 startTicks);

protected:
    void fire() override;
    void phaseExtras(const PhaseRow& row, int& dx, int& dy) override;

private:
    void fireRing(BulletKind kind, int imagePair, bool aimed);
    void fireBurst(const Volley& burst);
};
