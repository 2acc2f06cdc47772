/*
 * Loads ten digit pictures, either the menu set as PNG or the in-game set as BMP, both keyed on
 * black, or borrows ten held elsewhere, and lays out five cells side by side. Drawing reads only
 * `digitImages`, so both constructors fill it; `ownImages` is filled only when the font loads its
 * own. drawNumber clamps the value and blits one picture per decimal place.
 */
#include "engine/DigitFont.h"

#include <string>

#include "engine/Assets.h"
#include "engine/Graphics.h"

namespace {
// File names by digit, indexed 0 to 9; both picture sets share them.
const char* const digitNames[10] = {"Zero", "Un",   "Deux", "Trois", "Quatre",
                                    "Cinq", "Six",  "Sept", "Huit",  "Neuf"};
}

std::string DigitFont::menuDigitPath(int digit) {
    return std::string("./Images/Chiffres_Menu/") + digitNames[digit] + ".png";
}

DigitFont::DigitFont(SDL_Surface* screen, int x, int y, bool menuStyle) : screen(screen) {
    for (int digit = 0; digit < 10; ++digit) {
        if (menuStyle) {
            ownImages[digit] = loadImageKeyed(menuDigitPath(digit).c_str(), 0, 0, 0);
        } else {
            std::string path = std::string("./Images/Chiffres/") + digitNames[digit] + ".bmp";
            ownImages[digit] = loadBitmapKeyed(path.c_str(), 0, 0, 0);
        }
        digitImages[digit] = ownImages[digit];
    }
    // Cells of 20 x 36 every 26 pixels: from x, the digits start at x, x+26, x+52, x+78 and x+104.
    setLayout(x, y, 20, 36, 26);
}

DigitFont::DigitFont(SDL_Surface* screen, int x, int y, SDL_Surface* const (&images)[10]) : screen(screen) {
    for (int digit = 0; digit < 10; ++digit) digitImages[digit] = images[digit];
    setLayout(x, y, 20, 36, 26);
}

void DigitFont::setLayout(int x, int y, int w, int h, int step) {
    for (int i = 0; i < digitCount; ++i) digitRects[i] = makeRect(x + step * i, y, w, h);
}

void DigitFont::drawNumber(int value) {
    if (value > 99999) value = 99999;
    if (value < 0) value = 0;
    // Most significant first: 4072 gives 0, 4, 0, 7, 2.
    const int digits[digitCount] = {value / 10000, value % 10000 / 1000, value % 1000 / 100,
                                    value % 100 / 10, value % 10};
    for (int i = 0; i < digitCount; ++i) blitAt(digitImages[digits[i]], screen, digitRects[i]);
}
