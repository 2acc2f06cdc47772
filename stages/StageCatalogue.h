#pragma once
#include <SDL.h>

#include <memory>

#include "stages/StageLoop.h"

// The nine stages by number, 1 to 9; null for any other number.
std::unique_ptr<StageLoop> createStage(int number, SDL_Surface* screen, int framePeriodMs);
