// Stage 4: the city at night.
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

// Lays a grid of four north–south streets and three cross streets, fills each block with rows of
// towers, draws them wrapped, then adds neon, beacons, lamps and traffic as light. The tower
// layout comes from a fixed seed, so both variants share it; the variant only switches some neon
// and beacons and moves the cars.
void drawNightCity(Canvas& c, int variant) {
    cairo_t* cr = c.cr();
    c.clear(hex(0x0a0a1a));
    // Street centre lines; each street is 24 px wide.
    const double streets[4] = {92, 248, 404, 556};
    const double cross[3] = {70, 230, 390};
    Rng rng(401);
    Rng f(402 + variant);
    struct Tower {
        double x, y, w, h;
        Color roof;
        int kind;
    };
    std::vector<Tower> towers;
    for (int by = 0; by < 3; ++by) {
        // Block from one cross street to the next, 14 px in from each. The last block runs from
        // 390 down to 70 + H, past the bottom, and relies on wrapped drawing.
        const double y0 = cross[by] + 14, y1 = cross[(by + 1) % 3] + (by == 2 ? H : 0) - 14;
        // The -20 and W + 20 ends let the outer blocks run off both sides.
        double xs[6] = {-20, streets[0], streets[1], streets[2], streets[3], W + 20};
        for (int bx = 0; bx < 5; ++bx) {
            const double x0 = xs[bx] + 14, x1 = xs[bx + 1] - 14;
            double y = y0;
            while (y < y1 - 12) {
                // Row depth 30 to 70, cut to what is left of the block.
                const double d = std::min(y1 - y, rng.range(30, 70));
                double x = x0;
                while (x < x1 - 12) {
                    double w = std::min(x1 - x, rng.range(26, 64));
                    // A leftover under 14 px goes to this tower: with 70 px left and w = 60, the
                    // 10 px gap is closed and w becomes 70.
                    if (x1 - x - w < 14) w = x1 - x;
                    const Color roofs[4] = {hex(0x1c1e36), hex(0x22223a), hex(0x1a2234), hex(0x262036)};
                    // Kind 0 to 5 picks the roof detail below; kind 5 also gets a beacon.
                    towers.push_back({x, y, w, d, roofs[rng.below(4)], rng.below(6)});
                    // 4 px alleys between towers and rows.
                    x += w + 4;
                }
                y += d + 4;
            }
        }
    }
    wrapped(cr, [&] {
        // Streets with their centre lines.
        for (double x : streets) {
            // Streets overhang the canvas by 20 px so wrapped copies join.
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
            // Inset half a pixel so the 1 px parapet stroke is sharp.
            cairo_rectangle(cr, t.x + 0.5, t.y + 0.5, t.w - 1, t.h - 1);
            setColor(cr, mix(t.roof, hex(0x5a6aa8), 0.45));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // Kind 0 roofs of 34 px or less fall through to the skylight branch.
            if (t.kind == 0 && t.w > 34 && t.h > 34) {
                // Roof plant: a few dark boxes, placed differently on every
                // roof, so no roof stands out as the one that comes round again.
                Rng plant(static_cast<uint32_t>(t.x * 131 + t.y * 7));
                // Two to four boxes.
                const int boxes = 2 + static_cast<int>(plant.range(0, 3));
                for (int b = 0; b < boxes; ++b) {
                    const double bw = plant.range(5, 11), bh = plant.range(4, 9);
                    // Each box stays at least 4 px inside the roof, which needs the 34 px minimum
                    // above.
                    cairo_rectangle(cr, t.x + plant.range(4, t.w - bw - 4), t.y + plant.range(4, t.h - bh - 4), bw, bh);
                }
                setColor(cr, hex(0x23263a));
                cairo_fill(cr);
            } else if (t.kind <= 2) {
                // Skylights: long dim slits in the roof, never dots that
                // could pass for bullets.
                for (double sy = t.y + 5; sy < t.y + t.h - 6; sy += 7)
                    cairo_rectangle(cr, t.x + 5, sy, t.w - 10, 2);
                // Warm slits on kind 1, cool on kinds 0 and 2.
                setColor(cr, t.kind == 1 ? hex(0x4a4236) : hex(0x2c3242));
                cairo_fill(cr);
            } else {
                // Kinds 3 to 5: three small vents along the top edge.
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
        // Same seed in both variants, so the same towers get neon and the same colours.
        Rng r(403);
        for (const Tower& t : towers) {
            const double roll = r.uniform();
            if (roll < 0.18) {
                const Color neon = r.chance(0.5) ? hex(palette::magenta) : hex(palette::cyan);
                // In variant 1 the towers rolling under 0.05 go dark, so their neon flickers
                // between the images.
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
        // Lamps every 40 px, alternating sides of each street 20 px apart.
        for (double x : streets)
            for (double y = 10; y < H; y += 40) {
                glowDot(g, x - 13, y, 9, Color{1, 0.7, 0.35, 0.3});
                glowDot(g, x + 13, y + 20, 9, Color{1, 0.7, 0.35, 0.3});
            }
        Rng cars(404);
        for (double x : streets)
            for (int k = 0; k < 7; ++k) {
                // Same cars in both variants, moved 6 px down in variant 1 and wrapped back into
                // [0, H).
                const double y = std::fmod(cars.range(0, H) + variant * 6, H);
                const bool down = cars.chance(0.5);
                // Downbound cars keep the left lane with red lights, upbound the right with white.
                const double lane = down ? -5 : 5;
                for (int l = -1; l <= 1; l += 2) {
                    // Two 1.5 × 2 lamps 3 px apart per car.
                    cairo_rectangle(g, x + lane + l * 1.5 - 0.75, y, 1.5, 2);
                }
                setColor(g, down ? Color{1, 0.25, 0.25, 0.9} : Color{1, 1, 0.85, 0.9});
                cairo_fill(g);
            }
    }, 2, 1.4);
}

// Writes Scroll4.png for variant 0 and Scroll4a.png for variant 1.
void writeStage4(const std::string& root) {
    for (int v = 0; v < 2; ++v)
        writeScroll(root, std::string("Images/Scroll/Scroll4/Scroll4") + (v ? "a" : "") + ".png",
                    [&](Canvas& c) { drawNightCity(c, v); });
}

}  // namespace scenery
