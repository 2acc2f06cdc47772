// The in-game frame around the playfield (plain and boss-fight versions),
// its badges, the boss life bar cell and the stage-clear report panel.
#include <algorithm>
#include <cmath>
#include <string>

#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"
#include "kit/SpriteKit.h"
#include "engine/PanelLayout.h"

using namespace art;
using sprites::pi;

namespace {

// Colour keys handed to writeKeyedPng: the frames and report panels use the yellow one, and the
// lock and boss bar cell use magenta.
const Rgb yellowKey{255, 255, 0};
const Rgb magentaKey{255, 0, 255};
// The playfield, left clear in the frame.
const int fieldLeft = 138, fieldRight = 501;
// Flat colour of the calm wells the game draws into; the badges share it
// so they sit in the frame without a seam.
const uint32_t wellColour = 0x070a24;

// One frame variant's colours. In panelBase, a tint with zero alpha skips the wash entirely, and
// boss switches drawFrame's right panel between the plain plate and the gauge slots, hazard
// stripes and BOSS plate.
struct Theme {
    Color accent;  // seams, labels, borders
    Color second;  // secondary highlights
    Color tint;    // wash over the metal
    bool boss;
};

// Zero tint alpha, so the calm frame gets no wash over its metal.
Theme calmTheme() {
    return {hex(palette::cyan), hex(palette::magenta), Color{0.2, 0.3, 0.9, 0.0}, false};
}

// A 0.16-alpha red wash over both panels, and boss set so the right panel draws the fight version.
Theme bossTheme() {
    return {hex(palette::red), hex(palette::amber), Color{0.9, 0.1, 0.2, 0.16}, true};
}

// Shorthand for plain captions, defaulting to size 10 with tracking 2.
void label(Canvas& c, const std::string& s, double x, double baseline, Align align,
           const Color& color, double size = 10, double tracking = 2) {
    TextStyle t;
    t.size = size;
    t.tracking = tracking;
    c.text(s, t, x, baseline, align, color);
}

// A dark recessed screen with a thin lit border.
void well(Canvas& c, double x, double y, double w, double h, const Theme& th) {
    // Three nested fills, each one pixel further in: a lit band, a dark band, then the flat well
    // colour. The well at (6, 53, 126, 102) therefore occupies 4..134 by 51..157 with its border.
    // The brackets sit at 1.5 out, over the dark band.
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, x - 2, y - 2, w + 4, h + 4);
    setColor(cr, hex(0x1c2250));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
    setColor(cr, hex(0x02030e));
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    setColor(cr, hex(wellColour));
    cairo_fill(cr);
    drawBrackets(cr, x - 1.5, y - 1.5, w + 3, h + 3, 6, 1.5, withAlpha(th.accent, 0.8));
}

