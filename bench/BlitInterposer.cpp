#include "bench/BlitInterposer.h"

#include <SDL.h>
#include <dlfcn.h>

#include "bench/BenchSupport.h"

namespace {
double drawingMs = 0;
int blitDepth = 0;
bool flipping = false;
}  // namespace

BlitsOfTheFlip::BlitsOfTheFlip() { flipping = true; }
BlitsOfTheFlip::~BlitsOfTheFlip() { flipping = false; }

double takeDrawingMs() {
    const double taken = drawingMs;
    drawingMs = 0;
    return taken;
}

// The game's every blit, timed. Blits that SDL makes inside itself (during a
// flip or a conversion) are not the game's drawing and are not counted twice.
extern "C" int SDL_UpperBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* target, SDL_Rect* targetRect) {
    using Blit = int (*)(SDL_Surface*, SDL_Rect*, SDL_Surface*, SDL_Rect*);
    static const Blit real = reinterpret_cast<Blit>(dlsym(RTLD_NEXT, "SDL_UpperBlit"));
    if (blitDepth > 0 || flipping) return real(source, sourceRect, target, targetRect);
    ++blitDepth;
    const double start = wallMs();
    const int result = real(source, sourceRect, target, targetRect);
    drawingMs += wallMs() - start;
    --blitDepth;
    return result;
}
