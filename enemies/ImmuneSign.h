#pragma once
#include <SDL.h>

#include "engine/Owned.h"

class Enemy;

// A grey padlock on an enemy or boss no shot can hurt at the moment, so the
// player sees why shots glance off before wasting them. Only drawn.
class ImmuneSign {
public:
    explicit ImmuneSign(SDL_Surface* screen);

    // Draws the padlock on `enemy` if it is immune now.
    void drawOn(const Enemy& enemy);

private:
    SDL_Surface* screen;
    OwnedSurface lock;
};
