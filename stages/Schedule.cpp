#include "stages/Schedule.h"

#include "engine/Graphics.h"
#include "engine/Random.h"

SDL_Rect top(int w, int h) { return makeRect(randomBelow(502 - w - 138) + 138, 1 - h, w, h); }
