// What the scenery of several stages shares.
#include "scenery/SceneryKit.h"

#include <array>
#include <cmath>

#include "Generator.h"
#include "kit/Palette.h"
#include "kit/SpriteKit.h"

using namespace art;
using sprites::pi;

namespace scenery {

// Value noise whose lattice repeats every `period` cells down the picture.
double tileNoise(double x, double y, uint32_t seed, int period) {
    auto hash = [&](int ix, int iy) {
        iy = ((iy % period) + period) % period;
        return sprites::noise(ix, iy, seed);
    };
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = (x - fx) * (x - fx) * (3 - 2 * (x - fx));
    const double ty = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    const double a = hash(ix, iy), b = hash(ix + 1, iy), c = hash(ix, iy + 1), d = hash(ix + 1, iy + 1);
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

// Octaves at whole multiples, so the sum still wraps at `cellSize` * period.
double tileFbm(double px, double py, double cellSize, uint32_t seed, int octaves) {
    const int period = int(std::lround(H / cellSize));
    double sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        const double f = double(1 << o) / cellSize;
        sum += tileNoise(px * f + o * 13.7, py * f, seed + uint32_t(o) * 31u, period << o) * amp;
        weight += amp;
        amp *= 0.5;
    }
    return sum / weight;
}

// Draws `draw` three times, a picture height apart, so whatever crosses
// the top or bottom edge comes back in at the other.
void wrapped(cairo_t* cr, const std::function<void()>& draw) {
    for (int k = -1; k <= 1; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 0, k * H);
        draw();
        cairo_restore(cr);
    }
}

void glowDot(cairo_t* cr, double x, double y, double r, const Color& c) {
    setRadial(cr, x, y, 0, r, {{0, c}, {0.4, withAlpha(c, c.a * 0.4)}, {1, withAlpha(c, 0)}});
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    cairo_fill(cr);
}

// Adds a blurred light layer, wrapped so the glow crosses the seam too.
void addLight(Canvas& c, const std::function<void(cairo_t*)>& draw, double radius,
              double strength) {
    Canvas tall(W, H * 3);
    cairo_t* g = tall.cr();
    for (int k = 0; k < 3; ++k) {
        cairo_save(g);
        cairo_translate(g, 0, k * H);
        draw(g);
        cairo_restore(g);
    }
    tall.blur(radius);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_surface(cr, tall.surface(), 0, -H);
    cairo_paint_with_alpha(cr, strength);
    cairo_restore(cr);
}

void wrappedStars(Canvas& c, uint32_t seed, int count, double twinkle, double brightness) {
    // Stars in the middle band; whatever spills above or below it comes
    // back in at the other edge.
    Canvas tall(W, H * 3);
    drawStars(tall, seed, count, 0, H, W, H, twinkle, brightness);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int k = 0; k < 3; ++k) {
        cairo_set_source_surface(cr, tall.surface(), 0, -k * H);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// Stars that stay points: single pixels, the brightest with a faint
// one-pixel cross, so none is the size or shape of a bullet. `variant`
// moves the twinkle.
void pinStars(Canvas& c, uint32_t seed, int count, int variant) {
    Rng rng(seed);
    const Color tints[3] = {hex(0xffffff), hex(0xbfe8ff), hex(0xffd0ee)};
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < count; ++i) {
        const double x = std::floor(rng.uniform() * W), y = std::floor(rng.uniform() * H);
        const double u = rng.uniform();
        const double phase = rng.uniform();
        const Color tint = tints[rng.below(3)];
        const double b = (0.2 + 0.8 * u * u) * (0.7 + 0.3 * std::sin(2 * pi * (variant * 0.25 + phase)));
        cairo_rectangle(cr, x, y, 1, 1);
        setColor(cr, withAlpha(tint, b));
        cairo_fill(cr);
        if (u > 0.8) {
            for (const auto& d : {std::array<double, 2>{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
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
void blob(cairo_t* cr, double x, double y, double r, uint32_t seed, double rough) {
    const int n = 28;
    for (int k = 0; k <= n; ++k) {
        const double a = 2 * pi * k / n;
        const double rr = r * (1 - rough / 2 + rough * sprites::noise(std::cos(a) * 2 + 5, std::sin(a) * 2 + 5, seed));
        const double px = x + std::cos(a) * rr, py = y + std::sin(a) * rr;
        if (k == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void writeScroll(const std::string& root, const std::string& path,
                 const std::function<void(Canvas&)>& draw, int w) {
    Canvas c(w, 480);
    draw(c);
    writePng(c, root, path);
}

}  // namespace scenery
