#pragma once
#include <SDL.h>

// Each value is cut to its 16-bit field, as SDL_Rect stores it.
SDL_Rect makeRect(int x, int y, int w, int h);

// Blits the whole source with its top-left corner at `where`. The rectangle is
// a copy, so SDL's clipping never changes the caller's.
void blitAt(SDL_Surface* source, SDL_Surface* target, SDL_Rect where);
