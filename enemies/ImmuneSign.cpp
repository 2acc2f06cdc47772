#include "enemies/ImmuneSign.h"

#include "enemies/Enemy.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"

ImmuneSign::ImmuneSign(SDL_Surface* screen) : screen(screen) {
    lock = loadImageKeyed("./Images/Contour/Immune.png", 255, 0, 255);
}

void ImmuneSign::drawOn(const Enemy& enemy) {
    if (!lock || !enemy.isImmune()) return;
    // On the middle of the body, where the eye already is.
    const SDL_Rect body = enemy.getRect();
    SDL_Rect at = makeRect(body.x + (body.w - lock->w) / 2, body.y + (body.h - lock->h) / 2, lock->w, lock->h);
    SDL_BlitSurface(lock, nullptr, screen, &at);
}
