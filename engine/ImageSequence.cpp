/*
 * Keeps frames in showing order, plus separate owners of each distinct surface.
 */
#include "engine/ImageSequence.h"

void ImageSequence::add(OwnedSurface picture) {
    frames.push_back(picture);
    pictures.push_back(std::move(picture));
}

void ImageSequence::repeat(int earlier) { frames.push_back(frames[earlier]); }
