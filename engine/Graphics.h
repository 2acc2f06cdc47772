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

// A keyed picture drawn in column bands, for the full-screen frame laid over
// every stage frame: the columns that are all key colour (the see-through
// playfield) are skipped, the others are blitted keyed as before. The target
// gets exactly the pixels one keyed blit of the whole picture would give; the
// bands are found once, when the picture is loaded.
class BandedImage {
public:
    // `image` (not owned) must outlive this and keep its pixels and key.
    explicit BandedImage(SDL_Surface* image);

    // As blitAt(image, target, where).
    void draw(SDL_Surface* target, SDL_Rect where) const;

    // Runs of columns holding at least one pixel that is not the key.
    struct Band {
        int x, w;
    };
    int bandCount() const { return count; }
    const Band& band(int index) const { return bands[index]; }

private:
    SDL_Surface* image;
    static const int maxBands = 16;  // a busier picture: the last band runs to its right edge
    Band bands[maxBands];
    int count = 0;
};
