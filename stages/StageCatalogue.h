#pragma once
#include <SDL.h>

class StageLoop;

// The nine stages by number, 1 to 9; null for any other number.
StageLoop* createStage(int number, SDL_Surface* screen, int framePeriodMs);
