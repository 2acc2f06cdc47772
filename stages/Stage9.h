#pragma once
#include "stages/Pulse.h"
#include "stages/StageLoop.h"

// The last boss in silence on white, until it wakes: then the mask and the
// final music.
class Stage9 : public StageLoop {
public:
    Stage9(SDL_Surface* screen, int framePeriodMs) : StageLoop(screen, framePeriodMs) {}

protected:
    StageSetup setup() const override;
    std::unique_ptr<SpriteSet> createSpriteSet() const override;
    void spawn(Schedule& schedule, Uint32 origin) const override;
    void loadExtraImages() override;
    void freeExtraImages() override;
    void drawScenery(ScrollingBackground& background, int step, bool bossEngaged) override;
    void drawClearScenery(ScrollingBackground& background, int step) override;

private:
    OwnedSurface blanc;
    ImageSequence masks;  // Masque, Masque1 ... Masque6
    Pulse pulse;
};
