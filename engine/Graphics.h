#pragma once
#include <SDL.h>

// Each value is cut to its 16-bit field, as SDL_Rect stores it.
SDL_Rect makeRect(int x, int y, int w, int h);

// Blits the whole source with its top-left corner at `where`. The rectangle is
// a copy, so SDL's clipping never changes the caller's.
void blitAt(SDL_Surface* source, SDL_Surface* target, SDL_Rect where);

// One frame of an explosion strip (frames side by side, each frameW x frameH)
// centred on `owner`. Step s shows frame s - 1, so step 0 shows nothing; the
// step advances once more than `periodMs` have passed since the last one.
void drawExplosionStep(SDL_Surface* strip, SDL_Surface* screen, const SDL_Rect& owner, int frameW, int frameH,
                       int periodMs, int& step, Uint32& lastStepTicks);
