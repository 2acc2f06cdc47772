#pragma once
#include <SDL.h>

#include "engine/ImageSequence.h"

// One full-width scenery layer that moves a few pixels per call and cycles
// through up to four images.
class ScrollingBackground {
public:
    enum Mode { WrapScroll = 0, RisingStrip = 1, TallReveal = 2 };

    // A name equal to the one before it shares that image. Only the first
    // image can be keyed (black).
    ScrollingBackground(SDL_Surface* screen, const char* name0, const char* name1, const char* name2,
                        const char* name3, Mode mode, SDL_Rect rect, bool colourKeyBlack);

    void update(int step) { advance(step, true); }
    // Where `frames` updates would have left it, drawing nothing.
    void skip(int step, long frames);

    SDL_Rect getRect() const { return rect; }
    int getImageIndex() const { return imageIndex; }
    SDL_Surface* image(int index) const { return images[index]; }

private:
    void advance(int step, bool draws);

    SDL_Surface* screen;
    ImageSequence images;
    Mode mode;
    SDL_Rect rect;
    int startY;
    int frameCounter = 0;
    int framePeriod = 20;
    int imageIndex = 0;
};
