#pragma once
#include <SDL.h>

#include "engine/Owned.h"

// The boss's life gauge: up to six segments in the right panel.
class BossLifeBar {
public:
    BossLifeBar(SDL_Surface* screen, int originX, int originY);

    // A level above six shows all six segments.
    void draw(int level);

private:
    SDL_Surface* screen;
    OwnedSurface segmentImage;
    SDL_Rect segmentRects[6];
};
