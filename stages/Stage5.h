#pragma once
#include "stages/StageLoop.h"

// Six waves chained one after another: aliens, blocks that cannot be shot,
// arrows rising from below, then aliens from every side.
class Stage5 : public StageLoop {
public:
    Stage5(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
};
