// The scenery of stages 2 to 9. The scrolling ones wrap: everything is
// drawn so that row 479 runs on into row 0. Scenery stays darker and
// greyer than the sprites, which must stand out over it.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "Palette.h"
#include "Scenery.h"
#include "SpriteKit.h"

using namespace art;
using sprites::pi;
using sprites::ellipsePath;
using sprites::fillAcross;
using sprites::fillDown;

namespace scenery {

namespace {

// Size of the wrapping backgrounds. Every wrap offset and noise period below is built on H; the
// playfield pictures read their size from the canvas instead.
const int W = 640, H = 480;

// Value noise whose lattice repeats every `period` cells down the picture.
double tileNoise(double x, double y, uint32_t seed, int period) {
    // Only rows are wrapped. The double modulo also maps negative rows into 0..period-1: for iy =
    // -1 and period 5, ((-1 % 5) + 5) % 5 = 4. Columns never repeat.
    auto hash = [&](int ix, int iy) {
        iy = ((iy % period) + period) % period;
        return sprites::noise(ix, iy, seed);
    };
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    // Smoothstep weight 3t² - 2t³. It gives 0.5 at t = 0.5, and its slope is zero at 0 and 1, so
    // no crease shows at cell borders. Flooring first keeps t in 0..1 for negative inputs too.
    const double tx = (x - fx) * (x - fx) * (3 - 2 * (x - fx));
    const double ty = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    const double a = hash(ix, iy), b = hash(ix + 1, iy), c = hash(ix, iy + 1), d = hash(ix + 1, iy + 1);
    // Bilinear blend of the four corner values, written out in expanded form.
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

// Octaves at whole multiples, so the sum still wraps at `cellSize` * period.
double tileFbm(double px, double py, double cellSize, uint32_t seed, int octaves = 4) {
    // Cells per picture height. The sum wraps exactly only when cellSize divides 480, and every
    // caller here does: 96 gives 5, 60 gives 8, 8 gives 60.
    const int period = int(std::lround(H / cellSize));
    double sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Octave o has frequency 2^o / cellSize and a period of period << o cells, so each octave
        // still spans exactly H pixels. With cellSize 96, octave 1 has 10 cells of 48 px.
        const double f = double(1 << o) / cellSize;
        // The x offset and the seed step give each octave a different pattern. The x offset cannot
        // break the wrap, because only rows repeat.
        sum += tileNoise(px * f + o * 13.7, py * f, seed + uint32_t(o) * 31u, period << o) * amp;
        weight += amp;
        amp *= 0.5;
    }
    // Dividing by the total weight (1.875 for four octaves) makes the result a weighted average of
    // the octaves rather than their sum.
    return sum / weight;
}

// Draws `draw` three times, a picture height apart, so whatever crosses
// the top or bottom edge comes back in at the other.
void wrapped(cairo_t* cr, const std::function<void()>& draw) {
    // Copies at -H, 0 and +H. A shape lying within one picture height of the frame lands fully in
    // at least one copy. The callback must draw on the same cr the caller captured.
    for (int k = -1; k <= 1; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 0, k * H);
        draw();
        cairo_restore(cr);
    }
}

void glowDot(cairo_t* cr, double x, double y, double r, const Color& c) {
    // Full colour at the centre, 40% of its alpha at 0.4 of the radius, and clear at the rim. The
    // alpha of c sets the strength of the whole dot.
    setRadial(cr, x, y, 0, r, {{0, c}, {0.4, withAlpha(c, c.a * 0.4)}, {1, withAlpha(c, 0)}});
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    cairo_fill(cr);
}

// Adds a blurred light layer, wrapped so the glow crosses the seam too.
void addLight(Canvas& c, const std::function<void(cairo_t*)>& draw, double radius,
              double strength = 1.0) {
    // Three pictures tall, with draw() repeated in each third. Blurring near the seam then picks
    // up light from the neighbouring copy.
    Canvas tall(W, H * 3);
    cairo_t* g = tall.cr();
    for (int k = 0; k < 3; ++k) {
        cairo_save(g);
        cairo_translate(g, 0, k * H);
        draw(g);
        cairo_restore(g);
    }
    // Blurring before the middle third is cut out lets glow that spills past row 0 or row 479 come
    // back from the other copy.
    tall.blur(radius);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // ADD only brightens what lies underneath. `strength` is the paint alpha of the whole layer.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // The offset -H lays the middle third over the picture.
    cairo_set_source_surface(cr, tall.surface(), 0, -H);
    cairo_paint_with_alpha(cr, strength);
    cairo_restore(cr);
}

void wrappedStars(Canvas& c, uint32_t seed, int count, double twinkle, double brightness) {
    // Stars in the middle band; whatever spills above or below it comes
    // back in at the other edge.
    Canvas tall(W, H * 3);
    // The band arguments put the stars in the middle third of the tall canvas.
    drawStars(tall, seed, count, 0, H, W, H, twinkle, brightness);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int k = 0; k < 3; ++k) {
        // Offsets 0, -H and -2H lay the top, middle and bottom thirds over the picture, so stars
        // that spilled out of the middle band fold back in.
        cairo_set_source_surface(cr, tall.surface(), 0, -k * H);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// Stars that stay points: single pixels, the brightest with a faint
// one-pixel cross, so none is the size or shape of a bullet. `variant`
// moves the twinkle.
void pinStars(Canvas& c, uint32_t seed, int count, int variant) {
    // A fixed seed, with the same draws per star for every variant, keeps positions, tints and
    // phases identical between images. Only the sine term below changes. Reordering the draws
    // moves every star.
    Rng rng(seed);
    const Color tints[3] = {hex(0xffffff), hex(0xbfe8ff), hex(0xffd0ee)};
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < count; ++i) {
        // Snapping to whole pixels makes each 1 x 1 rectangle cover exactly one pixel.
        const double x = std::floor(rng.uniform() * W), y = std::floor(rng.uniform() * H);
        const double u = rng.uniform();
        const double phase = rng.uniform();
        const Color tint = tints[rng.below(3)];
        // The base brightness runs 0.2..1.0 and is skewed dim by u²: u = 0.5 gives 0.4. The
        // twinkle factor runs 0.4..1.0, and each variant advances its phase by a quarter turn.
        const double b = (0.2 + 0.8 * u * u) * (0.7 + 0.3 * std::sin(2 * pi * (variant * 0.25 + phase)));
        cairo_rectangle(cr, x, y, 1, 1);
        setColor(cr, withAlpha(tint, b));
        cairo_fill(cr);
        // Only stars with u above 0.8 get the cross, which means a base brightness above 0.712.
        if (u > 0.8) {
            for (const auto& d : {std::array<double, 2>{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                // Neighbours wrap across both edges: for x = 0 the left arm lands on column 639.
                // All four arms are filled in one call at 40% of the star's alpha.
                const double px = std::fmod(x + d[0] + W, W), py = std::fmod(y + d[1] + H, H);
                cairo_rectangle(cr, px, py, 1, 1);
            }
            setColor(cr, withAlpha(tint, b * 0.4));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// An irregular blob outline around (x, y): a circle bent by noise.
void blob(cairo_t* cr, double x, double y, double r, uint32_t seed, double rough = 0.35) {
    // The loop runs to k = n, so the last point falls on the first one, at angle 2π.
    const int n = 28;
    for (int k = 0; k <= n; ++k) {
        const double a = 2 * pi * k / n;
        // Noise is sampled on a closed circle around (5, 5), so the outline has no seam at angle
        // 0. The same seed and roughness always give the same shape, and the rock layers rely on
        // that.
        const double rr = r * (1 - rough / 2 + rough * sprites::noise(std::cos(a) * 2 + 5, std::sin(a) * 2 + 5, seed));
        const double px = x + std::cos(a) * rr, py = y + std::sin(a) * rr;
        if (k == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

}  // namespace

// ---- Stage 2: the devil's sea ----------------------------------------------

void drawDevilSea(Canvas& c, int variant) {
    // Each variant moves the ripples and swells down 3 px.
    const double shift = variant * 3.0;
    c.mapPixels([&](int x, int y, const Color&) {
        const double deep = tileFbm(x, y, 96, 201);
        // Stretched across: ripples are long and low, seen from above.
        const double wave = tileFbm(x * 0.3, y + shift, 8, 202, 2);
        Color o = mix(hex(0x070a22), hex(0x1a1440), deep);
        // Long, low swells catching the red dusk: kept faint, so the water
        // lies still behind the bullets.
        const double swell = 0.5 + 0.5 * std::sin((y + shift) * 2 * pi / 24 + deep * 6);
        o = mix(o, hex(0x2e1a44), 0.14 * swell);
        // Crests tint only where wave exceeds 0.7. The tint ramps to full at 0.95 and is capped at
        // 0.35.
        if (wave > 0.7) o = mix(o, hex(0x5a2e5a), std::min(1.0, (wave - 0.7) * 4) * 0.35);
        // Forced opaque, so the background hides whatever the canvas held before.
        o.a = 1;
        return o;
    });
    cairo_t* cr = c.cr();
    Rng rng(210);
    struct Rock {
        double x, y, r;
        uint32_t seed;
    };
    std::vector<Rock> rocks;
    // Rocks are built once, outside `wrapped`, so all three copies share them. y covers the full
    // height, and the copies complete rocks cut by an edge. The draw order is x, y, radius, seed.
    for (int i = 0; i < 9; ++i) rocks.push_back({rng.range(40, 600), rng.range(0, H), rng.range(12, 34), rng.next()});
    wrapped(cr, [&] {
        for (const Rock& r : rocks) {
            // Foam, then the rock, then cracks of lava.
            blob(cr, r.x, r.y, r.r * 1.45, r.seed);
            setColor(cr, Color{0.7, 0.75, 0.95, 0.18});
            cairo_fill(cr);
            blob(cr, r.x, r.y, r.r * 1.2, r.seed + 1);
            setColor(cr, Color{0.8, 0.85, 1.0, 0.22});
            cairo_fill(cr);
            // The shadow uses the body's seed and roughness, offset down-right by a quarter of the
            // radius, so its outline matches the rock.
            blob(cr, r.x + r.r * 0.25, r.y + r.r * 0.3, r.r, r.seed, 0.6);
            setColor(cr, Color{0, 0, 0.05, 0.5});
            cairo_fill(cr);
            blob(cr, r.x, r.y, r.r, r.seed, 0.6);
            setColor(cr, hex(0x221a28));
            cairo_fill(cr);
            // The lit, sunward faces of the rock.
            blob(cr, r.x - r.r * 0.15, r.y - r.r * 0.2, r.r * 0.75, r.seed + 2, 0.7);
            setLinear(cr, r.x - r.r, r.y - r.r, r.x + r.r, r.y + r.r,
                      {{0, hex(0x5a4656)}, {1, hex(0x2a2030)}});
            cairo_fill(cr);
            // Seeded from the rock, so the cracks are identical in every copy and every variant;
            // only their colour changes.
            Rng cr2(r.seed);
            // Three cracks, each a three-step random walk with steps of up to 6 px, all stroked in
            // one call.
            for (int k = 0; k < 3; ++k) {
                double x = r.x + cr2.range(-r.r * 0.5, r.r * 0.5), y = r.y + cr2.range(-r.r * 0.5, r.r * 0.5);
                cairo_move_to(cr, x, y);
                for (int s = 0; s < 3; ++s) {
                    x += cr2.range(-6, 6);
                    y += cr2.range(-6, 6);
                    cairo_line_to(cr, x, y);
                }
            }
            setColor(cr, variant ? hex(0xff8a3a) : hex(0xd04a1a));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        // A wreck lying in the shallows.
        cairo_save(cr);
        cairo_translate(cr, 470, 300);
        cairo_rotate(cr, 0.5);
        roundedRect(cr, -10, -40, 20, 80, 9);
        setColor(cr, hex(0x2a2028));
        cairo_fill(cr);
        for (int k = 0; k < 6; ++k) cairo_rectangle(cr, -8, -32 + k * 12, 16, 2);
        setColor(cr, hex(0x4a3a3a));
        cairo_fill(cr);
        cairo_restore(cr);
    });
    // Glow of radius 1.1 r under each rock: alpha 0.3 for a nonzero variant, 0.22 otherwise,
    // blurred by 4.
    addLight(c, [&](cairo_t* g) {
        for (const Rock& r : rocks) glowDot(g, r.x, r.y, r.r * 1.1, Color{1, 0.3, 0.1, variant ? 0.3 : 0.22});
    }, 4);
}

// ---- Stage 3: the cave -----------------------------------------------------

namespace {
double riverX(double y) {
    // The periods are H and H/2, so riverX(y + H) equals riverX(y) and the river wraps. It stays
    // within 320 ± 98 px.
    return 320 + 70 * std::sin(2 * pi * y / H) + 28 * std::sin(4 * pi * y / H + 1.0);
}
}  // namespace

void drawCave(Canvas& c, int variant) {
    c.mapPixels([&](int x, int y, const Color&) {
        const double n = tileFbm(x, y, 60, 301);
        // Distance from the mid-level of the noise. Pixels under 0.03 trace dark cracks along that
        // contour.
        const double ridge = std::fabs(tileFbm(x, y, 40, 302, 3) - 0.5);
        Color o = mix(hex(0x100c14), hex(0x2c2434), n);
        if (ridge < 0.03) o = scaled(o, 0.55);
        // Walls close in at the sides.
        const double side = std::min(x, W - 1 - x) / 140.0;
        // Brightness rises from 0.45 at either border to full at 140 px in.
        o = scaled(o, 0.45 + 0.55 * std::min(1.0, side));
        // The underground river.
        const double d = std::fabs(x - riverX(y));
        // The width is 26 ± 8 with three cycles per height, so it wraps. Pixels within `width` are
        // water and the next 4 px are bank.
        const double width = 26 + 8 * std::sin(2 * pi * y / H * 3);
        if (d < width) {
            // Each variant moves the shimmer down 4 rows.
            const double shimmer = tileFbm(x * 0.5, y + variant * 4, 12, 303, 2);
            Color water = mix(hex(0x06202e), hex(0x0e4a5a), 1 - d / width);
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
        // Crystals within 50 px of the river are pushed 90 px further out, toward the side they
        // were on.
        if (std::fabs(x - riverX(y)) < 50) x = x < 320 ? x - 90 : x + 90;
        crystals.push_back({x, y, rng.chance(0.5) ? hex(palette::cyan) : hex(0xb060ff), rng.next()});
    }
    std::vector<std::array<double, 3>> mites;
    for (int i = 0; i < 22; ++i) {
        double x = rng.range(20, 620);
        const double y = rng.range(0, H);
        // Mites too near the river are skipped rather than moved, so there can be fewer than 22.
        if (std::fabs(x - riverX(y)) < 45) continue;
        mites.push_back({x, y, rng.range(5, 12)});
    }
    wrapped(cr, [&] {
        for (const auto& m : mites) {
            // The shadow is offset 0.4 r down-right. The body that follows is lit from the upper
            // left.
            ellipsePath(cr, m[0] + m[2] * 0.4, m[1] + m[2] * 0.4, m[2], m[2]);
            setColor(cr, Color{0, 0, 0.02, 0.45});
            cairo_fill(cr);
            ellipsePath(cr, m[0], m[1], m[2], m[2]);
            setRadial(cr, m[0] - m[2] * 0.4, m[1] - m[2] * 0.4, 0, m[2] * 1.3,
                      {{0, hex(0x6a5a66)}, {0.5, hex(0x3a2e3a)}, {1, hex(0x1a141e)}});
            cairo_fill(cr);
        }
        for (const Cluster& k : crystals) {
            // Each cluster's own seed gives the same five shards in every copy.
            Rng r(k.seed);
            for (int s = 0; s < 5; ++s) {
                // Each shard gets an angle, a length of 8..18 and a width of 3..5, and is drawn as
                // a bar with a pointed tip at len + w.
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
                setLinear(cr, 0, 0, len + w, 0, {{0, scaled(k.tint, 0.35)}, {1, mix(k.tint, hex(0xffffff), 0.4)}});
                cairo_fill(cr);
                cairo_restore(cr);
            }
        }
    });
    addLight(c, [&](cairo_t* g) {
        // Seeded by the variant, so glow strengths (0.2..0.35) change between images while
        // positions stay.
        Rng f(320 + variant);
        for (const Cluster& k : crystals) glowDot(g, k.x, k.y, 26, withAlpha(k.tint, f.range(0.2, 0.35)));
    }, 5);
}

// ---- Stage 4: the city at night ---------------------------------------------

void drawNightCity(Canvas& c, int variant) {
    cairo_t* cr = c.cr();
    c.clear(hex(0x0a0a1a));
    // x of the vertical streets and y of the cross streets. The blocks lie between them.
    const double streets[4] = {92, 248, 404, 556};
    const double cross[3] = {70, 230, 390};
    // Layout seed shared by every variant, so the towers never move between images.
    Rng rng(401);
    Rng f(402 + variant);
    struct Tower {
        double x, y, w, h;
        Color roof;
        int kind;
    };
    std::vector<Tower> towers;
    for (int by = 0; by < 3; ++by) {
        // The last block row runs from 404 to 70 + 480 - 14 = 536, past the bottom. Its towers
        // come back at the top through `wrapped`.
        const double y0 = cross[by] + 14, y1 = cross[(by + 1) % 3] + (by == 2 ? H : 0) - 14;
        // Outer edges at -20 and W + 20, so the side blocks run off the picture.
        double xs[6] = {-20, streets[0], streets[1], streets[2], streets[3], W + 20};
        for (int bx = 0; bx < 5; ++bx) {
            const double x0 = xs[bx] + 14, x1 = xs[bx + 1] - 14;
            double y = y0;
            while (y < y1 - 12) {
                // Depth is 30..70, capped at what is left. Rows stop once less than 12 px remain.
                const double d = std::min(y1 - y, rng.range(30, 70));
                double x = x0;
                while (x < x1 - 12) {
                    double w = std::min(x1 - x, rng.range(26, 64));
                    // A tower that would leave a gap under 14 px takes the gap too. With 70 px
                    // left and w = 60, the gap of 10 makes w = 70.
                    if (x1 - x - w < 14) w = x1 - x;
                    const Color roofs[4] = {hex(0x1c1e36), hex(0x22223a), hex(0x1a2234), hex(0x262036)};
                    // kind 0..5 picks the roof detail. 0 draws a helipad when the roof is big
                    // enough, otherwise skylights. 1 and 2 draw skylights. 3 to 5 draw three
                    // vents, and 5 adds a beacon.
                    towers.push_back({x, y, w, d, roofs[rng.below(4)], rng.below(6)});
                    x += w + 4;
                }
                y += d + 4;
            }
        }
    }
    wrapped(cr, [&] {
        // Streets with their centre lines.
        for (double x : streets) {
            // Streets overshoot the picture by 20 px, so the copies overlap with no gap at the
            // seam.
            cairo_rectangle(cr, x - 12, -20, 24, H + 40);
            setColor(cr, hex(0x12121e));
            cairo_fill(cr);
        }
        for (double y : cross) {
            cairo_rectangle(cr, -20, y - 12, W + 40, 24);
            setColor(cr, hex(0x12121e));
            cairo_fill(cr);
        }
        for (const Tower& t : towers) {
            // Shadow, roof, lit parapet.
            cairo_rectangle(cr, t.x + 4, t.y + 4, t.w, t.h);
            setColor(cr, Color{0, 0, 0.02, 0.5});
            cairo_fill(cr);
            cairo_rectangle(cr, t.x, t.y, t.w, t.h);
            setColor(cr, t.roof);
            cairo_fill(cr);
            // The half-pixel inset puts the 1 px stroke on whole pixels.
            cairo_rectangle(cr, t.x + 0.5, t.y + 0.5, t.w - 1, t.h - 1);
            setColor(cr, mix(t.roof, hex(0x5a6aa8), 0.45));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            if (t.kind == 0 && t.w > 34 && t.h > 34) {
                // Helipad.
                ellipsePath(cr, t.x + t.w / 2, t.y + t.h / 2, 12, 12);
                setColor(cr, hex(0x2a2c44));
                cairo_fill(cr);
                cairo_move_to(cr, t.x + t.w / 2 - 4, t.y + t.h / 2 - 5);
                cairo_line_to(cr, t.x + t.w / 2 - 4, t.y + t.h / 2 + 5);
                cairo_move_to(cr, t.x + t.w / 2 + 4, t.y + t.h / 2 - 5);
                cairo_line_to(cr, t.x + t.w / 2 + 4, t.y + t.h / 2 + 5);
                cairo_move_to(cr, t.x + t.w / 2 - 4, t.y + t.h / 2);
                cairo_line_to(cr, t.x + t.w / 2 + 4, t.y + t.h / 2);
                setColor(cr, hex(0x8a8aa8));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            } else if (t.kind <= 2) {
                // Skylights: long dim slits in the roof, never dots that
                // could pass for bullets.
                for (double sy = t.y + 5; sy < t.y + t.h - 6; sy += 7)
                    cairo_rectangle(cr, t.x + 5, sy, t.w - 10, 2);
                setColor(cr, t.kind == 1 ? hex(0x4a4236) : hex(0x2c3242));
                cairo_fill(cr);
            } else {
                for (int k = 0; k < 3; ++k) {
                    cairo_rectangle(cr, t.x + 4 + k * 9, t.y + 4, 6, 5);
                }
                setColor(cr, hex(0x34364e));
                cairo_fill(cr);
            }
        }
    });
    // Lights: neon edges, beacons, street lamps and the traffic.
    addLight(c, [&](cairo_t* g) {
        // Its own seed keeps the light choices identical in every variant. The layout sequence is
        // left untouched.
        Rng r(403);
        for (const Tower& t : towers) {
            const double roll = r.uniform();
            if (roll < 0.18) {
                const Color neon = r.chance(0.5) ? hex(palette::magenta) : hex(palette::cyan);
                // Neon towers with a roll under 0.05 go dark in variant 1, so a few signs flicker.
                const bool on = !(roll < 0.05 && variant == 1);
                if (on) {
                    cairo_rectangle(g, t.x, t.y + t.h - 2, t.w, 2);
                    setColor(g, withAlpha(neon, 0.9));
                    cairo_fill(g);
                }
            }
            // Roof beacons: pinpricks, far smaller than a bullet.
            if (t.kind == 5) glowDot(g, t.x + t.w / 2, t.y + t.h / 2, 2.5, Color{1, 0.55, 0.3, (r.chance(0.5) ^ (variant == 1)) ? 0.7 : 0.15});
        }
        for (double x : streets)
            for (double y = 10; y < H; y += 40) {
                // Lamps every 40 px from row 10, alternating sides, with the right-hand ones 20 px
                // lower.
                glowDot(g, x - 13, y, 9, Color{1, 0.7, 0.35, 0.3});
                glowDot(g, x + 13, y + 20, 9, Color{1, 0.7, 0.35, 0.3});
            }
        Rng cars(404);
        for (double x : streets)
            for (int k = 0; k < 7; ++k) {
                // Cars move 6 px per variant. fmod folds positions past H back to the top.
                const double y = std::fmod(cars.range(0, H) + variant * 6, H);
                const bool down = cars.chance(0.5);
                // Red tail lights run left of the centre line and white headlights right of it.
                // Each car is a pair of 1.5 px lights 3 px apart.
                const double lane = down ? -5 : 5;
                for (int l = -1; l <= 1; l += 2) {
                    cairo_rectangle(g, x + lane + l * 1.5 - 0.75, y, 1.5, 2);
                }
                setColor(g, down ? Color{1, 0.25, 0.25, 0.9} : Color{1, 1, 0.85, 0.9});
                cairo_fill(g);
            }
    }, 2, 1.4);
}

// ---- Stage 5: deep space -----------------------------------------------------

void drawDeepSpace(Canvas& c, int variant) {
    c.mapPixels([&](int x, int y, const Color&) {
        const double n = tileFbm(x, y, 120, 501);
        const double m = tileFbm(x + 300, y, 80, 502);
        Color o = hex(0x02020c);
        // Purple cloud shows only where n exceeds 0.45. Teal uses a field shifted 300 px across
        // and is capped at 0.8.
        const double cloud = std::max(0.0, n - 0.45) * 2.2;
        o = mix(o, hex(0x2a0e4a), std::min(1.0, cloud));
        const double teal = std::max(0.0, m - 0.55) * 2.5;
        o = mix(o, hex(0x0a3a4a), std::min(0.8, teal));
        o.a = 1;
        return o;
    });
    pinStars(c, 510, 260, variant);
    cairo_t* cr = c.cr();
    Rng rng(520);
    std::vector<std::array<double, 4>> rocks;
    // The seed is stored as a double in 0..999 and cast back when drawn.
    for (int i = 0; i < 7; ++i) rocks.push_back({rng.range(30, 610), rng.range(0, H), rng.range(5, 14), double(rng.next() % 1000)});
    wrapped(cr, [&] {
        for (const auto& r : rocks) {
            blob(cr, r[0], r[1], r[2], uint32_t(r[3]), 0.5);
            setRadial(cr, r[0] - r[2] * 0.5, r[1] - r[2] * 0.5, 0, r[2] * 1.6,
                      {{0, hex(0x6a5e66)}, {0.5, hex(0x2e2832)}, {1, hex(0x0e0c14)}});
            cairo_fill(cr);
        }
    });
}

// ---- Stage 6: the hive ------------------------------------------------------

void drawHive(Canvas& c, int variant) {
    Rng rng(601);
    std::vector<std::array<double, 3>> cells;
    // Seeds of the cells: x, y and a value that decides which cells glow.
    for (int i = 0; i < 70; ++i) cells.push_back({rng.range(0, W), rng.range(0, H), rng.uniform()});
    c.mapPixels([&](int x, int y, const Color&) {
        double d1 = 1e9, d2 = 1e9;
        double glow = 0;
        for (const auto& p : cells) {
            double dy = std::fabs(y - p[1]);
            // Vertical distance is taken the short way round, so the cells wrap. A pixel at y = 5
            // is 15 px from a seed at y = 470.
            dy = std::min(dy, H - dy);
            const double dx = x - p[0];
            const double d = dx * dx + dy * dy;
            // Keeps the nearest and second-nearest squared distances, and the glow value of the
            // nearest seed.
            if (d < d1) {
                d2 = d1;
                d1 = d;
                glow = p[2];
            } else if (d < d2) {
                d2 = d;
            }
        }
        // The gap between the two nearest distances is near zero on the border between cells.
        // Under 3 px it darkens toward the wall colour.
        const double edge = std::sqrt(d2) - std::sqrt(d1);
        const double centre = std::sqrt(d1);
        Color o = mix(hex(0x4a1a4a), hex(0x1e0a24), std::min(1.0, centre / 40));
        if (edge < 3) o = mix(hex(0x0e0410), o, edge / 3);
        // Cells whose value exceeds 0.8 get a green nucleus 9 px across. It is at full strength in
        // a nonzero variant and at 0.7 otherwise.
        if (glow > 0.8 && centre < 9) {
            const double pulse = variant ? 1.0 : 0.7;
            o = mix(o, hex(0x9aff5a), (1 - centre / 9) * pulse * 0.8);
        }
        o.a = 1;
        return o;
    });
    addLight(c, [&](cairo_t* g) {
        for (const auto& p : cells)
            if (p[2] > 0.8) glowDot(g, p[0], p[1], 22, Color{0.5, 1, 0.35, variant ? 0.35 : 0.22});
    }, 4);
}

// ---- Stage 7: the factory ----------------------------------------------------

void drawFactory(Canvas& c, int variant) {
    cairo_t* cr = c.cr();
    // Dark, nearly colourless works: the enemies and their bullets carry
    // the colour here, the floor stays behind them.
    c.clear(hex(0x0c0c0f));
    // Floor plates.
    for (double y = 0; y < H; y += 40)
        for (double x = 0; x < W; x += 40) {
            cairo_rectangle(cr, x + 1, y + 1, 38, 38);
            setColor(cr, (int(x / 40) + int(y / 40)) % 2 ? hex(0x151518) : hex(0x121215));
            cairo_fill(cr);
            for (double k = 6; k < 36; k += 8) {
                cairo_rectangle(cr, x + 6, y + k, 28, 2);
            }
            setColor(cr, hex(0x0e0e10));
            cairo_fill(cr);
        }
    // Conveyor belts running down, their slats shifted between images.
    for (double bx : {170.0, 300.0, 430.0}) {
        cairo_rectangle(cr, bx - 26, 0, 52, H);
        setColor(cr, hex(0x26262c));
        cairo_fill(cr);
        cairo_rectangle(cr, bx - 22, 0, 44, H);
        setColor(cr, hex(0x0a0a0c));
        cairo_fill(cr);
        // Slats 6 px long on a 12 px pitch, starting at 0, 4 or 8. The three images step through
        // one pitch, and 480 is a multiple of 12, so the seam matches.
        for (double y = variant * 4; y < H + 12; y += 12) {
            cairo_rectangle(cr, bx - 21, y, 42, 6);
        }
        setColor(cr, hex(0x19191e));
        cairo_fill(cr);
        // Crates riding on them.
        Rng r{uint32_t(bx)};
        for (int k = 0; k < 3; ++k) {
            const double y = std::fmod(r.range(0, H) + variant * 4, H);
            // Each crate is drawn at y - H, y and y + H, so one crossing the seam shows at both
            // edges.
            for (int w = -1; w <= 1; ++w) {
                cairo_rectangle(cr, bx - 13, y + w * H, 26, 22);
            }
            setColor(cr, hex(0x34302b));
            cairo_fill(cr);
            for (int w = -1; w <= 1; ++w) {
                // Outline and diagonal brace, stroked for all three copies in one call.
                cairo_rectangle(cr, bx - 13.5, y + w * H + 0.5, 26, 22);
                cairo_move_to(cr, bx - 13, y + w * H);
                cairo_line_to(cr, bx + 13, y + w * H + 22);
            }
            setColor(cr, hex(0x1e1a16));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
    // Big pipes along the sides and across.
    for (double px : {60.0, 580.0}) {
        cairo_rectangle(cr, px - 16, 0, 32, H);
        fillAcross(cr, px - 16, px + 16, hex(0x34302c), 0.25);
        for (double y = 20; y < H; y += 80) {
            cairo_rectangle(cr, px - 18, y, 36, 8);
            setColor(cr, hex(0x221e1a));
            cairo_fill(cr);
        }
    }
    // The cross pipe at rows 232..248. The belt glows below sit on it.
    cairo_rectangle(cr, 0, 232, W, 16);
    fillDown(cr, 232, 248, hex(0x2a2a30));
    // Hazard stripes at the machine bays.
    for (double bx : {235.0, 365.0}) {
        cairo_save(cr);
        cairo_rectangle(cr, bx - 10, 0, 20, H);
        // The clip keeps the stripes inside the 20 px bay. The stripes run from -20 to H + 20 so
        // the clip cuts them cleanly. Their 16 px pitch divides 480, so they line up across the
        // seam.
        cairo_clip(cr);
        setColor(cr, hex(0x111111));
        cairo_paint(cr);
        for (double y = -20; y < H + 20; y += 16) {
            cairo_move_to(cr, bx - 10, y);
            cairo_line_to(cr, bx + 10, y + 10);
            cairo_line_to(cr, bx + 10, y + 18);
            cairo_line_to(cr, bx - 10, y + 8);
            cairo_close_path(cr);
        }
        // Worn paint: there, but never louder than what flies over it.
        setColor(cr, hex(0x3a321e));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Warning lamps blinking in turn.
    addLight(c, [&](cairo_t* g) {
        for (int k = 0; k < 6; ++k) {
            const double y = 40 + k * 80;
            // One lamp in three is lit, and each variant moves the lit one on, so the three images
            // cycle. The right-hand lamps sit 40 px lower and have the opposite state.
            const bool on = (k + variant) % 3 == 0;
            glowDot(g, 60, y, 12, Color{1, 0.45, 0.1, on ? 0.45 : 0.08});
            glowDot(g, 580, y + 40, 12, Color{1, 0.45, 0.1, on ? 0.08 : 0.45});
        }
        for (double bx : {170.0, 300.0, 430.0}) glowDot(g, bx, 240, 20, Color{1, 0.7, 0.3, 0.12});
    }, 3);
}

// ---- Stage 8: the star stream -------------------------------------------------

void drawStarStream(Canvas& c) {
    c.mapPixels([&](int x, int y, const Color&) {
        const double n = tileFbm(x, y, 160, 801);
        Color o = mix(hex(0x02020e), hex(0x140a2a), std::max(0.0, n - 0.4) * 1.6);
        o.a = 1;
        return o;
    });
    wrappedStars(c, 810, 150, 0, 0.6);
    // Streaks: the stars rushing past once the chase begins.
    cairo_t* cr = c.cr();
    Rng rng(820);
    std::vector<std::array<double, 3>> streaks;
    for (int i = 0; i < 60; ++i) streaks.push_back({rng.range(0, W), rng.range(0, H), rng.range(10, 40)});
    wrapped(cr, [&] {
        for (const auto& s : streaks) {
            // Flooring x puts the 1 px streak on a single column. The gradient is clear at the top
            // and reaches 0.6 alpha at the bottom, so each streak is brightest at its lower end.
            cairo_rectangle(cr, std::floor(s[0]), s[1], 1, s[2]);
            setLinear(cr, 0, s[1], 0, s[1] + s[2], {{0, Color{0.7, 0.85, 1, 0}}, {1, Color{0.8, 0.9, 1, 0.6}}});
            cairo_fill(cr);
        }
    });
}

// ---- Playfield pictures (364 x 480) -------------------------------------------

void drawWhiteOut(Canvas& c) {
    // Size comes from the canvas, not from W and H.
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
        const double a = k * 2 * pi / 18;
        cairo_move_to(cr, w / 2, h / 2);
        cairo_line_to(cr, w / 2 + std::cos(a - 0.05) * h, h / 2 + std::sin(a - 0.05) * h);
        cairo_line_to(cr, w / 2 + std::cos(a + 0.05) * h, h / 2 + std::sin(a + 0.05) * h);
        cairo_close_path(cr);
    }
    setColor(cr, Color{1, 1, 1, 0.12});
    cairo_fill(cr);
}

void drawPulsingStars(Canvas& c, int step) {
    const double w = c.width(), h = c.height();
    // s runs from 0 at step 0 to 1 at step 5.
    const double s = step / 5.0;
    c.verticalGradient(0, 0, w, h, {{0, hex(0x04031a)}, {0.5, hex(0x0e0830)}, {1, hex(0x04031a)}});
    c.radialGlow(w / 2, h / 2, 200, Color{0.5, 0.2, 0.9, 0.2 + 0.15 * s});
    drawStars(c, 330, 140, 0, 0, w, h, 0, 0.5 + 0.5 * s);
    // A few great stars that swell and fade.
    Rng rng(331);
    for (int k = 0; k < 6; ++k) {
        // Kept 30 px inside the edges.
        const double x = rng.range(30, w - 30), y = rng.range(30, h - 30);
        // Glow radius 14..32 and alpha 0.35..0.8 as s goes from 0 to 1.
        c.radialGlow(x, y, 14 + 18 * s, Color{0.7, 0.9, 1, 0.35 + 0.45 * s});
        cairo_t* cr = c.cr();
        // Cross arms reach 10 to 24 px. The 0.5 offset centres each 1 px line on a pixel row or
        // column.
        cairo_move_to(cr, x - 10 - 14 * s, y + 0.5);
        cairo_line_to(cr, x + 10 + 14 * s, y + 0.5);
        cairo_move_to(cr, x + 0.5, y - 10 - 14 * s);
        cairo_line_to(cr, x + 0.5, y + 10 + 14 * s);
        setColor(cr, Color{0.85, 0.95, 1, 0.3 + 0.4 * s});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void drawEternity(Canvas& c, int step) {
    const double w = c.width(), h = c.height();
    // 0.09 rad per step. It is doubled below, against 2a, so the arms rotate by `turn`.
    const double turn = step * 0.09;
    c.mapPixels([&](int x, int y, const Color&) {
        const double dx = x - w / 2, dy = y - h / 2;
        // Adding 1 keeps log(r) finite at the centre pixel.
        const double r = std::sqrt(dx * dx + dy * dy) + 1;
        const double a = std::atan2(dy, dx);
        // Two arms winding into the centre.
        const double arm = 0.5 + 0.5 * std::cos(2 * a - std::log(r) * 3.2 + turn * 2);
        // Falls to about 0.37 at 170 px from the centre.
        const double fade = std::exp(-r / 170);
        const double n = sprites::fbm(x / 40.0, y / 40.0, 811);
        Color o = hex(0x03020e);
        // The cube narrows the purple arms. The eighth power below, with the fade squared, leaves
        // only a thin gold ridge near the centre.
        o = mix(o, hex(0x3a1a6a), std::pow(arm, 3) * fade * (0.6 + 0.6 * n));
        o = mix(o, hex(0xffd08a), std::pow(arm, 8) * fade * fade * 1.2);
        // The core widens from 22 px at step 0 to 31 px at step 6.
        const double core = std::exp(-r / (22 + step * 1.5));
        o = mix(o, hex(0xfff4e0), std::min(1.0, core * 1.4));
        o.a = 1;
        return o;
    });
    drawStars(c, 812, 90, 0, 0, w, h, step / 14.0, 0.6);
}

void drawMask(Canvas& c, int step) {
    const double w = c.width(), h = c.height();
    // s runs from 0 at step 0 to 1 at step 6.
    const double s = step / 6.0;
    c.verticalGradient(0, 0, w, h, {{0, hex(0x06020e)}, {0.5, hex(0x14061e)}, {1, hex(0x06020e)}});
    drawStars(c, 910, 70, 0, 0, w, h, 0, 0.4);
    cairo_t* cr = c.cr();
    // The face is centred at row 210, above the middle of the field.
    const double cx = w / 2, cy = 210;
    // The great mask, barely there, looking down at the fight.
    auto face = [&]() {
        cairo_move_to(cr, cx, cy - 170);
        cairo_curve_to(cr, cx + 130, cy - 170, cx + 150, cy - 20, cx + 120, cy + 80);
        cairo_curve_to(cr, cx + 90, cy + 170, cx + 40, cy + 200, cx, cy + 200);
        cairo_curve_to(cr, cx - 40, cy + 200, cx - 90, cy + 170, cx - 120, cy + 80);
        cairo_curve_to(cr, cx - 150, cy - 20, cx - 130, cy - 170, cx, cy - 170);
        cairo_close_path(cr);
    };
    face();
    setRadial(cr, cx - 30, cy - 60, 0, 260, {{0, hex(0x3a2c4a)}, {0.6, hex(0x20162c)}, {1, hex(0x0e0818)}});
    cairo_fill(cr);
    // Mirrors each eye socket across the centre. Its glow is drawn after the dark fill, so it lies
    // on top, growing from 30 to 46 px.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 16, cy - 10);
        cairo_curve_to(cr, cx + side * 50, cy - 40, cx + side * 90, cy - 40, cx + side * 100, cy - 26);
        cairo_curve_to(cr, cx + side * 80, cy + 6, cx + side * 40, cy + 10, cx + side * 16, cy - 10);
        cairo_close_path(cr);
        setColor(cr, hex(0x050208));
        cairo_fill(cr);
        c.radialGlow(cx + side * 58, cy - 18, 30 + 16 * s, Color{1, 0.15, 0.35, 0.35 + 0.45 * s});
    }
    cairo_move_to(cr, cx - 50, cy + 110);
    // The middle control points sink 20 px over the steps, so the mouth bends further down.
    cairo_curve_to(cr, cx - 20, cy + 120 + 20 * s, cx + 20, cy + 120 + 20 * s, cx + 50, cy + 110);
    setColor(cr, hex(0x050208));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Cracks of light opening across it as the fight goes on.
    Rng rng(920);
    for (int k = 0; k < 2 + step; ++k) {
        double x = cx + rng.range(-100, 100), y = cy + rng.range(-140, 150);
        cairo_move_to(cr, x, y);
        for (int j = 0; j < 5; ++j) {
            x += rng.range(-14, 14);
            y += rng.range(-14, 14);
            cairo_line_to(cr, x, y);
        }
    }
    // All cracks are stroked in one call, with alpha growing from 0.25 to 0.6.
    setColor(cr, Color{1, 0.35, 0.6, 0.25 + 0.35 * s});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace scenery
