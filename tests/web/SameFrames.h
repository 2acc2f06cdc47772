#pragma once
// How a frame the browser build showed differs from the desktop's frame of
// the same replay at the same frame number.
#include <string>

#include "SamePictures.h"

struct FrameDifference {
    long pixels = 0;  // pixels whose colour differs at all
    int most = 0;     // the largest difference of one channel
    // The box that holds every differing pixel, and the first of them (row by row).
    unsigned left = 0, top = 0, right = 0, bottom = 0;
    unsigned firstX = 0, firstY = 0;
    unsigned char desktop[3] = {}, browser[3] = {};  // the first one's colours
};

// Compares the colours (RGB: the frames are opaque) of two frames of the same size.
FrameDifference frameDifference(const RgbaPicture& desktop, const RgbaPicture& browser);

// "12 pixels differ, by up to 3, within x 10-20, y 30-31; first (10, 30): 1,2,3 here, 4,5,6 in the browser"
std::string describe(const FrameDifference& difference);
