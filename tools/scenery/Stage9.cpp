// Stage 9: the mask.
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

// Draws one frame of the mask; step runs 0 to 6 and s scales it to 0..1, so eyes, mouth and cracks
// strengthen across the frames.
void drawMask(Canvas& c, int step) {
    const double w = c.width(), h = c.height();
    const double s = step / 6.0;
    c.verticalGradient(0, 0, w, h, {{0, hex(0x06020e)}, {0.5, hex(0x14061e)}, {1, hex(0x06020e)}});
    drawStars(c, 910, 70, 0, 0, w, h, 0, 0.4);
    cairo_t* cr = c.cr();
    // The mask's centre height is fixed at 210 whatever the canvas height.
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
    // The gradient's centre sits up and to the left, so the face reads as lit from the upper left.
    setRadial(cr, cx - 30, cy - 60, 0, 260, {{0, hex(0x3a2c4a)}, {0.6, hex(0x20162c)}, {1, hex(0x0e0818)}});
    cairo_fill(cr);
    // side takes -1 then +1 to mirror each eye about cx.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 16, cy - 10);
        cairo_curve_to(cr, cx + side * 50, cy - 40, cx + side * 90, cy - 40, cx + side * 100, cy - 26);
        cairo_curve_to(cr, cx + side * 80, cy + 6, cx + side * 40, cy + 10, cx + side * 16, cy - 10);
        cairo_close_path(cr);
        setColor(cr, hex(0x050208));
        cairo_fill(cr);
        // From step 0 to 6 the glow radius grows from 30 to 46 and its alpha from 0.35 to 0.8.
        c.radialGlow(cx + side * 58, cy - 18, 30 + 16 * s, Color{1, 0.15, 0.35, 0.35 + 0.45 * s});
    }
    cairo_move_to(cr, cx - 50, cy + 110);
    // The mouth's middle sags a further 20 pixels by the last step.
    cairo_curve_to(cr, cx - 20, cy + 120 + 20 * s, cx + 20, cy + 120 + 20 * s, cx + 50, cy + 110);
    setColor(cr, hex(0x050208));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Cracks of light opening across it as the fight goes on.
    Rng rng(920);
    for (int k = 0; k < 2 + step; ++k) {
        double x = cx + rng.range(-100, 100), y = cy + rng.range(-140, 150);
        cairo_move_to(cr, x, y);
        // Five segments per crack, each jittered up to 14 pixels on both axes.
        for (int j = 0; j < 5; ++j) {
            x += rng.range(-14, 14);
            y += rng.range(-14, 14);
            cairo_line_to(cr, x, y);
        }
    }
    // All cracks share one path and are stroked once, alpha rising from 0.25 to 0.6.
    setColor(cr, Color{1, 0.35, 0.6, 0.25 + 0.35 * s});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void writeStage9(const std::string& root) {
    // k = 0 writes Masque.png, then Masque1 to Masque6.
    for (int k = 0; k < 7; ++k)
        writeScroll(root, "Images/Scroll/Scroll9/Masque" + (k ? std::to_string(k) : "") + ".png",
                    [&](Canvas& c) { drawMask(c, k); }, 364);
}

}  // namespace scenery
