#pragma once
#include "stages/StageLoop.h"

// A dead town at dusk: 44 birds, then the demon hawk.
class Stage1 : public StageLoop {
public:
    Stage1(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
};
