// Stage 5: deep space.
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

void drawDeepSpace(Canvas& c, int variant) {
    // Thin wisps rather than a few big clouds: the noise is bent by more
    // noise and kept faint, so no one cloud comes round again each screen.
    c.mapPixels([&](int x, int y, const Color&) {
        const double wx = (tileFbm(x, y, 60, 503, 3) - 0.5) * 90;
        const double wy = (tileFbm(x + 170, y, 60, 504, 3) - 0.5) * 90;
        const double n = tileFbm(x + wx, y + wy, 80, 501, 4);
        const double m = tileFbm(x + 300 - wy, y + wx, 60, 502, 4);
        const double broad = tileFbm(x, y, 160, 505, 2);
        // A faint haze under the wisps, so they lie in depth, not on glass.
        Color o = mix(hex(0x03030e), hex(0x090614), broad);
        const double wisp = std::pow(std::max(0.0, 1 - std::fabs(n - 0.5) * 6), 2) * (0.35 + 0.65 * broad);
        o = mix(o, hex(0x22103a), std::min(1.0, wisp));
        const double teal = std::pow(std::max(0.0, 1 - std::fabs(m - 0.52) * 8), 2) * (1 - broad);
        o = mix(o, hex(0x0a2a36), std::min(0.7, teal));
        o.a = 1;
        return o;
    });
    pinStars(c, 510, 320, variant);
    cairo_t* cr = c.cr();
    // Grit drifting through: many dark, ragged crumbs of every small size,
    // none big or lit enough to be remembered, or to pass for a bullet.
    Rng rng(520);
    struct Crumb {
        double x, y, r;
        uint32_t seed;
        double light;
    };
    std::vector<Crumb> crumbs;
    for (int i = 0; i < 90; ++i) {
        const double r = 1.5 + 5 * std::pow(rng.uniform(), 2.5);
        crumbs.push_back({rng.range(0, W), rng.range(0, H), r, rng.next(), rng.range(0.6, 1.0)});
    }
    wrapped(cr, [&] {
        for (const Crumb& k : crumbs) {
            blob(cr, k.x, k.y, k.r, k.seed, 0.7);
            setRadial(cr, k.x - k.r * 0.4, k.y - k.r * 0.4, 0, k.r * 1.5,
                      {{0, scaled(hex(0x5a5258), k.light)}, {0.6, hex(0x221e26)}, {1, hex(0x0c0a10)}});
            cairo_fill(cr);
        }
    });
}

void writeStage5(const std::string& root) {
    for (int v = 0; v < 2; ++v)
        writeScroll(root, std::string("Images/Scroll/Scroll5/Scroll5") + (v ? "a" : "") + ".png",
                    [&](Canvas& c) { drawDeepSpace(c, v); });
}

}  // namespace scenery
