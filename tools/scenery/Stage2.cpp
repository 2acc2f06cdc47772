// Stage 2: the devil's sea.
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

void drawDevilSea(Canvas& c, int variant) {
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
        if (wave > 0.7) o = mix(o, hex(0x5a2e5a), std::min(1.0, (wave - 0.7) * 4) * 0.35);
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
    // Many small rocks of every size rather than a few big ones: a big rock
    // coming round again every screen is the loop showing.
    for (int i = 0; i < 24; ++i) {
        const double r = 4 + 14 * std::pow(rng.range(0, 1), 2.0);
        rocks.push_back({rng.range(20, 620), rng.range(0, H), r, rng.next()});
    }
    wrapped(cr, [&] {
        for (const Rock& r : rocks) {
            // Foam, then the rock, then cracks of lava.
            blob(cr, r.x, r.y, r.r * 1.45, r.seed);
            setColor(cr, Color{0.7, 0.75, 0.95, 0.18});
            cairo_fill(cr);
            blob(cr, r.x, r.y, r.r * 1.2, r.seed + 1);
            setColor(cr, Color{0.8, 0.85, 1.0, 0.22});
            cairo_fill(cr);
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
            Rng cr2(r.seed);
            for (int k = 0; k < 3; ++k) {
                double x = r.x + cr2.range(-r.r * 0.5, r.r * 0.5), y = r.y + cr2.range(-r.r * 0.5, r.r * 0.5);
                cairo_move_to(cr, x, y);
                for (int s = 0; s < 3; ++s) {
                    x += cr2.range(-r.r * 0.3, r.r * 0.3);
                    y += cr2.range(-r.r * 0.3, r.r * 0.3);
                    cairo_line_to(cr, x, y);
                }
            }
            setColor(cr, variant ? hex(0xff8a3a) : hex(0xd04a1a));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    });
    addLight(c, [&](cairo_t* g) {
        for (const Rock& r : rocks) glowDot(g, r.x, r.y, r.r * 1.1, Color{1, 0.3, 0.1, variant ? 0.3 : 0.22});
    }, 4);
}

void writeStage2(const std::string& root) {
    for (int v = 0; v < 2; ++v)
        writeScroll(root, std::string("Images/Scroll/Scroll2/Scroll2") + (v ? "a" : "") + ".png",
                    [&](Canvas& c) { drawDevilSea(c, v); });
}

}  // namespace scenery
