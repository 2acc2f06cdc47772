/*
 * Draws the lives panel: either the unlimited-lives marker alone, or the player label followed by
 * one icon per life in a grid laid out once at construction.
 */
#include "hud/LifePanel.h"

#include "engine/Assets.h"
#include "engine/Graphics.h"

LifePanel::LifePanel(SDL_Surface* screen, int originX, int originY) : screen(screen) {
    lifeIcon = loadImageKeyed("./Images/Heros/Life.png", 255, 0, 255);
    playerLabel = loadBitmap("./Images/Contour/1P.bmp");
    cheatMarker = loadImage("./Images/Divers/Cheat.png");
    // Icon i sits in column i % 6 and row i / 6: icon 7 lands at originX + 20, originY + 25.
    for (int i = 0; i < 24; ++i) iconRects[i] = makeRect(originX + 20 * (i % 6), originY + 25 * (i / 6), 15, 22);
}

void LifePanel::draw(int lives) {
    // 25 or more can only be the unlimited-lives mode.
    if (lives >= 25) {
        blitAt(cheatMarker, screen, makeRect(7, 8, 124, 22));
        return;
    }
    blitAt(playerLabel, screen, makeRect(50, 30, 41, 21));
    // Lives at 24 or fewer reach here, so indices stay inside the 24 rectangles; zero or negative
    // lives draw no icons.
    for (int i = 0; i < lives; ++i) blitAt(lifeIcon, screen, iconRects[i]);
}
