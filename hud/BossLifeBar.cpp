/*
 * Loads the boss segment image keyed on magenta and draws one segment per level, 20 pixels apart
 * from the origin, up to six.
 */
#include "hud/BossLifeBar.h"

#include "engine/Assets.h"
#include "engine/Graphics.h"

BossLifeBar::BossLifeBar(SDL_Surface* screen, int originX, int originY) : screen(screen) {
    segmentImage = loadImageKeyed("./Images/Divers/LifeBoss.png", 255, 0, 255);
    for (int i = 0; i < 6; ++i) segmentRects[i] = makeRect(originX + 20 * i, originY, 16, 22);
}

void BossLifeBar::draw(int level) {
    for (int i = 0; i < level && i < 6; ++i) blitAt(segmentImage, screen, segmentRects[i]);
}
