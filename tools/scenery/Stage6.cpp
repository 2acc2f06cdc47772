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
    // Many small cells of uneven size, each its own shade of the hive's
    // flesh: no cell stands out to be seen coming round again.
    struct Cell {
        double x, y;
        double shade;  // how far from the darkest flesh
        double pulse;  // how much it swells with light between the images
        bool sealed;   // a waxy cap over it, or the hollow seen into
    };
    // One cell to each square of an even grid, thrown about inside it: as
    // uneven as a hive, with no patch of big or small cells to remember.
    Rng rng(601);
    std::vector<Cell> cells;
    const double size = 32;
    for (double gy = 0; gy < H; gy += size)
        for (double gx = 0; gx < W; gx += size)
            cells.push_back({gx + size * rng.range(0.05, 0.95), gy + size * rng.range(0.05, 0.95), rng.uniform(),
                             rng.uniform(), rng.chance(0.45)});
    // Each pixel's nearest two cells, the picture wrapping top to bottom.
    c.mapPixels([&](int x, int y, const Color&) {
        double d1 = 1e9, d2 = 1e9;
        const Cell* near = nullptr;
        for (const Cell& p : cells) {
            double dy = std::fabs(y - p.y);
            dy = std::min(dy, H - dy);
            const double dx = x - p.x;
            const double d = dx * dx + dy * dy;
            if (d < d1) {
                d2 = d1;
                d1 = d;
                near = &p;
            } else if (d < d2) {
                d2 = d;
            }
        }
        const double edge = std::sqrt(d2) - std::sqrt(d1);
        const double centre = std::sqrt(d1);
        const double grain = tileFbm(x, y, 12, 603, 2);
        const Color flesh = mix(hex(0x2a0e2c), hex(0x38163a), near->shade);
        Color o;
        if (near->sealed) {
            // A dull cap, a little lit on its upper rim.
            o = mix(flesh, hex(0x180818), std::min(1.0, centre / 30));
            o = mix(o, hex(0x4a2440), 0.25 * grain);
        } else {
            // A hollow: dark inside, the light of the hive deep within.
            o = mix(hex(0x12060f), flesh, std::min(1.0, edge / 10));
            const double lit = (variant ? 0.5 + 0.5 * near->pulse : 0.5 * near->pulse) * std::max(0.0, 1 - centre / 14);
            o = mix(o, hex(0x4a1e3e), 0.6 * lit);
        }
        // The walls between cells: dark, ragged by the grain.
        const double wall = 2 + 1.5 * grain;
        if (edge < wall) o = mix(hex(0x0a030a), o, edge / wall);
        o.a = 1;
        return o;
    });
}

void writeStage6(const std::string& root) {
    for (int v = 0; v < 2; ++v)
        writeScroll(root, std::string("Images/Scroll/Scroll6/Scroll6") + (v ? "a" : "") + ".png",
                    [&](Canvas& c) { drawHive(c, v); });
}

}  // namespace scenery
