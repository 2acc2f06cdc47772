#pragma once
#include "stages/StageLoop.h"

// Dragonflies in a cave; once the stationary boss shows itself the cave gives
// way to white light and pulsing stars.
class Stage3 : public StageLoop {
public:
    Stage3(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
    void loadExtraImages() override;
    void freeExtraImages() override;
    void drawScenery(ScrollingBackground& background, int step, bool bossEngaged) override;
    void drawClearScenery(ScrollingBackground& background, int step) override;
    void bossEngagedThisFrame() override { bossSeen = true; }

private:
    OwnedSurface blanc;
    ImageSequence stars;  // Etoile, Etoile1 ... Etoile5
    bool bossSeen = false;
    int starCounter = -100;
};
