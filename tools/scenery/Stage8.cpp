// Stage 8: the star stream and eternity.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/Palette.h"
#include "kit/SpriteKit.h"
#include "scenery/Scenery.h"
#include "scenery/SceneryKit.h"

using namespace art;
using sprites::pi;
using sprites::ellipsePath;
using sprites::fillAcross;
using sprites::fillDown;

namespace scenery {

// Builds one still picture in three layers, in order: a noise-tinted sky over every pixel, wrapped
// stars, then 60 falling light streaks on top.
void drawStarStream(Canvas& c) {
    c.mapPixels([&](int x, int y, const Color&) {
        const double n = tileFbm(x, y, 160, 801);
        // Noise below 0.4 leaves the deep blue untouched; above it the violet blend climbs 1.6 per
        // unit, so n = 0.9 gives 0.8.
        Color o = mix(hex(0x02020e), hex(0x140a2a), std::max(0.0, n - 0.4) * 1.6);
        o.a = 1;
        return o;
    });
    wrappedStars(c, 810, 150, 0, 0.6);
    // Streaks: the stars rushing past once the chase begins.
    cairo_t* cr = c.cr();
    // A fixed seed keeps the streaks in the same places on every run.
    Rng rng(820);
    std::vector<std::array<double, 3>> streaks;
    // Each streak holds x, y and a length of 10 to 40 pixels.
    for (int i = 0; i < 60; ++i) streaks.push_back({rng.range(0, W), rng.range(0, H), rng.range(10, 40)});
    wrapped(cr, [&] {
        for (const auto& s : streaks) {
            // Flooring x sets the one-pixel-wide streak on a whole pixel column; y stays
            // fractional.
            cairo_rectangle(cr, std::floor(s[0]), s[1], 1, s[2]);
            // The gradient runs from clear at the streak's top to 0.6 alpha at its bottom, so each
            // streak brightens downward.
            setLinear(cr, 0, s[1], 0, s[1] + s[2], {{0, Color{0.7, 0.85, 1, 0}}, {1, Color{0.8, 0.9, 1, 0.6}}});
            cairo_fill(cr);
        }
    });
}


void drawEternity(Canvas& c, int step) {
    const double w = c.width(), h = c.height();
    // The spiral phase gains turn * 2 = 0.18 radians per step, so successive frames rotate the
    // arms.
    const double turn = step * 0.09;
    c.mapPixels([&](int x, int y, const Color&) {
        const double dx = x - w / 2, dy = y - h / 2;
        // Adding 1 keeps r at least 1, so log(r) stays finite at the centre pixel.
        const double r = std::sqrt(dx * dx + dy * dy) + 1;
        const double a = std::atan2(dy, dx);
        // Two arms winding into the centre.
        const double arm = 0.5 + 0.5 * std::cos(2 * a - std::log(r) * 3.2 + turn * 2);
        // Brightness of the arms falls to about 0.37 at r = 170.
        const double fade = std::exp(-r / 170);
        const double n = sprites::fbm(x / 40.0, y / 40.0, 811);
        Color o = hex(0x03020e);
        o = mix(o, hex(0x3a1a6a), std::pow(arm, 3) * fade * (0.6 + 0.6 * n));
        // The eighth power keeps only the crest of each arm, and the squared fade holds the gold
        // nearer the centre.
        o = mix(o, hex(0xffd08a), std::pow(arm, 8) * fade * fade * 1.2);
        // The core widens with step: radius 22 at step 0, 31 at step 6.
        const double core = std::exp(-r / (22 + step * 1.5));
        o = mix(o, hex(0xfff4e0), std::min(1.0, core * 1.4));
        o.a = 1;
        return o;
    });
    drawStars(c, 812, 90, 0, 0, w, h, step / 14.0, 0.6);
}

void writeStage8(const std::string& root) {
    const std::string s = "Images/Scroll/Scroll8/";
    writeScroll(root, s + "Etoile.png", [&](Canvas& c) { drawStarStream(c); });
    // k = 0 gives Eternity.png, then Eternity1 to Eternity6.
    for (int k = 0; k < 7; ++k)
        writeScroll(root, s + "Eternity" + (k ? std::to_string(k) : "") + ".png",
                    [&](Canvas& c) { drawEternity(c, k); }, 364);
}

}  // namespace scenery
