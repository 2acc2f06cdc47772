#pragma once
// Whether a re-packed PNG shows exactly what its original shows: both decoded
// to 8-bit RGBA (palettes, greys and transparency expanded, as the browser
// build's decoders do) and compared pixel by pixel, alpha included.
#include <string>
#include <vector>

// A picture as 8-bit RGBA, rows top to bottom.
struct RgbaPicture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> pixels;
};

// Decodes the PNG at `path`; false with libpng's message when it cannot.
bool readRgba(const std::string& path, RgbaPicture& picture, std::string& error);

// Empty when `copy` decodes to the same size and the same RGBA in every
// pixel as `original`; otherwise what differs first, or why one of them
// cannot be read.
std::string pictureDifference(const std::string& original, const std::string& copy);
