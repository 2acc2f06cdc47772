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
    c.mapPixels([&](int x, int y, const Color&) {
        const double n = tileFbm(x, y, 120, 501);
        const double m = tileFbm(x + 300, y, 80, 502);
        Color o = hex(0x02020c);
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

void writeStage5(const std::string& root) {
    for (int v = 0; v < 2; ++v)
        writeScroll(root, std::string("Images/Scroll/Scroll5/Scroll5") + (v ? "a" : "") + ".png",
                    [&](Canvas& c) { drawDeepSpace(c, v); });
}

}  // namespace scenery