// A label plate: a bevelled strip with the name in the theme's colour.
void plate(Canvas& c, double x, double y, double w, double h, const std::string& text,
           const Theme& th) {
    // fill_preserve keeps the rounded path so the same outline is stroked after the gradient fill.
    cairo_t* cr = c.cr();
    roundedRect(cr, x, y, w, h, 3);
    setLinear(cr, 0, y, 0, y + h, {{0, hex(0x2a3270)}, {0.5, hex(0x151a44)}, {1, hex(0x0c1034)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(th.accent, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Two 3x4 rivets, 4 pixels in from each end and centred vertically.
    cairo_rectangle(cr, x + 4, y + h / 2 - 2, 3, 4);
    cairo_rectangle(cr, x + w - 7, y + h / 2 - 2, 3, 4);
    setColor(cr, th.accent);
    cairo_fill(cr);
    TextStyle t;
    t.size = 11;
    t.tracking = 3;
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {1, mix(hex(palette::white), th.accent, 0.55)}};
    n.glow = withAlpha(th.accent, 0.7);
    n.glowRadius = 3;
    // The measured ink box's midpoint is subtracted from the plate's middle, so the glyphs
    // themselves are centred rather than the baseline.
    const TextBox b = c.measure(text, t);
    c.neonText(text, t, x + w / 2, y + h / 2 - (b.top + b.bottom) / 2, Align::Center, n);
}

// The gradient centre sits 0.6 up and left of the disc, which makes it look lit from the top left;
// the diagonal stroke is the slot.
void screw(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x, y, 2.2, 0, 2 * pi);
    setRadial(cr, x - 0.6, y - 0.6, 0, 2.4, {{0, hex(0x9aa6d0)}, {1, hex(0x2a3060)}});
    cairo_fill(cr);
    cairo_move_to(cr, x - 1.4, y + 1.4);
    cairo_line_to(cr, x + 1.4, y - 1.4);
    setColor(cr, hex(0x161a40));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// Brushed console metal with a lit seam along the playfield side.
void panelBase(Canvas& c, double x0, double x1, double seamX, const Theme& th) {
    // Everything up to the restore is clipped to the panel rectangle, x0..x1 by the full 480 rows.
    cairo_t* cr = c.cr();
    const double w = x1 - x0;
    cairo_rectangle(cr, x0, 0, w, 480);
    setLinear(cr, 0, 0, 0, 480, {{0, hex(0x141a48)}, {0.5, hex(0x0b0e30)}, {1, hex(0x120c34)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, x0, 0, w, 480);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    // The 45-degree strokes run from (x, 480) to (x + 480, 0). Starting 480 left of x0 ensures
    // every stroke that crosses the panel is included. They are stroked once as a single path at
    // 0.03 alpha, 5 pixels apart.
    for (double x = x0 - 480; x < x1; x += 5) {
        cairo_move_to(cr, x, 480);
        cairo_line_to(cr, x + 480, 0);
    }
    setColor(cr, Color{0.6, 0.7, 1, 0.03});
    cairo_stroke(cr);
    // Panel seams between the modules.
    for (double y : {160.0, 336.0}) {
        cairo_rectangle(cr, x0, y, w, 1);
        setColor(cr, hex(0x03041a));
        cairo_fill(cr);
        cairo_rectangle(cr, x0, y + 1, w, 1);
        setColor(cr, hex(0x262e66));
        cairo_fill(cr);
    }
    // The tint is drawn inside the clip so it covers only this panel.
    if (th.tint.a > 0) {
        cairo_rectangle(cr, x0, 0, w, 480);
        setColor(cr, th.tint);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // This glow is unclipped and spills up to 200 pixels into the playfield; drawFrame clears that
    // area last.
    c.radialGlow(seamX, 240, 200, withAlpha(th.accent, 0.12));
    // The seam: a bright rail along the playfield edge.
    const double rail = seamX < 320 ? seamX - 4 : seamX;
    cairo_rectangle(cr, rail, 0, 4, 480);
    setColor(cr, hex(0x05061c));
    cairo_fill(cr);
    cairo_rectangle(cr, rail + 1, 0, 2, 480);
    setLinear(cr, 0, 0, 0, 480,
              {{0, th.accent}, {0.5, mix(th.accent, hex(palette::white), 0.5)}, {1, th.second}});
    cairo_fill(cr);
    // Screws sit near the four corners: for the left panel at x 6 and 128, y 6 and 474.
    for (double y : {6.0, 474.0}) {
        screw(cr, x0 + 6, y);
        screw(cr, x1 - 10, y);
    }
}

// Captions in the panels: light enough for 4.5:1 against the dark metal.
const uint32_t captionColour = 0xa4acd4;

// An empty key cap the game writes the bound key's name into.
void keyCap(Canvas& c, const layout::Box& b, const Color& edge) {
    cairo_t* cr = c.cr();
    // The half-pixel inset puts the 1-pixel stroke on whole pixels inside the box. The cap is left
    // empty so the game can write the key into it.
    roundedRect(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, 3);
    setLinear(cr, 0, b.y, 0, b.y + b.h, {{0, hex(0x2a3270)}, {1, hex(0x10143a)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(edge, 0.9));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Each weapon: a small picture of its volley in its colour, its name as the
// controls picture gives it, its type letter and a cap for its key.
void weaponLegend(Canvas& c, const Theme& th) {
    // Each row is offset from hudWeaponRowTop by hudWeaponRowStep. Names, colours and the type
    // letter ('A' + i, giving A, B, C) all come from the same index.
    cairo_t* cr = c.cr();
    plate(c, 7, 168, 124, 18, "WEAPONS", th);
    const char* names[3] = {"ROSE", "GREEN", "AMBER"};
    const uint32_t colours[3] = {palette::weaponA, palette::weaponB, palette::weaponC};
    for (int i = 0; i < 3; ++i) {
        const double y = layout::hudWeaponRowTop + i * layout::hudWeaponRowStep;
        const Color col = hex(colours[i]);
        const layout::Box& icon = layout::hudWeaponIcon;
        const double ix = icon.x, iy = y + icon.y, mid = ix + icon.w / 2.0;
        // Each icon is first cleared to the well colour so the pictures sit on the same flat
        // ground the game draws on.
        cairo_rectangle(cr, ix, iy, icon.w, icon.h);
        setColor(cr, hex(wellColour));
        cairo_fill(cr);
        if (i == 0) {
            // The needles as they fly, white-hot along the middle: the rose
            // alone is too dark to stand out from the well.
            cairo_save(cr);
            // Antialiasing is off for hard-edged needles; the save and restore put it back for the
            // rest of the frame.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            // Pass 0 strokes the three needles 4 wide in the weapon colour, and pass 1 restrokes
            // them 2.2 wide, 75% towards white, over the top.
            for (int pass = 0; pass < 2; ++pass) {
                for (int k = -1; k <= 1; ++k) {
                    // Needles fan out from 2 pixels apart at the bottom (iy + 31) to 9 apart at
                    // the top (iy + 4).
                    cairo_move_to(cr, mid + k * 2, iy + 31);
                    cairo_line_to(cr, mid + k * 9, iy + 4);
                }
                cairo_set_line_width(cr, pass ? 2.2 : 4);
                setColor(cr, pass ? mix(col, hex(0xffffff), 0.75) : col);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        } else if (i == 1) {
            // Four 3-wide bars on a 6-pixel pitch from mid - 10.5; the last ends at mid + 10.5, so
            // the group is centred.
            for (int k = 0; k < 4; ++k) cairo_rectangle(cr, mid - 10.5 + k * 6, iy + 4, 3, 27);
            setColor(cr, col);
            cairo_fill(cr);
        } else {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int k = -1; k <= 1; ++k) {
                // Each arc starts a new sub-path so the three waves are not joined by lines. The
                // outer two sit 9 rows lower (iy + 17 against iy + 8), forming a chevron.
                cairo_new_sub_path(cr);
                sprites::bowWavePath(cr, mid + k * 11, iy + 8 + std::abs(k) * 9, 8);
            }
            cairo_set_line_width(cr, 3.4);
            setColor(cr, col);
            cairo_stroke(cr);
        }
        const layout::Box& keyBox = layout::hudWeaponKeyBox;
        // The name and the type letter share baseline y + 13, one left-aligned at the key box's
        // left and one right-aligned at its right edge.
        label(c, names[i], keyBox.x, y + 13, Align::Left, mix(col, hex(palette::white), 0.35), 10, 1);
        label(c, std::string("TYPE ") + char('A' + i), keyBox.x + keyBox.w, y + 13, Align::Right,
              hex(captionColour), 7, 1);
        // The key box is laid out relative to a row, so the row's top is added to its y.
        keyCap(c, {keyBox.x, keyBox.y + static_cast<int>(y), keyBox.w, keyBox.h}, col);
    }
}

// Grazing, the second rule: the meter the game fills while the next volleys
// are powered, and what powers them.
void grazePanel(Canvas& c, const Theme& th) {
    plate(c, 7, 344, 124, 18, "GRAZE", th);
    const layout::Box& m = layout::hudGrazeMeter;
    well(c, m.x, m.y, m.w, m.h, th);
    // x 69 is the middle of the 138-wide left panel.
    label(c, "FLY CLOSE TO", 69, 410, Align::Center, hex(captionColour), 8, 1);
    label(c, "BULLETS TO POWER", 69, 422, Align::Center, hex(captionColour), 8, 1);
    label(c, "YOUR SHOTS", 69, 434, Align::Center, hex(captionColour), 8, 1);
}

// The meter's fill, drawn by the game up to the power left.
void grazeBar(const std::string& root) {
    const layout::Box& m = layout::hudGrazeMeter;
    // The canvas is exactly the meter's size and unkeyed, so the game can draw any leftmost part
    // of it as the power left.
    Canvas c(m.w, m.h);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, m.w, m.h);
    setLinear(cr, 0, 0, 0, m.h, {{0, hex(palette::white)}, {0.45, hex(palette::ice)}, {1, hex(palette::teal)}});
    cairo_fill(cr);
    // Dark ticks every 8 pixels, starting at x 6.
    for (int x = 6; x < m.w; x += 8) {
        cairo_rectangle(cr, x, 0, 1, m.h);
        setColor(cr, withAlpha(hex(palette::navy), 0.5));
        cairo_fill(cr);
    }
    writePng(c, root, "Images/Contour/Graze.png");
}

void hazard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    // The base is painted and the stripes filled inside the clip so they end cleanly at the box
    // edges.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColor(cr, hex(0x1a0610));
    cairo_paint(cr);
    // Each stripe is a parallelogram 5 wide at the base, slanted by h, on a 10-pixel pitch, so
    // stripes and gaps are equal. Starting h to the left covers the slanted left corner.
    for (double sx = x - h; sx < x + w; sx += 10) {
        cairo_move_to(cr, sx, y + h);
        cairo_line_to(cr, sx + 5, y + h);
        cairo_line_to(cr, sx + 5 + h, y);
        cairo_line_to(cr, sx + h, y);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xd83040));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawFrame(Canvas& c, const Theme& th) {
    cairo_t* cr = c.cr();
    // Left panel 0..138 with its seam at 138, right panel 502..640 with its seam at 502. Both
    // bases come before any module is drawn over them.
    panelBase(c, 0, fieldLeft, fieldLeft, th);
    panelBase(c, fieldRight + 1, 640, fieldRight + 1, th);

    // Left: lives. The top strip is covered by the "unlimited" marker when
    // that mode is on; the badge slot and the icon screen stay plain.
    plate(c, 7, 8, 124, 21, "LIVES", th);
    // An unbordered strip in the well colour, so the badge the game places there has no visible
    // edge.
    cairo_rectangle(cr, 6, 30, 126, 22);
    setColor(cr, hex(wellColour));
    cairo_fill(cr);
    well(c, 6, 53, 126, 102, th);
    weaponLegend(c, th);
    grazePanel(c, th);

    // Right: score, the boss bar under it, then the emblem and dials.
    plate(c, 508, 8, 126, 21, "SCORE", th);
    // With its border this well spans 504..638 by 44..107, around the score and the boss bar.
    well(c, 506, 46, 130, 59, th);
    if (th.boss) {
        // Empty bar slots, so the draining bar reads as a gauge.
        for (int i = 0; i < 6; ++i) {
            // The half-pixel offset makes each 1-pixel outline cover 16x22 pixels (512..528 by
            // 80..102 for the first). That matches the LifeBoss cell; slots repeat every 20 pixels
            // out to 628.
            cairo_rectangle(cr, 512 + 20 * i + 0.5, 80.5, 15, 21);
            setColor(cr, withAlpha(hex(palette::red), 0.35));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        // Stripes across 506..636 by 108..128, with a dark plate centred on x 571 so the BOSS text
        // stays readable.
        hazard(cr, 506, 108, 130, 20);
        roundedRect(cr, 540, 109, 62, 18, 3);
        setColor(cr, hex(0x1a0610));
        cairo_fill(cr);
        TextStyle t;
        t.size = 13;
        t.tracking = 4;
        NeonStyle n;
        n.fill = {{0, hex(palette::white)}, {1, hex(palette::rose)}};
        n.glow = hex(palette::red, 0.9);
        n.glowRadius = 4;
        n.glowStrength = 1.3;
        c.neonText("BOSS", t, 571, 123, Align::Center, n);
    } else {
        // The calm version keeps the same rectangle but draws an outlined plate with three small
        // diamonds centred on 571, each 8 wide and 10 tall.
        roundedRect(cr, 506, 108, 130, 20, 3);
        setColor(cr, hex(0x0a0e30));
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(th.accent, 0.35));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // A plain plate where the boss's warning stands in a fight.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, 571 + k * 14, 113);
            cairo_line_to(cr, 575 + k * 14, 118);
            cairo_line_to(cr, 571 + k * 14, 123);
            cairo_line_to(cr, 567 + k * 14, 118);
            cairo_close_path(cr);
        }
        setColor(cr, withAlpha(th.accent, 0.4));
        cairo_fill(cr);
    }
    // x 571 is the middle of the right panel, (502 + 640) / 2. The emblem takes red and a stronger
    // value in a boss fight.
    drawEmblem(c, 571, 222, 40, 0.25, th.boss ? 0.9 : 0.5, th.boss ? hex(palette::red) : th.accent,
               th.second);
    TextStyle w;
    w.size = 15;
    w.italic = true;
    w.tracking = 1;
    NeonStyle wn;
    wn.fill = {{0, hex(palette::white)}, {0.5, hex(palette::ice)}, {1, hex(palette::rose)}};
    wn.outline = hex(palette::ink);
    wn.outlineWidth = 1;
    wn.glow = withAlpha(th.second, 0.6);
    wn.glowRadius = 3;
    // The title sits on the same centre line, x 571.
    c.neonText("NINEFOLD", w, 571, 300, Align::Center, wn);
    // The pause key, as bound.
    plate(c, 508, 404, 126, 18, "PAUSE", th);
    keyCap(c, layout::hudPauseKeyBox, th.accent);

    // The playfield stays clear.
    cairo_save(cr);
    // The CLEAR operator makes columns 138 through 501 (width 364) transparent. This removes the
    // seam glows and anything else that spilled over, so it must come last.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, fieldLeft, 0, fieldRight - fieldLeft + 1, 480);
    cairo_fill(cr);
    cairo_restore(cr);
}

void badges(const std::string& root) {
    {
        Canvas c(41, 21);
        // Clearing to the well colour lets this unkeyed BMP blend into the strip that drawFrame
        // leaves in that colour.
        c.clear(hex(wellColour));
        cairo_t* cr = c.cr();
        roundedRect(cr, 4.5, 1.5, 32, 18, 4);
        setLinear(cr, 0, 1, 0, 20, {{0, hex(0x1a3a7a)}, {1, hex(0x0c1840)}});
        cairo_fill_preserve(cr);
        setColor(cr, hex(palette::cyan));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        TextStyle t;
        t.size = 14;
        t.tracking = 1;
        NeonStyle n;
        n.fill = {{0, hex(palette::white)}, {1, hex(palette::ice)}};
        n.glow = hex(palette::cyan, 0.8);
        n.glowRadius = 2.5;
        const TextBox b = c.measure("1P", t);
        c.neonText("1P", t, 20.5, 10.5 - (b.top + b.bottom) / 2, Align::Center, n);
        writeBmp(c, root, "Images/Contour/1P.bmp");
    }
    {
        // The UNLIMITED marker: a 124x22 plate with a centred neon word and an infinity mark at
        // each end.
        Canvas c(124, 22);
        c.clear(hex(0x1a0c20));
        cairo_t* cr = c.cr();
        roundedRect(cr, 0.5, 0.5, 123, 21, 3);
        setLinear(cr, 0, 0, 0, 22, {{0, hex(0x3a1440)}, {1, hex(0x16081e)}});
        cairo_fill_preserve(cr);
        setColor(cr, hex(palette::amber));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        TextStyle t;
        t.size = 11;
        t.tracking = 1.5;
        NeonStyle n;
        n.fill = {{0, hex(palette::white)}, {0.5, hex(palette::gold)}, {1, hex(palette::amber)}};
        n.glow = hex(palette::magenta, 0.8);
        n.glowRadius = 3;
        const TextBox b = c.measure("UNLIMITED", t);
        c.neonText("UNLIMITED", t, 62, 11 - (b.top + b.bottom) / 2, Align::Center, n);
        // Infinity marks at both ends.
        for (double x : {9.0, 115.0}) {
            cairo_save(cr);
            // Two touching circles of radius 2.4, squashed to 0.6 height. The stroke comes after
            // the restore, so the 1.2 pen is not flattened along with the path.
            cairo_translate(cr, x, 11);
            cairo_scale(cr, 1, 0.6);
            cairo_arc(cr, -2.4, 0, 2.4, 0, 2 * pi);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 2.4, 0, 2.4, 0, 2 * pi);
            cairo_restore(cr);
            setColor(cr, hex(palette::rose));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        writePng(c, root, "Images/Divers/Cheat.png");
    }
    {
        // One cell of the boss bar: a hot red-to-amber block with a bevel.
        Canvas c(16, 22);
        // The outer shape has its top-left and bottom-right corners cut by 3. The inner shape,
        // inset about 1.5, carries the gradient, and a 9x2 highlight sits near the top.
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 3, 0);
        cairo_line_to(cr, 16, 0);
        cairo_line_to(cr, 16, 19);
        cairo_line_to(cr, 13, 22);
        cairo_line_to(cr, 0, 22);
        cairo_line_to(cr, 0, 3);
        cairo_close_path(cr);
        setColor(cr, hex(0x6a0a1a));
        cairo_fill(cr);
        cairo_move_to(cr, 4, 1.5);
        cairo_line_to(cr, 14.5, 1.5);
        cairo_line_to(cr, 14.5, 18.5);
        cairo_line_to(cr, 12.5, 20.5);
        cairo_line_to(cr, 1.5, 20.5);
        cairo_line_to(cr, 1.5, 4);
        cairo_close_path(cr);
        setLinear(cr, 0, 1, 0, 21,
                  {{0, hex(palette::gold)}, {0.25, hex(0xff8a2a)}, {0.65, hex(palette::red)},
                   {1, hex(0xa01428)}});
        cairo_fill(cr);
        cairo_rectangle(cr, 4, 3, 9, 2);
        setColor(cr, Color{1, 1, 0.9, 0.8});
        cairo_fill(cr);
        // Nothing magenta is drawn, so only the untouched corners take the key.
        writeKeyedPng(c, root, "Images/Divers/LifeBoss.png", magentaKey);
    }
}

// ---- Stage report ----------------------------------------------------

// Panel coordinates: the game draws it at screen x 138.
const double reportX = 8, reportY = 6, reportW = 348, reportH = 228;

void reportShell(Canvas& c, double w, double h) {
    // The shell is always centred on the full panel's centre (182, 120), so every opening frame
    // grows and shrinks about the same point.
    cairo_t* cr = c.cr();
    const double cx = reportX + reportW / 2, cy = reportY + reportH / 2;
    const double x = cx - w / 2, y = cy - h / 2;
    // Corner radii are capped at half the height so the thin opening bars still make valid rounded
    // shapes; h = 3 gives a radius of 1.5.
    roundedRect(cr, x, y, w, h, std::min(6.0, h / 2));
    setColor(cr, hex(0x1a2460));
    cairo_fill(cr);
    // The inner fill and scanlines would have zero or negative height at 4 rows or fewer, so they
    // are skipped there.
    if (h > 4) {
        roundedRect(cr, x + 2, y + 2, w - 4, h - 4, std::min(5.0, h / 2 - 2));
        setLinear(cr, 0, y, 0, y + h, {{0, hex(0x0e1440)}, {0.6, hex(0x080a28)}, {1, hex(0x140a34)}});
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rectangle(cr, x + 2, y + 2, w - 4, h - 4);
        cairo_clip(cr);
        // Faint scanlines every 3 rows at 0.035 alpha.
        for (double sy = y + 3; sy < y + h - 2; sy += 3) {
            cairo_rectangle(cr, x + 2, sy, w - 4, 1);
        }
        setColor(cr, Color{0.5, 0.6, 1, 0.035});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Lit rails along the top and bottom edges.
    cairo_rectangle(cr, x + 6, y, w - 12, 1.5);
    cairo_rectangle(cr, x + 6, y + h - 1.5, w - 12, 1.5);
    setLinear(cr, x, 0, x + w, 0,
              {{0, hex(palette::cyan)}, {0.5, hex(palette::ice)}, {1, hex(palette::magenta)}});
    cairo_fill(cr);
}

void reportRow(Canvas& c, const std::string& name, double digitsX, int digits, double top,
               const Color& accent) {
    cairo_t* cr = c.cr();
    TextStyle t;
    t.size = 15;
    t.tracking = 3;
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {1, mix(hex(palette::white), accent, 0.6)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 1;
    n.glow = withAlpha(accent, 0.7);
    n.glowRadius = 4;
    // Labels sit on the digits' row, centred on their glyphs (top 30 rows).
    const TextBox b = c.measure(name, t);
    // The label is right-aligned 14 pixels left of the digits and centred on row top + 14.5, the
    // middle of the 30-row glyphs.
    c.neonText(name, t, digitsX - 14, top + 14.5 - (b.top + b.bottom) / 2, Align::Right, n);
    // The leader runs from x 22 and fades in towards the label. Its length subtracts the label's
    // measured width, leaving a gap of about 8 pixels before the text.
    cairo_rectangle(cr, 22, top + 14.5, digitsX - 40 - (b.right - b.left) - 4, 1);
    setLinear(cr, 22, 0, digitsX - 40, 0, {{0, withAlpha(accent, 0)}, {1, withAlpha(accent, 0.5)}});
    cairo_fill(cr);
    // A plain dark well under the digits.
    const double w = digits * 26 - 6;
    cairo_rectangle(cr, digitsX - 4, top - 2, w + 8, 34);
    setColor(cr, hex(0x232c6a));
    cairo_fill(cr);
    cairo_rectangle(cr, digitsX - 3, top - 1, w + 6, 32);
    setColor(cr, hex(0x03041a));
    cairo_fill(cr);
}

void report(const std::string& root) {
    // The finished panel.
    {
        Canvas c(364, 480);
        reportShell(c, reportW, reportH);
        // Screen x 359 converted to panel coordinates by subtracting the playfield's left edge,
        // giving 221.
        const double digitsX = 359 - fieldLeft;
        // Rows at tops 25, 60 and 97 with room for 2, 3 and 5 digits.
        reportRow(c, "LIVES", digitsX, 2, 25, hex(palette::cyan));
        reportRow(c, "KILLS", digitsX, 3, 60, hex(palette::magenta));
        reportRow(c, "SCORE", digitsX, 5, 97, hex(palette::amber));
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 30, 142, 304, 1);
        setLinear(cr, 30, 0, 334, 0,
                  {{0, hex(palette::cyan, 0)}, {0.5, hex(palette::cyan, 0.8)},
                   {1, hex(palette::cyan, 0)}});
        cairo_fill(cr);
        TextStyle t;
        t.size = 34;
        t.italic = true;
        t.tracking = 2;
        // fitWidth may change the style so the title fits within 300 pixels; the result replaces
        // t.
        t = c.fitWidth("STAGE CLEAR", t, 300);
        NeonStyle n;
        n.fill = {{0, hex(palette::white)}, {0.45, hex(palette::ice)}, {0.52, hex(0x3a2a8a)},
                  {1, hex(palette::gold)}};
        n.outline = hex(palette::ink);
        n.outlineWidth = 1.6;
        n.glow = hex(palette::magenta, 0.8);
        n.glowRadius = 6;
        n.sheenAt = 0.3;
        // x 182 is the panel's centre, reportX + reportW / 2.
        c.neonText("STAGE CLEAR", t, 182, 192, Align::Center, n);
        label(c, "ALL SYSTEMS GREEN  -  PROCEED", 182, 220, Align::Center, hex(0x8ad8ff), 9, 2);
        writeKeyedPng(c, root, "Images/Fond/ImageBilan.png", yellowKey);
    }
    // The opening: a bright line that widens and unfolds into the panel.
    const double sizes[4][2] = {{reportW, 140}, {reportW, 64}, {250, 16}, {110, 3}};
    for (int k = 1; k <= 4; ++k) {
        Canvas c(364, 480);
        reportShell(c, sizes[k - 1][0], sizes[k - 1][1]);
        writeKeyedPng(c, root, "Images/Fond/ImageBilan" + std::to_string(k) + ".png", yellowKey);
    }
}

}  // namespace

void generateHudArt(const std::string& root) {
    // Each image below uses its own canvas; the calls share only root and write separate files.
    grazeBar(root);
    {
        // The game centres it on whatever no weapon can hurt at the moment.
        Canvas c(18, 21);
        // The lock is centred in its 18x21 canvas.
        sprites::drawImmuneLock(c.cr(), 9, 10.3, 20);
        writeKeyedPng(c, root, "Images/Contour/Immune.png", magentaKey);
    }
    {
        Canvas c(640, 480);
        // The calm and boss frames come from the same drawFrame call with different themes.
        drawFrame(c, calmTheme());
        writeKeyedPng(c, root, "Images/Contour/Contour2.png", yellowKey);
    }
    {
        Canvas c(640, 480);
        drawFrame(c, bossTheme());
        writeKeyedPng(c, root, "Images/Contour/Contour21.png", yellowKey);
    }
    badges(root);
    report(root);
}
