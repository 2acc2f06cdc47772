#pragma once
// What the scenery of several stages shares: wrapping noise, wrapped
// drawing and light, stars and blobs, and writing a picture.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "kit/Canvas.h"

namespace scenery {

// The size of a wrapping picture.
inline constexpr int W = 640, H = 480;

// Value noise whose lattice repeats every `period` cells down the picture.
double tileNoise(double x, double y, uint32_t seed, int period);

// Octaves at whole multiples, so the sum still wraps at `cellSize` * period.
double tileFbm(double px, double py, double cellSize, uint32_t seed, int octaves = 4);

// Draws `draw` three times, a picture height apart, so whatever crosses
// the top or bottom edge comes back in at the other.
void wrapped(cairo_t* cr, const std::function<void()>& draw);

void glowDot(cairo_t* cr, double x, double y, double r, const art::Color& c);

// Adds a blurred light layer, wrapped so the glow crosses the seam too.
void addLight(art::Canvas& c, const std::function<void(cairo_t*)>& draw, double radius,
              double strength = 1.0);

void wrappedStars(art::Canvas& c, uint32_t seed, int count, double twinkle, double brightness);

// Stars that stay points: single pixels, the brightest with a faint
// one-pixel cross, so none is the size or shape of a bullet. `variant`
// moves the twinkle.
void pinStars(art::Canvas& c, uint32_t seed, int count, int variant);

// An irregular blob outline around (x, y): a circle bent by noise.
void blob(cairo_t* cr, double x, double y, double r, uint32_t seed, double rough = 0.35);

// Draws a `w` x 480 picture with `draw` and writes it to `path` below `root`.
void writeScroll(const std::string& root, const std::string& path,
                 const std::function<void(art::Canvas&)>& draw, int w = 640);

}  // namespace scenery
