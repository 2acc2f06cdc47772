#include "engine/Graphics.h"

SDL_Rect makeRect(int x, int y, int w, int h) {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
    return rect;
}

void blitAt(SDL_Surface* source, SDL_Surface* target, SDL_Rect where) {
    SDL_UpperBlit(source, nullptr, target, &where);
}
