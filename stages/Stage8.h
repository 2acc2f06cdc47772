#pragma once
#include "stages/Pulse.h"
#include "stages/StageLoop.h"

// The boss alone: a pulsing glow while it descends armoured, then, when it
// opens, scrolling stars and the boss music in place of the stage's.
class Stage8 : public StageLoop {
public:
    Stage8(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
    void loadExtraImages() override;
    void freeExtraImages() override;
    void drawScenery(ScrollingBackground& background, int step, bool bossEngaged) override;
    void skipScenery(ScrollingBackground& background, int step, long frames) override;
    void drawClearScenery(ScrollingBackground& background, int step) override;

private:
    OwnedSurface blanc;
    ImageSequence eternity;  // Eternity, Eternity1 ... Eternity6
    Pulse pulse;
};
