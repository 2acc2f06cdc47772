#pragma once
#include <SDL.h>

// The boss's life gauge: up to six segments in the right panel.
class BossLifeBar {
public:
    BossLifeBar(SDL_Surface* screen, int originX, int originY);
    ~BossLifeBar();
    BossLifeBar(const BossLifeBar&) = delete;
    BossLifeBar& operator=(const BossLifeBar&) = delete;

    // A level above six shows all six segments.
    void draw(int level);

private:
    SDL_Surface* screen;
    SDL_Surface* segmentImage;
    SDL_Rect segmentRects[6];
};
