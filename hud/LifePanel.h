#pragma once
#include <SDL.h>

#include "engine/Owned.h"

// The lives in the left panel: up to 24 icons in rows of six, or the
// unlimited-lives marker alone.
class LifePanel {
public:
    LifePanel(SDL_Surface* screen, int originX, int originY);

    void draw(int lives);

private:
    SDL_Surface* screen;
    OwnedSurface lifeIcon;
    OwnedSurface playerLabel;
    OwnedSurface cheatMarker;
    SDL_Rect iconRects[24];
};
