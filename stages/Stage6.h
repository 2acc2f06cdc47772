#pragma once
#include "stages/StageLoop.h"

// Five hundred and nine small creatures drifting down, then the one that grows.
class Stage6 : public StageLoop {
public:
    Stage6(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
};
