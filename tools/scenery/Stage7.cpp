// Stage 7: the factory.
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

const double belts[3] = {170, 300, 430};
const double beltHalf = 26;

// Diagonal hazard stripes inside (x, y, w, h), in worn paint.
void hazard(cairo_t* cr, double x, double y, double w, double h, const Color& paint) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (double s = -h - 10; s < w + 10; s += 10) {
        cairo_move_to(cr, x + s, y + h);
        cairo_line_to(cr, x + s + h, y);
        cairo_line_to(cr, x + s + h + 5, y);
        cairo_line_to(cr, x + s + 5, y + h);
        cairo_close_path(cr);
    }
    setColor(cr, paint);
    cairo_fill(cr);
    cairo_restore(cr);
}

// One machine between the belts, seen from above: a housing, and on its lid
// whatever this one carries. Every one is drawn from its own seed.
void machine(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, int variant) {
    Rng r(seed);
    cairo_rectangle(cr, x + 3, y + 3, w, h);
    setColor(cr, Color{0, 0, 0, 0.5});
    cairo_fill(cr);
    const Color housing = mix(hex(0x17181c), hex(0x212228), r.uniform());
    cairo_rectangle(cr, x, y, w, h);
    setColor(cr, housing);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    setColor(cr, mix(housing, hex(0x5a5e6a), 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const int kind = r.below(5);
    if (kind == 0 && w > 20 && h > 20) {
        // A worn hazard border round a hatch, only on a few machines.
        const Color paint = mix(hex(0x2e2a1c), hex(0x3a3220), r.uniform());
        const double b = r.range(3, 5);
        hazard(cr, x + 2, y + 2, w - 4, b, paint);
        hazard(cr, x + 2, y + h - 2 - b, w - 4, b, paint);
        cairo_rectangle(cr, x + 6, y + 4 + b, w - 12, h - 8 - 2 * b);
        setColor(cr, hex(0x101014));
        cairo_fill(cr);
    } else if (kind == 1) {
        // Vent slits across the lid.
        for (double sy = y + 4; sy < y + h - 4; sy += r.range(4, 6)) cairo_rectangle(cr, x + 4, sy, w - 8, 1.5);
        setColor(cr, hex(0x0e0e12));
        cairo_fill(cr);
    } else if (kind == 2 && w > 16 && h > 16) {
        // A round hatch, flat in the lid: a rim and a dark well.
        const double rr = std::min(w, h) * r.range(0.28, 0.4);
        ellipsePath(cr, x + w / 2, y + h / 2, rr, rr);
        setColor(cr, hex(0x111115));
        cairo_fill_preserve(cr);
        setColor(cr, mix(housing, hex(0x4a4c56), 0.4));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else {
        // Panels bolted on.
        const int n = 1 + r.below(3);
        for (int k = 0; k < n; ++k) {
            const double pw = r.range(5, std::max(6.0, w - 8)), ph = r.range(4, std::max(5.0, h - 8));
            cairo_rectangle(cr, x + r.range(3, std::max(3.5, w - pw - 3)), y + r.range(3, std::max(3.5, h - ph - 3)), pw, ph);
        }
        setColor(cr, mix(housing, hex(0x40424c), 0.4));
        cairo_fill(cr);
    }
    // A status lamp, a dull pinprick, on some; some of them blink.
    if (r.chance(0.5)) {
        const bool blinks = r.chance(0.5);
        const bool on = !blinks || (seed + variant) % 3 != 0;
        cairo_rectangle(cr, x + 2 + r.range(0, w - 5), y + 2 + r.range(0, h - 5), 2, 2);
        setColor(cr, on ? hex(0x7a7468) : hex(0x2e2c28));
        cairo_fill(cr);
    }
}

}  // namespace

void drawFactory(Canvas& c, int variant) {
    cairo_t* cr = c.cr();
    // Dark, nearly colourless works: the enemies and their bullets carry
    // the colour here, the floor stays behind them.
    c.clear(hex(0x0c0c0f));
    // Floor plates, each worn its own way: a shade, and treads running one
    // way or the other or none.
    Rng plates(701);
    for (double y = 0; y < H; y += 40)
        for (double x = 0; x < W; x += 40) {
            cairo_rectangle(cr, x + 1, y + 1, 38, 38);
            setColor(cr, mix(hex(0x111114), hex(0x17171a), plates.uniform()));
            cairo_fill(cr);
            const int tread = plates.below(3);
            for (double k = 6; k < 36 && tread < 2; k += 8) {
                if (tread == 0)
                    cairo_rectangle(cr, x + 6, y + k, 28, 2);
                else
                    cairo_rectangle(cr, x + k, y + 6, 2, 28);
            }
            setColor(cr, hex(0x0e0e10));
            cairo_fill(cr);
        }
    // Grime over the floor, in drifts that do not follow the plates.
    c.mapPixels([&](int x, int y, const Color& p) {
        const double g = tileFbm(x, y, 48, 702, 3);
        return mix(p, hex(0x060607), std::max(0.0, g - 0.5) * 0.9);
    });
    // Machines stacked in the gaps between the belts, each of its own
    // height, so no row of them lines up into a landmark; beside them a
    // pipe with its flanges at uneven spacing.
    Rng rng(703);
    const double gaps[4][2] = {{0, belts[0] - beltHalf}, {belts[0] + beltHalf, belts[1] - beltHalf},
                               {belts[1] + beltHalf, belts[2] - beltHalf}, {belts[2] + beltHalf, W}};
    struct Box {
        double x, y, w, h;
        uint32_t seed;
    };
    std::vector<Box> boxes;
    struct Pipe {
        double x, w;
        std::vector<double> flanges;
    };
    std::vector<Pipe> pipes;
    for (const auto& gap : gaps) {
        const double x0 = gap[0] + 5, x1 = gap[1] - 5;
        Pipe pipe;
        pipe.w = rng.range(5, 9);
        const bool pipeLeft = rng.chance(0.5);
        pipe.x = pipeLeft ? x0 : x1 - pipe.w;
        for (double fy = rng.range(0, 40); fy < H; fy += rng.range(30, 110)) pipe.flanges.push_back(fy);
        pipes.push_back(pipe);
        const double mx = pipeLeft ? x0 + pipe.w + 3 : x0, mw = x1 - x0 - pipe.w - 3;
        // From a random start down one picture height, the last machine
        // ending where the first begins, so the stack wraps.
        const double top = rng.range(0, H);
        double y = top;
        while (y < top + H - 20) {
            double h = rng.range(22, 84);
            if (top + H - (y + h) < 28) h = top + H - y - 4;
            // Narrower machines now and then, the floor showing beside them.
            const double w = rng.chance(0.3) ? mw * rng.range(0.55, 0.85) : mw;
            const double x = rng.chance(0.5) ? mx : mx + mw - w;
            boxes.push_back({x, y, w, h, rng.next()});
            y += h + rng.range(4, 16);
        }
    }
    wrapped(cr, [&] {
        for (const Pipe& p : pipes) {
            cairo_rectangle(cr, p.x, -10, p.w, H + 20);
            fillAcross(cr, p.x, p.x + p.w, hex(0x24232a), 0.3);
            for (double fy : p.flanges) {
                cairo_rectangle(cr, p.x - 1.5, fy, p.w + 3, 4);
                setColor(cr, hex(0x1c1b20));
                cairo_fill(cr);
            }
        }
        for (const Box& b : boxes) machine(cr, b.x, b.y, b.w, b.h, b.seed, variant);
    });
    // Conveyor belts running down, their slats shifted between images, with
    // parcels of every size at uneven spacing riding on them.
    for (double bx : belts) {
        cairo_rectangle(cr, bx - beltHalf, 0, 2 * beltHalf, H);
        setColor(cr, hex(0x222228));
        cairo_fill(cr);
        cairo_rectangle(cr, bx - beltHalf + 4, 0, 2 * beltHalf - 8, H);
        setColor(cr, hex(0x0a0a0c));
        cairo_fill(cr);
        for (double y = variant * 4; y < H + 12; y += 12) cairo_rectangle(cr, bx - beltHalf + 5, y, 2 * beltHalf - 10, 6);
        setColor(cr, hex(0x17171b));
        cairo_fill(cr);
    }
    wrapped(cr, [&] {
        for (double bx : belts) {
            Rng r(uint32_t(bx) * 7 + 704);
            const double first = r.range(0, 60);
            for (double y = first;; y += r.range(14, 60)) {
                const double w = r.range(12, 36), h = r.range(10, 28);
                if (y + h > first + H - 8) break;
                const double x = bx + r.range(-(beltHalf - 6 - w / 2), beltHalf - 6 - w / 2) - w / 2;
                const double yy = y + variant * 4;
                cairo_rectangle(cr, x + 2, yy + 2, w, h);
                setColor(cr, Color{0, 0, 0, 0.45});
                cairo_fill(cr);
                cairo_rectangle(cr, x, yy, w, h);
                setColor(cr, mix(hex(0x24221f), hex(0x302c28), r.uniform()));
                cairo_fill(cr);
                cairo_rectangle(cr, x + 0.5, yy + 0.5, w - 1, h - 1);
                if (r.chance(0.5)) {
                    cairo_move_to(cr, x, yy + h / 2);
                    cairo_line_to(cr, x + w, yy + h / 2);
                }
                setColor(cr, hex(0x16140f));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                y += h;
            }
        }
    });
}

void writeStage7(const std::string& root) {
    for (int v = 0; v < 3; ++v)
        writeScroll(root, "Images/Scroll/Scroll7/Usine" + (v ? std::to_string(v) : "") + ".png",
                    [&](Canvas& c) { drawFactory(c, v); });
}

}  // namespace scenery
