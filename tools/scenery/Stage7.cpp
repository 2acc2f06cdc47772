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
        for (double y = variant * 4; y < H + 12; y += 12) {
            cairo_rectangle(cr, bx - 21, y, 42, 6);
        }
        setColor(cr, hex(0x19191e));
        cairo_fill(cr);
        // Crates riding on them.
        Rng r{uint32_t(bx)};
        for (int k = 0; k < 3; ++k) {
            const double y = std::fmod(r.range(0, H) + variant * 4, H);
            for (int w = -1; w <= 1; ++w) {
                cairo_rectangle(cr, bx - 13, y + w * H, 26, 22);
            }
            setColor(cr, hex(0x34302b));
            cairo_fill(cr);
            for (int w = -1; w <= 1; ++w) {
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
    cairo_rectangle(cr, 0, 232, W, 16);
    fillDown(cr, 232, 248, hex(0x2a2a30));
    // Hazard stripes at the machine bays.
    for (double bx : {235.0, 365.0}) {
        cairo_save(cr);
        cairo_rectangle(cr, bx - 10, 0, 20, H);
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
            const bool on = (k + variant) % 3 == 0;
            glowDot(g, 60, y, 12, Color{1, 0.45, 0.1, on ? 0.45 : 0.08});
            glowDot(g, 580, y + 40, 12, Color{1, 0.45, 0.1, on ? 0.08 : 0.45});
        }
        for (double bx : {170.0, 300.0, 430.0}) glowDot(g, bx, 240, 20, Color{1, 0.7, 0.3, 0.12});
    }, 3);
}

void writeStage7(const std::string& root) {
    for (int v = 0; v < 3; ++v)
        writeScroll(root, "Images/Scroll/Scroll7/Usine" + (v ? std::to_string(v) : "") + ".png",
                    [&](Canvas& c) { drawFactory(c, v); });
}

}  // namespace scenery
