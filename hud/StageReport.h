#pragma once
#include <SDL.h>

#include <memory>

#include "engine/Owned.h"

class DigitFont;

// The tally panel over the playfield at the end of a cleared stage.
class StageReport {
public:
    explicit StageReport(SDL_Surface* screen);
    ~StageReport();
    StageReport(const StageReport&) = delete;
    StageReport& operator=(const StageReport&) = delete;

    // Image 1 is the finished panel, 5 to 2 the opening steps; others draw nothing.
    void show(int image);
    // Lives as two digits (left out from 50 on), kills as three, score as five.
    void tally(int lives, int kills, int score);

private:
    SDL_Surface* screen;
    OwnedSurface panelImages[5];
    SDL_Rect livesRects[2];
    SDL_Rect killsRects[3];
    SDL_Rect panelRect;
    std::unique_ptr<DigitFont> digits;
};
