#pragma once
#include <SDL.h>

// Where a regular enemy of size w x h starts: at a random column that keeps
// it inside the playfield, with its bottom row on the screen's top row.
// Draws one random number.
SDL_Rect top(int w, int h);
