#pragma once
#include "stages/StageLoop.h"

// Devils from both edges, the volt plane, then the closing and opening machine.
class Stage2 : public StageLoop {
public:
    Stage2(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
    // The sea speeds up from 2 to 4 pixels a frame once the boss is engaged.
    void drawScenery(ScrollingBackground& background, int step, bool bossEngaged) override;
};
