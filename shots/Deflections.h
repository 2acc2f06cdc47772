#pragma once
#include <SDL.h>

#include "engine/Owned.h"

// A hero shot that hits an enemy it cannot harm glances off: a grey star
// burst where it struck and a bright tink, so the player learns the rule.
// Only drawn and heard; play goes on exactly as without it.
class Deflections {
public:
    explicit Deflections(SDL_Surface* screen);

    // A harmless hit by the shot that was at `shot`.
    void add(SDL_Rect shot);
    // Draws the sparks still glowing and ages them by a frame.
    void draw();

    // Stage frames each image of the strip stays.
    static const int framesPerImage = 2;

private:
    static const int capacity = 8;
    // Frames between two tinks, so a stream of wasted shots does not drone.
    static const int tinkInterval = 16;

    struct Spark {
        int x = 0, y = 0;
        int age = -1;  // -1: free
    };

    SDL_Surface* screen;
    OwnedSurface strip;
    int size = 0;    // one image of the strip, square
    int images = 0;  // in the strip, side by side
    OwnedChunk tink;
    Spark sparks[capacity];
    int framesSinceTink = tinkInterval;
};
