// Stage 6: the hive.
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

void drawHive(Canvas& c, int variant) {
    Rng rng(601);
    std::vector<std::array<double, 3>> cells;
    for (int i = 0; i < 70; ++i) cells.push_back({rng.range(0, W), rng.range(0, H), rng.uniform()});
    c.mapPixels([&](int x, int y, const Color&) {
        double d1 = 1e9, d2 = 1e9;
        double glow = 0;
        for (const auto& p : cells) {
            double dy = std::fabs(y - p[1]);
            dy = std::min(dy, H - dy);
            const double dx = x - p[0];
            const double d = dx * dx + dy * dy;
            if (d < d1) {
                d2 = d1;
                d1 = d;
                glow = p[2];
            } else if (d < d2) {
                d2 = d;
            }
        }
        const double edge = std::sqrt(d2) - std::sqrt(d1);
        const double centre = std::sqrt(d1);
        Color o = mix(hex(0x4a1a4a), hex(0x1e0a24), std::min(1.0, centre / 40));
        if (edge < 3) o = mix(hex(0x0e0410), o, edge / 3);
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

void writeStage6(const std::string& root) {
    for (int v = 0; v < 2; ++v)
        writeScroll(root, std::string("Images/Scroll/Scroll6/Scroll6") + (v ? "a" : "") + ".png",
                    [&](Canvas& c) { drawHive(c, v); });
}

}  // namespace scenery
