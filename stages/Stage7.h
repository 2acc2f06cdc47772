#pragma once
#include "stages/StageLoop.h"

// Twin planes dive over the factory while soldiers walk in from both sides,
// then the boss slides in from the left.
class Stage7 : public StageLoop {
public:
    Stage7(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
};
