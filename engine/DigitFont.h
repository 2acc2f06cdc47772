#pragma once
#include <SDL.h>

#include <string>

#include "engine/Owned.h"

// Draws a number as exactly five digit images with leading zeros.
class DigitFont {
public:
    // `menuStyle` picks the menu digit set; otherwise the in-game one.
    DigitFont(SDL_Surface* screen, int x, int y, bool menuStyle);
    // From digit images 0 to 9 held elsewhere, which outlive the font.
    DigitFont(SDL_Surface* screen, int x, int y, SDL_Surface* const (&images)[10]);

    void setLayout(int x, int y, int w, int h, int step);
    // Values above 99999 draw as 99999, negative ones as 0.
    void drawNumber(int value);
    SDL_Surface* digitImage(int digit) const { return digitImages[digit]; }
    const SDL_Rect& digitRect(int position) const { return digitRects[position]; }

    static const int digitCount = 5;
    // The menu set's picture of `digit`, keyed on black.
    static std::string menuDigitPath(int digit);

private:
    SDL_Surface* screen;
    OwnedSurface ownImages[10];  // none when borrowed
    SDL_Surface* digitImages[10];
    SDL_Rect digitRects[digitCount];
};
