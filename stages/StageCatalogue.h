#pragma once
#include <SDL.h>

#include <memory>

#include "stages/StageLoop.h"

// The nine stages by number, 1 to 9; null for any other number.
std::unique_ptr<StageLoop> createStage(int number, SDL_Surface* screen, int framePeriodMs);

// The stages a replay passes through, each made the first time it is
// reached and kept until cleared.
class StagesOnDemand {
public:
    StagesOnDemand(SDL_Surface* screen, int framePeriodMs) : screen(screen), framePeriodMs(framePeriodMs) {}
    // Stage `number`, 1 to 9; null for any other number.
    StageLoop* operator()(int number);
    // Lets every stage made go.
    void clear();

private:
    SDL_Surface* screen;
    int framePeriodMs;
    std::unique_ptr<StageLoop> stages[9];
};
