/*
 * Loads four scenery images, sharing repeated names, and moves one layer per call in one of three
 * ways: wrapping downward, rising in a band that restarts below the screen, or revealing a tall
 * image from its bottom up. The image changes every 21 calls. skip runs the same steps without
 * drawing, so position and image end where that many updates would leave them.
 */
#include "stages/ScrollingBackground.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/Assets.h"
#include "engine/Graphics.h"

ScrollingBackground::ScrollingBackground(SDL_Surface* screen, const char* name0, const char* name1,
                                         const char* name2, const char* name3, Mode mode, SDL_Rect rect,
                                         bool colourKeyBlack)
    : screen(screen), mode(mode), rect(rect), startY(rect.y) {
    const char* names[4] = {name0, name1, name2, name3};
    images.add(colourKeyBlack ? loadImageKeyed(name0, 0, 0, 0) : loadImage(name0));
    for (int k = 1; k < 4; ++k) {
        // Only a name equal to the one just before it is shared; a repeat further back is loaded
        // again.
        if (std::strcmp(names[k], names[k - 1]) != 0) images.add(loadImage(names[k]));
        else images.repeat(k - 1);
    }
}

void ScrollingBackground::skip(int step, long frames) {
    for (long k = 0; k < frames; ++k) advance(step, false);
}

void ScrollingBackground::advance(int step, bool draws) {
    if (frameCounter == framePeriod) {
        frameCounter = 0;
        imageIndex = (imageIndex + 1) % 4;
    } else {
        ++frameCounter;
    }
    SDL_Surface* image = images[imageIndex];

    if (mode == WrapScroll) {
        // The layer moves down by step until another step would reach 480, then snaps back to y 0.
        if (rect.y < 480 - step) {
            rect.y += step;
            if (!draws) return;
            // What left the bottom edge comes back at the top.
            SDL_Rect wrapped = makeRect(0, 480 - rect.y, 640, rect.y);
            SDL_Rect top = makeRect(0, 0, 640, rect.y);
            SDL_UpperBlit(image, &wrapped, screen, &top);
            SDL_UpperBlit(image, nullptr, screen, &rect);
        } else {
            rect = makeRect(0, 0, 640, 480);
            if (draws) blitAt(image, screen, rect);
        }
    } else if (mode == RisingStrip) {
        rect.y -= step;
        if (draws) blitAt(image, screen, rect);
        // Once the band's bottom edge has risen above the screen's bottom, the band restarts at y
        // 480, just below the screen.
        if (rect.y < 480 - rect.h) rect.y = 480;
    } else {
        // sourceY is taken before this call's step. With Stage1's rect (y -2720, h 3200) it starts
        // at 3200 - 2720 - 480 + 2720 = 2720, the image's last 480 rows, and it falls to 0, the
        // top, as rect.y reaches 0.
        int sourceY = rect.h + startY - 480 - rect.y;
        if (rect.y < 0) rect.y += step;
        if (!draws) return;
        SDL_Rect source = makeRect(0, sourceY, 640, 480);
        SDL_Rect whole = makeRect(0, 0, 640, 480);
        SDL_UpperBlit(image, &source, screen, &whole);
    }
}
