// Stage 3: the cave, its white-out and its pulsing stars.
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

namespace {
// Centre x of the river at row y. Both sines run whole cycles over H (one and two), so the course
// at y = 0 and y = H matches and the picture wraps top to bottom. It stays within 320 ± 98; at y =
// 0 it is 320 + 28·sin(1) ≈ 343.6.
double riverX(double y) {
    return 320 + 70 * std::sin(2 * pi * y / H) + 28 * std::sin(4 * pi * y / H + 1.0);
}
}  // namespace

// Builds the rock and river per pixel, then draws mites and crystal shards wrapped, then crystal
// glows. The variant only moves the river's shimmer 4 rows down and reseeds the glow strengths, so
// both images share one layout.
void drawCave(Canvas& c, int variant) {
    c.mapPixels([&](int x, int y, const Color&) {
        const double n = tileFbm(x, y, 60, 301);
        // Distance of a second noise from its midpoint: where it falls under 0.03 the rock is
        // darkened, giving thin vein lines.
        const double ridge = std::fabs(tileFbm(x, y, 40, 302, 3) - 0.5);
        Color o = mix(hex(0x100c14), hex(0x2c2434), n);
        if (ridge < 0.03) o = scaled(o, 0.55);
        // Walls close in at the sides.
        const double side = std::min(x, W - 1 - x) / 140.0;
        // Brightness runs from 0.45 at the edge to full; at x = 70, side is 0.5 and the factor
        // 0.725.
        o = scaled(o, 0.45 + 0.55 * std::min(1.0, side));
        // The underground river.
        const double d = std::fabs(x - riverX(y));
        // Half-width from 18 to 34, three cycles over H, so it too wraps.
        const double width = 26 + 8 * std::sin(2 * pi * y / H * 3);
        if (d < width) {
            const double shimmer = tileFbm(x * 0.5, y + variant * 4, 12, 303, 2);
            // Lightest on the river's centre line (d = 0), darkest at the banks.
            Color water = mix(hex(0x06202e), hex(0x0e4a5a), 1 - d / width);
            // Shimmer over 0.62 blends in pale highlights, reaching full strength at 0.82 and
            // capped at a 0.45 mix.
            if (shimmer > 0.62) water = mix(water, hex(0x5ad8e8), std::min(1.0, (shimmer - 0.62) * 5) * 0.45);
            o = water;
        } else if (d < width + 4) {
            o = mix(o, hex(0x4a5a60), 0.5);
        }
        o.a = 1;
        return o;
    });
    cairo_t* cr = c.cr();
    Rng rng(310);
    struct Cluster {
        double x, y;
        Color tint;
        uint32_t seed;
    };
    std::vector<Cluster> crystals;
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(30, 610);
        const double y = rng.range(0, H);
        // Crystals within 50 px of the river are moved 90 px further out, left or right by which
        // half of the picture they fall in.
        if (std::fabs(x - riverX(y)) < 50) x = x < 320 ? x - 90 : x + 90;
        // Dull and dark: scenery must never pass for an enemy or its bullets.
        crystals.push_back({x, y, rng.chance(0.5) ? hex(0x2e5058) : hex(0x463a5a), rng.next()});
    }
    // Each mite is {x, y, radius}.
    std::vector<std::array<double, 3>> mites;
    for (int i = 0; i < 22; ++i) {
        double x = rng.range(20, 620);
        const double y = rng.range(0, H);
        // Mites near the river are dropped, not redrawn, so fewer than 22 may be kept.
        if (std::fabs(x - riverX(y)) < 45) continue;
        mites.push_back({x, y, rng.range(5, 12)});
    }
    wrapped(cr, [&] {
        for (const auto& m : mites) {
            // Shadow offset down and right by 0.4 of the radius.
            ellipsePath(cr, m[0] + m[2] * 0.4, m[1] + m[2] * 0.4, m[2], m[2]);
            setColor(cr, Color{0, 0, 0.02, 0.45});
            cairo_fill(cr);
            ellipsePath(cr, m[0], m[1], m[2], m[2]);
            setRadial(cr, m[0] - m[2] * 0.4, m[1] - m[2] * 0.4, 0, m[2] * 1.3,
                      {{0, hex(0x6a5a66)}, {0.5, hex(0x3a2e3a)}, {1, hex(0x1a141e)}});
            cairo_fill(cr);
        }
        for (const Cluster& k : crystals) {
            // Each cluster's shards come from its own seed, so they don't depend on drawing order.
            Rng r(k.seed);
            for (int s = 0; s < 5; ++s) {
                // In the rotated frame a shard is a len × w strip closed by a point w long.
                const double a = r.range(-pi, pi), len = r.range(8, 18), w = r.range(3, 5);
                cairo_save(cr);
                cairo_translate(cr, k.x, k.y);
                cairo_rotate(cr, a);
                cairo_move_to(cr, 0, -w / 2);
                cairo_line_to(cr, len, -w / 2);
                cairo_line_to(cr, len + w, 0);
                cairo_line_to(cr, len, w / 2);
                cairo_line_to(cr, 0, w / 2);
                cairo_close_path(cr);
                setLinear(cr, 0, 0, len + w, 0, {{0, scaled(k.tint, 0.5)}, {1, mix(k.tint, hex(0x8a8a9a), 0.25)}});
                cairo_fill(cr);
                cairo_restore(cr);
            }
        }
    });
    addLight(c, [&](cairo_t* g) {
        // Seeded by the variant, so each crystal's glow strength differs between the two images.
        Rng f(320 + variant);
        for (const Cluster& k : crystals) glowDot(g, k.x, k.y, 26, withAlpha(k.tint, f.range(0.08, 0.14)));
    }, 5);
}


