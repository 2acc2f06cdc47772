#include "engine/Graphics.h"

#include "engine/Seam.h"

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

void drawExplosionStep(SDL_Surface* strip, SDL_Surface* screen, const SDL_Rect& owner, int frameW, int frameH,
                       int periodMs, int& step, Uint32& lastStepTicks) {
    SDL_Rect source = makeRect((step - 1) * frameW, 0, frameW, frameH);
    Uint32 now = currentTicks();
    if (now > lastStepTicks + periodMs) {
        ++step;
        lastStepTicks = now;
    }
    SDL_Rect target = makeRect(owner.x + owner.w / 2 - frameW / 2, owner.y + owner.h / 2 - frameH / 2, 0, 0);
    if (source.x >= 0) SDL_UpperBlit(strip, &source, screen, &target);
}
