#pragma once
#include <SDL.h>

#include "engine/Owned.h"

// A hero shot that hits an enemy it cannot harm glances off: a small grey
// spark where it struck and a soft tink, so the player learns the rule.
// Only drawn and heard; play goes on exactly as without it.
class Deflections {
public:
    explicit Deflections(SDL_Surface* screen);

    // A harmless hit by the shot that was at `shot`.
    void add(SDL_Rect shot);
    // Draws the sparks still glowing and ages them by a frame.
    void draw();

private:
    static const int capacity = 8;
    static const int frames = 3;          // images in the strip
    static const int framesPerImage = 2;  // stage frames each image stays
    static const int size = 11;           // one image of the strip, square
    // Frames between two tinks, so a stream of wasted shots does not ring.
    static const int tinkInterval = 8;

    struct Spark {
        int x = 0, y = 0;
        int age = -1;  // -1: free
    };

    SDL_Surface* screen;
    OwnedSurface strip;
    OwnedChunk tink;
    Spark sparks[capacity];
    int framesSinceTink = tinkInterval;
};