void drawWhiteOut(Canvas& c) {
    const double w = c.width(), h = c.height();
    // Pearl rather than paper white: the light hero and its outline must
    // still stand out where it starts, low in the field.
    c.clear(hex(0xc4bce0));
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    setRadial(cr, w / 2, h / 2, 0, h * 0.7,
              {{0, hex(0xf0ecfa)}, {0.4, hex(0xcdc4e6)}, {1, hex(0x8c7eb8)}});
    cairo_fill(cr);
    // Faint rays from the centre.
    for (int k = 0; k < 18; ++k) {
        // Eighteen rays 20° apart, each a wedge of ±0.05 rad reaching h from the centre.
        const double a = k * 2 * pi / 18;
        cairo_move_to(cr, w / 2, h / 2);
        cairo_line_to(cr, w / 2 + std::cos(a - 0.05) * h, h / 2 + std::sin(a - 0.05) * h);
        cairo_line_to(cr, w / 2 + std::cos(a + 0.05) * h, h / 2 + std::sin(a + 0.05) * h);
        cairo_close_path(cr);
    }
    // All wedges share one path and one fill.
    setColor(cr, Color{1, 1, 1, 0.12});
    cairo_fill(cr);
}

void drawPulsingStars(Canvas& c, int step) {
    const double w = c.width(), h = c.height();
    // Steps 0 to 5 give s = 0, 0.2 … 1.0, which scales glow size, alpha and star brightness.
    const double s = step / 5.0;
    c.verticalGradient(0, 0, w, h, {{0, hex(0x04031a)}, {0.5, hex(0x0e0830)}, {1, hex(0x04031a)}});
    c.radialGlow(w / 2, h / 2, 200, Color{0.5, 0.2, 0.9, 0.2 + 0.15 * s});
    drawStars(c, 330, 140, 0, 0, w, h, 0, 0.5 + 0.5 * s);
    // A few great stars that swell and fade.
    Rng rng(331);
    // The Rng is reseeded with 331 on every call, so the six great stars keep their places across
    // steps and only swell and brighten.
    for (int k = 0; k < 6; ++k) {
        const double x = rng.range(30, w - 30), y = rng.range(30, h - 30);
        c.radialGlow(x, y, 14 + 18 * s, Color{0.7, 0.9, 1, 0.35 + 0.45 * s});
        cairo_t* cr = c.cr();
        // The 0.5 offsets put the 1 px cross lines on pixel centres.
        cairo_move_to(cr, x - 10 - 14 * s, y + 0.5);
        cairo_line_to(cr, x + 10 + 14 * s, y + 0.5);
        cairo_move_to(cr, x + 0.5, y - 10 - 14 * s);
        cairo_line_to(cr, x + 0.5, y + 10 + 14 * s);
        setColor(cr, Color{0.85, 0.95, 1, 0.3 + 0.4 * s});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void writeStage3(const std::string& root) {
    const std::string s = "Images/Scroll/Scroll3/";
    for (int v = 0; v < 2; ++v)
        writeScroll(root, s + "Scroll3" + (v ? "a" : "") + ".png", [&](Canvas& c) { drawCave(c, v); });
    // The white-out and the six star frames pass 364 to writeScroll, which the cave images do not.
    writeScroll(root, s + "Blanc.png", [&](Canvas& c) { drawWhiteOut(c); }, 364);
    // Step 0 writes Etoile.png, steps 1 to 5 Etoile1.png to Etoile5.png.
    for (int k = 0; k < 6; ++k)
        writeScroll(root, s + "Etoile" + (k ? std::to_string(k) : "") + ".png",
                    [&](Canvas& c) { drawPulsingStars(c, k); }, 364);
}

}  // namespace scenery
