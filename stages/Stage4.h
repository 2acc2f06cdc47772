#pragma once
#include "stages/StageLoop.h"

// Bombers and city planes over a city at night, then the fading fortress.
class Stage4 : public StageLoop {
public:
    Stage4(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
};
