#include "engine/Seam.h"

namespace {

class SdlSeam : public Seam {
public:
    Uint32 ticks() override { return SDL_GetTicks(); }
    void delay(Uint32 ms) override { SDL_Delay(ms); }
    Uint8* keyState() override { return SDL_GetKeyState(nullptr); }
    void flip(SDL_Surface* screen) override { SDL_Flip(screen); }
};

SdlSeam sdlSeam;
Seam* installed = &sdlSeam;

}  // namespace

Uint32 currentTicks() { return installed->ticks(); }
void sleepMs(Uint32 ms) { installed->delay(ms); }
Uint8* keyboardState() { return installed->keyState(); }
void flipScreen(SDL_Surface* screen) { installed->flip(screen); }

void installSeam(Seam* seam) { installed = seam ? seam : &sdlSeam; }
