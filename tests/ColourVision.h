#pragma once
// How far apart two colours look, to normal eyes and to each of the three
// colour-vision deficiencies at full strength. Colours are 0-255 sRGB.
#include <algorithm>
#include <string>

#include "Readability.h"

enum class Vision { Normal, Protan, Deutan, Tritan };
constexpr Vision visions[] = {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan};
const char* visionName(Vision v);

// The colour as seen with that deficiency (the Machado, Oliveira and
// Fernandes model at full severity, applied to linear light).
Colour simulate(const Colour& c, Vision v);

struct Lab {
    double l, a, b;
};
double ciede2000(const Lab& p, const Lab& q);

// CIEDE2000 between two colours as seen with `v`.
double deltaE(const Colour& a, const Colour& b, Vision v = Vision::Normal);

// The mean of a picture's saturated pixels (the hue it is read by, without
// its white-hot core or its dark rim), inside `x, y, w, h` when w > 0. The
// pixels of the key colour are not counted. `count` receives how many were.
Colour saturatedMean(const std::string& path, const Colour& key, int* count = nullptr, int x = 0, int y = 0,
                     int w = 0, int h = 0);

// What a small sprite looks like at a glance: the mean of every pixel but
// the key's, and the box they fill (its height over its width says whether
// it reads as a needle or a ball).
struct SpriteLook {
    Colour mean;
    int count = 0;
    int w = 0, h = 0;
    double elongation() const { return w && h ? double(std::max(w, h)) / std::min(w, h) : 0; }
};
SpriteLook spriteLook(const std::string& path, const Colour& key);
