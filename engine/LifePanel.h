#pragma once
#include <SDL.h>

// The lives in the left panel: up to 24 icons in rows of six, or the
// unlimited-lives marker alone.
class LifePanel {
public:
    LifePanel(SDL_Surface* screen, int originX, int originY);
    ~LifePanel();
    LifePanel(const LifePanel&) = delete;
    LifePanel& operator=(const LifePanel&) = delete;

    void draw(int lives);

private:
    SDL_Surface* screen;
    SDL_Surface* lifeIcon;
    SDL_Surface* playerLabel;
    SDL_Surface* cheatMarker;
    SDL_Rect iconRects[24];
};
