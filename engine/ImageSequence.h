#pragma once
#include <SDL.h>

#include <vector>

#include "engine/Owned.h"

// An animation's pictures in showing order, owning them. A back-and-forth
// animation shows some pictures twice: a repeat shares the surface of its
// first showing, and each surface is freed once.
class ImageSequence {
public:
    // Appends a picture of its own.
    void add(OwnedSurface picture);
    // Appends picture `earlier` of this sequence once more.
    void repeat(int earlier);

    SDL_Surface* operator[](size_t index) const { return frames[index]; }
    // Every frame in order, lent to code that walks an array of pictures.
    SDL_Surface* const* data() const { return frames.data(); }
    size_t size() const { return frames.size(); }

private:
    std::vector<SDL_Surface*> frames;  // borrowed from `pictures`
    std::vector<OwnedSurface> pictures;
};
