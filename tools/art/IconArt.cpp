// The desktop icon: the hero climbing through the emblem's ring on a night
// sky badge, drawn afresh at each size so small ones stay crisp.
#include <algorithm>
#include <string>

#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"

using namespace art;

namespace {

const int iconSizes[] = {32, 48, 64, 128, 256};

void badgePath(cairo_t* cr, double size) {
    const double inset = size * 0.04;
    roundedRect(cr, inset, inset, size - 2 * inset, size - 2 * inset, size * 0.2);
}

// The square picture the badge is cut from.
void drawScene(Canvas& c) {
    const double s = c.width();
    drawSky(c, s * 0.86);
    c.radialGlow(s * 0.5, s * 0.46, s * 0.6, hex(palette::violet, 0.7));
    if (s >= 64) drawStars(c, 9, int(s / 6), 0, 0, s, s * 0.7, 0.3, 0.8);

    // Fine blades turn to noise at the smallest size; the ring alone reads.
    if (s >= 48) {
        drawEmblem(c, s * 0.5, s * 0.47, s * 0.3, 0.15, 0.6, hex(palette::cyan), hex(palette::magenta));
    } else {
        cairo_t* cr = c.cr();
        cairo_arc(cr, s * 0.5, s * 0.47, s * 0.32, 0, 6.283185307179586);
        cairo_set_line_width(cr, std::max(1.5, s * 0.05));
        setColor(cr, hex(palette::magenta, 0.85));
        cairo_stroke(cr);
    }

    // The engine plume glows past the ring's foot.
    // Larger on small icons, where the ship is all that can be made out.
    const double cx = s * 0.5, cy = s * 0.47, length = s * (s < 64 ? 0.64 : 0.56);
    c.glow(
        [&](cairo_t* g) {
            cairo_move_to(g, cx - length * 0.1, cy + length * 0.42);
            cairo_line_to(g, cx + length * 0.1, cy + length * 0.42);
            cairo_line_to(g, cx, cy + length * 0.85);
            cairo_close_path(g);
            setColor(g, hex(palette::cyan));
            cairo_fill(g);
        },
        std::max(1.0, s * 0.03), 1.3);
    FighterLook hero;
    drawFighter(c.cr(), cx, cy, length, 0, 0.9, hero);
}

void drawIcon(Canvas& icon) {
    const double s = icon.width();
    Canvas scene(icon.width(), icon.height());
    drawScene(scene);

    // Cut the badge out, so the corners stay see-through on any desktop.
    cairo_t* cr = icon.cr();
    badgePath(cr, s);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source_surface(cr, scene.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);

    // Neon rim: cyan above turning magenta below.
    setLinear(cr, 0, 0, 0, s,
              {{0, hex(palette::ice)}, {0.45, hex(palette::cyan)}, {1, hex(palette::magenta)}});
    cairo_set_line_width(cr, std::max(1.0, s * 0.025));
    cairo_stroke(cr);
}

}  // namespace

void generateIconArt(const std::string& root) {
    for (int size : iconSizes) {
        Canvas icon(size, size);
        drawIcon(icon);
        writeTranslucentPng(icon, root, "Images/Icon/ninefold-" + std::to_string(size) + ".png");
    }
}
