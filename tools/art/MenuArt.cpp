// Main menu pictures: the left-hand panels (menu, scores, stage select),
// the animated right-hand scene, the little pilot animation and the arcade
// splash.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/MenuLayout.h"
#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"

using namespace art;

namespace {

const double pi = 3.14159265358979323846;
// Every left-hand panel is drawn on a canvas of this size, and the fixed coordinates below assume
// it: the seam at x 245 to 247, the header centred at 122 (about half of 249), rows spanning x 8
// to 238.
const int panelWidth = 249, panelHeight = 480;

// Each stage-list row gets exactly one state; drawStageList assigns Dimmed after the selection
// test, so a row that is both selected and dimmed is drawn Dimmed.
enum class RowState { Plain, Lit, Locked, Dimmed };

// ---- Shared panel parts ----------------------------------------------

void drawPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    // The base is a three-stop vertical gradient with a slightly lighter top and foot. The two
    // radial glows then warm the top-left and bottom-right corners.
    c.verticalGradient(0, 0, panelWidth, panelHeight,
                       {{0, hex(0x0d1140)}, {0.45, hex(0x080a28)}, {1, hex(0x0d0930)}});
    c.radialGlow(20, 0, 260, hex(palette::violet, 0.45));
    c.radialGlow(240, 480, 220, hex(0x4a1060, 0.35));
    // Fine diagonal hatching gives the glass some texture.
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    // Each hatch line runs at 45 degrees from (x, 480) to (x + 480, 0). Starting x at -480 lets
    // the first line reach the top-left corner (0, 0), so the whole panel is covered; lines are 6
    // px apart.
    for (int x = -panelHeight; x < panelWidth; x += 6) {
        cairo_move_to(cr, x, panelHeight);
        cairo_line_to(cr, x + panelHeight, 0);
    }
    setColor(cr, Color{0.6, 0.7, 1, 0.035});
    // All hatch lines are stroked as one path, so their crossings cover the same pixels only once
    // and the 3.5% alpha stays even instead of building up.
    cairo_stroke(cr);
    // The restore resets the 1 px line width and source, so later drawing does not inherit them.
    cairo_restore(cr);
    // Neon seam on the side that meets the scene.
    c.glow(
        [&](cairo_t* g) {
            // The 2 px seam sits at x 245, leaving 2 px of panel to its right. The glow pass is
            // drawn first so the solid gradient seam at 135 lands on top of its own halo.
            cairo_rectangle(g, 245, 0, 2, panelHeight);
            setColor(g, hex(palette::cyan));
            cairo_fill(g);
        },
        4, 1.0);
    cairo_rectangle(cr, 245, 0, 2, panelHeight);
    setLinear(cr, 0, 0, 0, panelHeight,
              {{0, hex(palette::cyan)}, {0.5, hex(palette::ice)}, {1, hex(palette::magenta)}});
    cairo_fill(cr);
    // A faint 1 px rule on the far left edge, the side opposite the seam.
    cairo_rectangle(cr, 0, 0, 1, panelHeight);
    setColor(cr, Color{0.4, 0.5, 1, 0.25});
    cairo_fill(cr);
}

void drawHeader(Canvas& c, const std::string& title, const Color& accent) {
    TextStyle t;
    t.size = 15;
    t.tracking = 4;
    NeonStyle n;
    // The title fill runs from white at the top to a 60% blend toward the accent at the bottom.
    n.fill = {{0, hex(palette::white)}, {1, mix(hex(palette::white), accent, 0.6)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 1.2;
    n.glow = withAlpha(accent, 0.8);
    n.glowRadius = 5;
    c.neonText(title, t, 122, 22, Align::Center, n);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 16, 29, 213, 1);
    // The gradient spans exactly the rule's x range, 16 to 229, so the rule fades to zero alpha at
    // both ends and peaks at 70% in the middle.
    setLinear(cr, 16, 0, 229, 0,
              {{0, withAlpha(accent, 0)}, {0.5, withAlpha(accent, 0.7)},
               {1, withAlpha(accent, 0)}});
    cairo_fill(cr);
}

// A highlight band behind a list row.
void drawBand(Canvas& c, double x, double y, double w, double h, const Color& accent,
              bool hazard) {
    // The band is built in a fixed order: the outline glow, then the fill, optional hazard
    // stripes, a 1 px inner rim and a 4 px tab at the left edge. Each later layer sits over the
    // earlier ones.
    cairo_t* cr = c.cr();
    c.glow(
        [&](cairo_t* g) {
            cairo_rectangle(g, x, y, w, h);
            setColor(g, accent);
            cairo_set_line_width(g, 2);
            cairo_stroke(g);
        },
        5, 0.9);
    cairo_rectangle(cr, x, y, w, h);
    // The fill fades from 55% accent alpha at the left edge to 8% at the right, so the band reads
    // as lit from the chevron side.
    setLinear(cr, x, 0, x + w, 0,
              {{0, withAlpha(accent, 0.55)}, {0.6, withAlpha(accent, 0.2)},
               {1, withAlpha(accent, 0.08)}});
    cairo_fill(cr);
    if (hazard) {
        // Warning stripes across a row that cannot be entered.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        // Each stripe is a parallelogram 7 px wide, slanted by the band height, repeating every 14
        // px. Starting at x - h lets the first stripe's slanted top reach x. For a 42 px band, sx
        // starts 42 px left of the band, and the clip at 184 trims whatever falls outside.
        for (double sx = x - h; sx < x + w; sx += 14) {
            cairo_move_to(cr, sx, y + h);
            cairo_line_to(cr, sx + 7, y + h);
            cairo_line_to(cr, sx + 7 + h, y);
            cairo_line_to(cr, sx + h, y);
            cairo_close_path(cr);
        }
        setColor(cr, Color{0, 0, 0, 0.22});
        // All stripes are filled together as one path at 22% black, so the stripes share a single
        // uniform shade.
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The half-pixel inset puts the 1 px rim on whole pixel centres so it stays sharp instead of
    // smearing over two pixels.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    setColor(cr, mix(accent, hex(palette::white), 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, x, y, 4, h);
    setColor(cr, mix(accent, hex(palette::white), 0.5));
    cairo_fill(cr);
}

void drawChevron(cairo_t* cr, double x, double cy, double size, const Color& color) {
    // A right-pointing triangle with its back edge at x, its tip at x + size, and a height of 2 ×
    // size centred on cy.
    cairo_move_to(cr, x, cy - size);
    cairo_line_to(cr, x + size, cy);
    cairo_line_to(cr, x, cy + size);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill(cr);
}

// The dark window the game draws its little animation into, framed.
void drawViewport(Canvas& c, double x, double y, double w, double h, const Color& accent) {
    // The window is layered: a glow ring 3 px outside, a near-black 4 px margin, a radial gradient
    // inside, faint rings and a crosshair clipped to the window, a rim at 2.5 px, and corner
    // brackets 6.5 px out.
    cairo_t* cr = c.cr();
    c.glow(
        [&](cairo_t* g) {
            cairo_rectangle(g, x - 3, y - 3, w + 6, h + 6);
            setColor(g, accent);
            cairo_set_line_width(g, 2);
            cairo_stroke(g);
        },
        5, 0.8);
    cairo_rectangle(cr, x - 4, y - 4, w + 8, h + 8);
    setColor(cr, hex(0x03041a));
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The gradient radius is 0.7 × w, so a square window's corners (about 0.71 × w from the
    // centre) reach the darkest stop.
    setRadial(cr, x + w / 2, y + h / 2, 0, w * 0.7,
              {{0, hex(0x111a52)}, {0.7, hex(0x070a2a)}, {1, hex(0x03041a)}});
    cairo_fill(cr);
    // Faint radar rings and crosshair.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    // The radii are w/6, w/3 and w/2; for the 100 px menu window that gives about 16.7, 33.3 and
    // 50, so the outer ring touches the window edges. new_sub_path keeps each circle from being
    // joined to the previous path point by a straight segment.
    for (int r = 1; r <= 3; ++r) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w / 2, y + h / 2, r * w / 6.0, 0, 2 * pi);
    }
    // The crosshair lines are offset by half a pixel so each 1 px line fills one pixel column or
    // row exactly.
    cairo_move_to(cr, x + w / 2 + 0.5, y);
    cairo_line_to(cr, x + w / 2 + 0.5, y + h);
    cairo_move_to(cr, x, y + h / 2 + 0.5);
    cairo_line_to(cr, x + w, y + h / 2 + 0.5);
    setColor(cr, withAlpha(accent, 0.12));
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, x - 2.5, y - 2.5, w + 5, h + 5);
    setColor(cr, withAlpha(accent, 0.85));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    drawBrackets(cr, x - 6.5, y - 6.5, w + 13, h + 13, 10, 2, mix(accent, hex(palette::white), 0.3));
}

void smallText(Canvas& c, const std::string& s, double x, double baseline, Align align,
               const Color& color, double size = 10, double tracking = 2) {
    TextStyle t;
    t.size = size;
    t.tracking = tracking;
    c.text(s, t, x, baseline, align, color);
}

// The wordmark at the foot of the panels.
void drawWordmark(Canvas& c, double x, double baseline, double size) {
    // The emblem is placed relative to the text size. With size 26 at x 30, the menu's call puts
    // the emblem centre at (44.3, 442.64) with radius 13, and starts the text at x 63.8.
    drawEmblem(c, x + size * 0.55, baseline - size * 0.36, size * 0.5, 0.3, 0.6,
               hex(palette::cyan), hex(palette::magenta));
    TextStyle t;
    t.size = size;
    t.italic = true;
    t.tracking = 1;
    NeonStyle n;
    // The stops at 0.48 and 0.52 jump from ice to deep violet over a narrow band, splitting the
    // letters into a bright upper half and a dark lower half.
    n.fill = {{0, hex(palette::white)}, {0.48, hex(palette::ice)}, {0.52, hex(0x3a2a8a)},
              {1, hex(palette::rose)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 1.2;
    n.glow = hex(palette::magenta, 0.7);
    n.glowRadius = 4;
    c.neonText("NINEFOLD", t, x + size * 1.3, baseline, Align::Left, n);
}

// ---- Main menu -------------------------------------------------------

void drawMainMenu(Canvas& c, int selected) {
    // selected is the lit entry, 0 to 3; generateMenuArt draws one panel per entry, and an index
    // outside 0 to 3 leaves every row unlit.
    drawPanel(c);
    drawHeader(c, "MAIN MENU", hex(palette::cyan));
    const char* entries[4] = {"ARCADE", "STAGE SELECT", "SCORES", "QUIT"};
    const uint32_t accents[4] = {palette::cyan, palette::cyan, palette::amber, palette::magenta};
    cairo_t* cr = c.cr();
    for (int i = 0; i < 4; ++i) {
        // Row centres fall at 66, 120, 174 and 228, 54 px apart.
        const double cy = 66 + i * 54;
        const bool lit = i == selected;
        const Color accent = hex(accents[i]);
        TextStyle t;
        t.size = lit ? 21 : 18;
        t.tracking = 1.5;
        // The style returned by fitWidth with a 170 px limit is used for both measuring and
        // drawing, so the vertical centring below matches the text actually drawn.
        t = c.fitWidth(entries[i], t, 170);
        const TextBox box = c.measure(entries[i], t);
        // This centres the ink box on cy rather than the baseline. If measure reports top -15 and
        // bottom 0 relative to the baseline, the baseline lands at cy + 7.5.
        const double baseline = cy - (box.top + box.bottom) / 2;
        if (lit) {
            // The band is 42 px tall, from cy - 21 to cy + 21, leaving 12 px of the 54 px row step
            // between bands.
            drawBand(c, 10, cy - 21, 228, 42, accent, false);
            drawChevron(cr, 20, cy, 7, hex(palette::white));
            NeonStyle n;
            n.fill = {{0, hex(palette::white)}, {1, mix(hex(palette::white), accent, 0.35)}};
            n.outline = hex(palette::ink);
            n.outlineWidth = 1.5;
            n.glow = withAlpha(accent, 0.9);
            n.glowRadius = 6;
            n.shadow = Color{0, 0, 0, 0.6};
            n.shadowY = 2;
            n.shadowBlur = 1.5;
            c.neonText(entries[i], t, 38, baseline, Align::Left, n);
        } else {
            // Unlit rows get only a small 4 px accent square where the lit row's chevron would be.
            cairo_rectangle(cr, 22, cy - 2, 4, 4);
            setColor(cr, withAlpha(accent, 0.6));
            cairo_fill(cr);
            c.text(entries[i], t, 38, baseline, Align::Left, hex(0x8a94c4));
        }
        // Separators go only between rows, three for four entries. Each sits 27 px below a centre,
        // halfway to the next row's centre.
        if (i < 3) {
            cairo_rectangle(cr, 20, cy + 27, 208, 1);
            setLinear(cr, 20, 0, 228, 0,
                      {{0, Color{0.5, 0.6, 1, 0.22}}, {1, Color{0.5, 0.6, 1, 0}}});
            cairo_fill(cr);
        }
    }

    // The 100 × 100 window matches the 100 × 100 canvas drawPilotLoop fills, so the game can play
    // the pilot frames inside it.
    drawViewport(c, 48, 267, 100, 100, hex(palette::cyan));
    smallText(c, "PILOT", 48, 392, Align::Left, hex(palette::cyan));
    smallText(c, "READY", 148, 392, Align::Right, hex(palette::amber));

    // Three neon tubes beside the pilot window, for the cockpit feel: lit
    // evenly end to end, so none reads as a level.
    const uint32_t tints[3] = {palette::cyan, palette::magenta, palette::amber};
    for (int g = 0; g < 3; ++g) {
        // The tubes stand at x 168, 192 and 216, each 12 px wide and running from y 268 to 380.
        const double gx = 168 + g * 24, top = 268, bottom = 380;
        roundedRect(cr, gx, top, 12, bottom - top, 6);
        setColor(cr, hex(0x05061c));
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(hex(tints[g]), 0.4));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The inner core is inset 4 px on the sides and 5 px at each end. The gradient at 342 runs
        // across its 4 px width, brightest in the middle, which gives the rounded tube look.
        roundedRect(cr, gx + 4, top + 5, 4, bottom - top - 10, 2);
        setLinear(cr, gx + 4, 0, gx + 8, 0,
                  {{0, withAlpha(hex(tints[g]), 0.55)}, {0.5, mix(hex(tints[g]), hex(palette::white), 0.4)},
                   {1, withAlpha(hex(tints[g]), 0.55)}});
        cairo_fill(cr);
    }

    // The options key, where every menu player looks.
    roundedRect(cr, 40.5, 402.5, 30, 19, 4);
    // The cap's outline sits on half-pixel coordinates (40.5, 402.5) for a crisp 1 px stroke.
    setColor(cr, hex(0x1c2050));
    cairo_fill_preserve(cr);
    setColor(cr, hex(palette::amber));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The label is centred at 55.5, which is the cap's left edge 40.5 plus half its 30 px width.
    smallText(c, "F1", 55.5, 416, Align::Center, hex(palette::white), 10, 0.5);
    smallText(c, "OPTIONS", 80, 416, Align::Left, hex(palette::amber), 11, 2);

    drawWordmark(c, 30, 452, 26);
}

// ---- Scores ----------------------------------------------------------

void drawScores(Canvas& c) {
    drawPanel(c);
    drawHeader(c, "BEST SCORES", hex(palette::amber));
    cairo_t* cr = c.cr();
    const char* labels[9] = {"STAGE 1", "STAGE 2", "STAGE 3",    "STAGE 4",  "STAGE 5",
                             "STAGE 6", "STAGE 7", "STAGES 8-9", "RUN TOTAL"};
    for (int row = 0; row < 9; ++row) {
        // Row tops at 39, 88, and so on up to 431 for the ninth row.
        const double y = 39 + 49 * row;  // top of the digits
        const bool total = row == 8;
        const Color accent = total ? hex(palette::amber) : hex(palette::cyan);
        // Even rows get a faint stripe 47 px tall starting 11 px above the digits, which
        // alternates the row backgrounds.
        if (row % 2 == 0) {
            cairo_rectangle(cr, 2, y - 11, 242, 47);
            setColor(cr, Color{0.5, 0.6, 1, 0.04});
            cairo_fill(cr);
        }
        // Only the last row, the total, gets an amber rule 13 px above it to set it apart from the
        // stage rows.
        if (total) {
            cairo_rectangle(cr, 12, y - 13, 222, 1);
            setLinear(cr, 12, 0, 234, 0,
                      {{0, withAlpha(accent, 0)}, {0.5, withAlpha(accent, 0.8)},
                       {1, withAlpha(accent, 0)}});
            cairo_fill(cr);
        }
        // A plain dark well the digits sit in.
        c.glow(
            [&](cairo_t* g) {
                cairo_rectangle(g, 36, y - 4, 116, 28);
                setColor(g, accent);
                cairo_set_line_width(g, 1.5);
                cairo_stroke(g);
            },
            3, 0.5);
        // The well spans x 36 to 152 and stays empty, so the digits can be placed over it. Its
        // inner rim at 397 is inset half a pixel for a sharp 1 px line.
        cairo_rectangle(cr, 36, y - 4, 116, 28);
        setColor(cr, hex(0x03041a));
        cairo_fill(cr);
        cairo_rectangle(cr, 36.5, y - 3.5, 115, 27);
        setColor(cr, withAlpha(accent, 0.75));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);

        // Row marker on the left.
        const double mx = 20, my = y + 10;
        // A diamond of radius 6 centred 10 px below the row top, at full alpha for the total row
        // and 70% otherwise.
        cairo_move_to(cr, mx, my - 6);
        cairo_line_to(cr, mx + 6, my);
        cairo_line_to(cr, mx, my + 6);
        cairo_line_to(cr, mx - 6, my);
        cairo_close_path(cr);
        setColor(cr, withAlpha(accent, total ? 1.0 : 0.7));
        cairo_fill(cr);

        TextStyle t;
        // A condensed face fitted to 86 px keeps the longest label, "STAGES 8-9", inside the space
        // from x 157 to the seam at 245.
        t.family = "DejaVu Sans Condensed";
        t.size = 11.5;
        t.tracking = 0.8;
        t = c.fitWidth(labels[row], t, 86);
        NeonStyle n;
        n.fill = {{0, hex(palette::white)}, {1, mix(hex(palette::white), accent, 0.5)}};
        n.glow = withAlpha(accent, 0.6);
        n.glowRadius = 3;
        n.glowStrength = 0.6;
        c.neonText(labels[row], t, 157, y + 14.5, Align::Left, n);
    }
}

// A key drawn as on the main menu's F1: a small cap with its name.
void drawKeyCap(Canvas& c, double x, double y, double w, const std::string& key) {
    cairo_t* cr = c.cr();
    // The cap is always 19 px tall with its outline on half pixels. The label baseline at y + 14
    // matches the main menu's F1 key.
    roundedRect(cr, x + 0.5, y + 0.5, w, 19, 4);
    setColor(cr, hex(0x1c2050));
    cairo_fill_preserve(cr);
    setColor(cr, hex(palette::amber));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    smallText(c, key, x + 0.5 + w / 2, y + 14, Align::Center, hex(palette::white), 10, 0.5);
}

// Beside a score row whose best run is kept: the key that plays it.
void drawWatchMark(Canvas& c, int slot) {
    cairo_t* cr = c.cr();
    // A dark plate, so the mark reads over the scene behind it.
    roundedRect(cr, 0.5, 0.5, c.width() - 1, c.height() - 1, 6);
    setColor(cr, hex(palette::panel));
    cairo_fill_preserve(cr);
    setColor(cr, hex(palette::cyan, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    drawChevron(cr, 8, c.height() / 2.0, 5, hex(palette::cyan));
    // The cap shows slot + 1, so slots 0 to 8 show the digits 1 to 9.
    drawKeyCap(c, 19, 3, 20, std::to_string(slot + 1));
}

// The keys of the score screen along the foot of the scene: `watch` when
// some slot has its best run to show.
void drawScoreKeys(Canvas& c, bool watch) {
    cairo_t* cr = c.cr();
    // On the 393 × 24 strip, y = (24 - 19) / 2 = 2.5 centres the 19 px caps vertically.
    const double w = c.width(), h = c.height();
    c.verticalGradient(0, 0, w, h, {{0, hex(palette::panelLight)}, {1, hex(palette::panel)}});
    cairo_rectangle(cr, 0, 0, w, 1);
    setLinear(cr, 0, 0, w, 0,
              {{0, hex(palette::cyan, 0.9)}, {0.6, hex(palette::cyan, 0.5)}, {1, hex(palette::magenta, 0.7)}});
    cairo_fill(cr);
    const double y = (h - 19) / 2;
    // Without watch only the ESC / BACK pair is drawn; it is anchored at w - 120, which is 273 on
    // the 393 px strip.
    if (watch) {
        drawKeyCap(c, 14, y, 34, "1-9");
        smallText(c, "WATCH A BEST RUN", 56, y + 14, Align::Left, hex(palette::amber), 11, 2);
    }
    drawKeyCap(c, w - 120, y, 34, "ESC");
    smallText(c, "BACK", w - 78, y + 14, Align::Left, hex(palette::amber), 11, 2);
}

// ---- Stage select ----------------------------------------------------

// Rows a little closer than the menu's, so the pilot window and its words
// fit above the screen's bottom edge.
const double listTop = menuLayout::listRowTop, listStep = menuLayout::listRowStep;
// The row geometry and pilot-window position come from menuLayout, so the strip cutting in
// generateMenuArt uses the same numbers the rows are drawn with.
const double listRowHeight = menuLayout::listRowHeight;
const double listViewportY = menuLayout::listPilotY;

// `selected` 0..7 for the stages, 8 for EXIT; `dimmed`: that row (1..7) is
// drawn as a locked row nobody has highlighted, for the strip cut from it.
void drawStageList(Canvas& c, int selected, bool locked, int dimmed = -1) {
    drawPanel(c);
    drawHeader(c, "STAGE SELECT", hex(palette::cyan));
    cairo_t* cr = c.cr();
    const Color cyan = hex(palette::cyan), rose = hex(palette::magenta), ash = hex(palette::ash);
    for (int row = 0; row < 9; ++row) {
        const double top = listTop + listStep * row, h = listRowHeight, cy = top + h / 2;
        const bool exit = row == 8;
        RowState state = RowState::Plain;
        if (row == selected) state = locked ? RowState::Locked : RowState::Lit;
        // This test runs after the selection test, so dimmed overrides selected. generateMenuArt
        // passes selected -1 together with a dimmed row.
        if (row == dimmed) state = RowState::Dimmed;
        const Color accent = exit ? rose : cyan;
        const std::string label = exit ? "EXIT" : "STAGE " + std::to_string(row + 1);

        // A lit row uses its own accent, rose for EXIT and cyan otherwise. A locked row always
        // uses ash with hazard stripes.
        if (state == RowState::Lit) drawBand(c, 8, top, 230, h, accent, false);
        if (state == RowState::Locked) drawBand(c, 8, top, 230, h, ash, true);

        // Badge with the stage number, or a back arrow for EXIT.
        const double bx = 28;
        // The badge outline and number colour, from brightest to faintest: white when lit, ash
        // when locked, 70% accent when plain, and dark ash when dimmed.
        const Color badge = state == RowState::Locked   ? ash
                            : state == RowState::Dimmed ? hex(palette::ashDark)
                            : state == RowState::Lit    ? hex(palette::white)
                                                        : withAlpha(accent, 0.7);
        cairo_new_path(cr);
        // The six vertices sit at 30°, 90°, 150° and so on, radius 11, giving a hexagon with
        // points at top and bottom. After new_path there is no current point, so the first line_to
        // acts as a move_to.
        for (int k = 0; k < 6; ++k) {
            const double a = pi / 6 + k * pi / 3;
            cairo_line_to(cr, bx + 11 * std::cos(a), cy + 11 * std::sin(a));
        }
        cairo_close_path(cr);
        // Plain and dimmed rows get an opaque dark fill. Lit and locked rows get an 80% fill so
        // the band beneath shows through slightly.
        setColor(cr, state == RowState::Plain || state == RowState::Dimmed ? hex(0x070926) : hex(0x0a0c2c, 0.8));
        cairo_fill_preserve(cr);
        setColor(cr, badge);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        if (exit) {
            // A left-pointing arrow 12 px long, with a 4 px shaft and a 10 px head, centred on the
            // badge.
            cairo_move_to(cr, bx - 6, cy);
            cairo_line_to(cr, bx, cy - 5);
            cairo_line_to(cr, bx, cy - 2);
            cairo_line_to(cr, bx + 6, cy - 2);
            cairo_line_to(cr, bx + 6, cy + 2);
            cairo_line_to(cr, bx, cy + 2);
            cairo_line_to(cr, bx, cy + 5);
            cairo_close_path(cr);
            setColor(cr, badge);
            cairo_fill(cr);
        } else {
            TextStyle num;
            num.size = 12;
            const std::string n = std::to_string(row + 1);
            const TextBox b = c.measure(n, num);
            // The number is centred on the badge by the same ink-box method as the labels.
            c.text(n, num, bx, cy - (b.top + b.bottom) / 2, Align::Center, badge);
        }

        TextStyle t;
        // Highlighted rows (lit or locked) get 16 pt text against 15 pt for the others.
        t.size = state == RowState::Plain || state == RowState::Dimmed ? 15 : 16;
        t.tracking = 1.5;
        const TextBox box = c.measure(label, t);
        const double baseline = cy - (box.top + box.bottom) / 2;
        if (state == RowState::Lit) {
            NeonStyle n;
            n.fill = {{0, hex(palette::white)}, {1, mix(hex(palette::white), accent, 0.35)}};
            n.outline = hex(palette::ink);
            n.outlineWidth = 1.3;
            n.glow = withAlpha(accent, 0.9);
            n.glowRadius = 5;
            // The three launch chevrons at 204, 213 and 222 rise in alpha from 0.4 through 0.7 to
            // 1.0, pointing right.
            c.neonText(label, t, 48, baseline, Align::Left, n);
            // Launch marker on the right.
            for (int k = 0; k < 3; ++k)
                drawChevron(cr, 204 + k * 9, cy, 5, withAlpha(hex(palette::white), 0.4 + 0.3 * k));
        } else if (state == RowState::Locked) {
            c.text(label, t, 48, baseline, Align::Left, hex(0x9a9cb0));
            // A strike-through across the label's measured ink width plus 2 px, 1.5 px thick,
            // centred on cy.
            cairo_rectangle(cr, 48, cy - 0.5, box.right + 2 - box.left, 1.5);
            setColor(cr, hex(0x9a9cb0, 0.8));
            cairo_fill(cr);
            // The LOCKED caption is right-aligned at 203 so it ends just before the padlock
            // centred at 220.
            smallText(c, "LOCKED", 203, cy + 3.5, Align::Right, hex(palette::amber), 9, 1);
            drawPadlock(cr, 220, cy, 18, hex(0xb8bccc), hex(0xd8dce8), hex(0x24263a));
        } else if (state == RowState::Dimmed) {
            // Sunk into the panel, with a small padlock: out of reach at a glance.
            c.text(label, t, 48, baseline, Align::Left, hex(0x3a3e5e));
            // A smaller 14 px padlock in dull tones, against 18 px on the highlighted locked row.
            drawPadlock(cr, 220, cy, 14, hex(0x4a4e66), hex(0x5a5e76), hex(0x14162a));
        } else {
            c.text(label, t, 48, baseline, Align::Left, exit ? hex(0xc07ab0) : hex(0x8a94c4));
        }
        // Only row 7 (STAGE 8) gets a rule below it, separating the stages from the EXIT row.
        if (row == 7) {
            cairo_rectangle(cr, 14, top + h + 2, 218, 1);
            setColor(cr, Color{0.5, 0.6, 1, 0.2});
            cairo_fill(cr);
        }
    }

    // Animation window, and the chosen stage spelled out beside it.
    const Color frame = locked ? ash : selected == 8 ? rose : cyan;
    // The frame is ash when locked, rose for EXIT and cyan otherwise. The caption glow below uses
    // the same colour.
    drawViewport(c, menuLayout::listPilotX, listViewportY, menuLayout::listPilotSize, menuLayout::listPilotSize, frame);
    TextStyle big;
    big.size = 54;
    big.italic = true;
    NeonStyle n;
    // A locked stage number is filled with a flat grey ramp instead of the ice colours and gets a
    // weaker 30% glow.
    n.fill = locked ? std::vector<Stop>{{0, hex(0xc8cad8)}, {1, hex(0x6c7088)}}
                    : std::vector<Stop>{{0, hex(palette::white)}, {0.5, hex(palette::ice)},
                                        {1, mix(hex(palette::ice), frame, 0.7)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 2;
    n.glow = withAlpha(frame, locked ? 0.3 : 0.9);
    n.glowRadius = 6;
    // The caption heights 398, 428, 452 and 472 are laid out for a window top at 377; subtracting
    // lift moves them with the window. If listViewportY were 360, lift would be 17 and "STAGE"
    // would sit at 381.
    const double mid = 196, lift = 377 - listViewportY;  // the words move with the window
    if (selected == 8) {
        smallText(c, "BACK TO", mid, 398 - lift, Align::Center, hex(0x9aa4d4), 9, 2);
        TextStyle t;
        t.size = 20;
        t.italic = true;
        c.neonText("MENU", t, mid, 428 - lift, Align::Center, n);
    } else {
        smallText(c, "STAGE", mid, 398 - lift, Align::Center, hex(0x9aa4d4), 9, 3);
        const std::string number = std::to_string(selected + 1);
        c.neonText(number, big, mid, 452 - lift, Align::Center, n);
        if (locked) {
            const TextBox b = c.measure(number, big);
            // The padlock is placed 13 px beyond the right edge of the centred number: half its
            // measured width out from mid, plus 13.
            drawPadlock(cr, mid + (b.right - b.left) / 2 + 13, 440 - lift, 16, hex(0xb8bccc),
                        hex(0xd8dce8), hex(0x24263a));
        }
        smallText(c, locked ? "LOCKED" : "READY", mid, 472 - lift, Align::Center,
                  locked ? hex(palette::amber) : hex(palette::cyan), 9, 2);
    }
}

// ---- Right-hand scene ------------------------------------------------

void drawScene(Canvas& c, double s) {
    // s is the animation phase; s = 0 and s = 1 are the two extremes. The canvas is 393 px wide;
    // the sky is drawn to 400.
    const double w = 393;
    drawSky(c, 400);
    c.radialGlow(200, 170, 260, hex(palette::violet, 0.5 + 0.2 * s));
    c.radialGlow(60, 60, 160, hex(0x1a3a8a, 0.4));
    drawStars(c, 51, 130, 0, 0, w, 360, s * 0.5);

    // Each beam's angle moves with s by a different amount and direction, so the three beams sweep
    // across each other between frames.
    drawBeam(c, 60, 440, -0.25 + 0.45 * s, 420, 0.04, hex(palette::cyan, 0.55));
    drawBeam(c, 200, 445, 0.3 - 0.55 * s, 440, 0.035, hex(palette::ice, 0.4));
    drawBeam(c, 330, 440, 0.1 + 0.35 * s, 420, 0.04, hex(palette::magenta, 0.55));

    // The energy ring: swelling and brightening, a shock wave riding out.
    const double cx = 196, cy = 168;
    c.glow(
        [&](cairo_t* g) {
            // The shock ring grows from radius 120 to 150 as s goes from 0 to 1, while its alpha
            // falls from 0.7 to 0.15, so it fades as it spreads.
            cairo_arc(g, cx, cy, 120 + 30 * s, 0, 2 * pi);
            setColor(g, hex(palette::magenta, 0.55 * (1 - s) + 0.15));
            cairo_set_line_width(g, 3);
            cairo_stroke(g);
        },
        4, 1.0);
    // The emblem swells from radius 86 to 92, and its other two parameters run from 0 to 0.35 and
    // from 0.3 to 1.0 over the same range.
    drawEmblem(c, cx, cy, 86 + 6 * s, 0.35 * s, 0.3 + 0.7 * s, hex(palette::cyan),
               hex(palette::magenta));
    c.radialGlow(cx, cy, 40 + 10 * s, hex(palette::ice, 0.5 + 0.4 * s));

    drawClouds(c, 57, -40, 440, 350, 34, hex(0x1a1040, 0.9), hex(0xb04488, 0.9), 20);
    SkylineStyle far;
    far.body = hex(0x1c1244);
    far.edge = hex(0x4a2a80);
    far.minHeight = 30;
    far.maxHeight = 90;
    drawSkyline(c, 61, 0, w, 450, far);
    SkylineStyle near;
    near.body = hex(0x0a0826);
    near.edge = hex(0x6a3aa0);
    near.minHeight = 20;
    near.maxHeight = 60;
    // Only the near skyline's beaconBlink varies with s (0.3 to 1.0); the far skyline keeps its
    // defaults.
    near.beaconBlink = 0.3 + 0.7 * s;
    drawSkyline(c, 62, 0, w, 480, near);

    // A patrol hovering over the city.
    FighterLook look;
    // The two fighters rise 5 and 3 px as s goes to 1, and their bank values swing from 0.3 to
    // -0.2 and from 0.2 to -0.2.
    drawFighter(c.cr(), 318, 352 - 5 * s, 40, 0.3 - 0.5 * s, 0.7, look);
    drawFighter(c.cr(), 356, 380 - 3 * s, 28, 0.2 - 0.4 * s, 0.6, look);

    TextStyle logo;
    logo.size = 64;
    logo.italic = true;
    logo.stretch = 0.92;
    // The logo style is fitted to 350 px so it stays inside the 393 px scene.
    logo = c.fitWidth("NINEFOLD", logo, 350);
    NeonStyle n;
    n.fill = {{0.00, hex(palette::white)}, {0.30, hex(palette::ice)}, {0.50, hex(0x3a8fd8)},
              {0.52, hex(0x1a1450)}, {0.60, hex(0x5a2a8a)}, {0.85, hex(palette::rose)},
              {1.00, hex(palette::gold)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 2.5;
    n.glow = hex(palette::magenta, 0.9);
    n.glowRadius = 8;
    n.glowStrength = 0.7 + 0.6 * s;
    n.shadow = Color{0, 0, 0.02, 0.8};
    n.shadowY = 4;
    n.shadowBlur = 3;
    // sheenAt runs from -0.1 at s = 0 to 1.1 at s = 1, so the sheen moves a little past both ends
    // of its range across the frames.
    n.sheenAt = -0.1 + 1.2 * s;
    n.sheenWidth = 0.08;
    n.gloss = Color{1, 1, 1, 0.25};
    c.neonText("NINEFOLD", logo, 196, 300, Align::Center, n);
    c.vignette(0.45);
}

// ---- Pilot animation -------------------------------------------------

// One frame of a seamless loop, t in [0, 1).
void drawPilotLoop(Canvas& c, double t) {
    cairo_t* cr = c.cr();
    const double cx = 50, cy = 50;
    // Over a full loop the halo turns by 2π/9, exactly one arc spacing, so the pose at t = 1
    // equals the pose at t = 0. With 45 frames, each frame advances 2π/405.
    const double turn = 2 * pi / 9 * t;  // a ninth of a turn per loop: the halo repeats
    // Halo: nine arcs spinning one way, a dotted inner ring the other.
    cairo_set_line_width(cr, 4);
    // Each of the nine arcs spans 0.42 rad. The same path is stroked twice, 4 px dark and then 2
    // px cyan, which gives a dark-edged neon tube.
    for (int k = 0; k < 9; ++k) {
        const double a = turn + k * 2 * pi / 9;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 44, a, a + 0.42);
    }
    setColor(cr, hex(0x1c2a70));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(palette::cyan));
    cairo_stroke(cr);
    for (int k = 0; k < 9; ++k) {
        // The dots sit 0.58 rad after each arc's start, 0.16 rad past its end. Each is filled on
        // its own, which also clears the path before the next arc.
        const double a = turn + k * 2 * pi / 9 + 0.58;
        cairo_arc(cr, cx + 44 * std::cos(a), cy + 44 * std::sin(a), 2, 0, 2 * pi);
        setColor(cr, hex(palette::magenta));
        cairo_fill(cr);
    }
    for (int k = 0; k < 18; ++k) {
        // The 18 dots are 2π/18 apart, half the arc spacing. Turning back by 2π/9 over a loop
        // moves each dot exactly two places, so this ring also repeats seamlessly.
        const double a = -turn + k * 2 * pi / 18;
        // Whole pixels, so every dot keyes out the same shape.
        cairo_rectangle(cr, std::round(cx + 37 * std::cos(a)) - 1,
                        std::round(cy + 37 * std::sin(a)) - 1, 2, 2);
    }
    setColor(cr, hex(0x4a6ad0));
    cairo_fill(cr);

    // The fighter rolls one way and back once per loop, bobbing twice.
    const double bank = 0.75 * std::sin(2 * pi * t);
    // Two bob cycles per loop against one roll and sway cycle; all of them are whole cycles, so
    // frame 0 follows the last frame without a jump.
    const double bob = 1.5 * std::sin(4 * pi * t);
    // The frequencies 5, 11 and 23 are whole cycles per loop, so the flicker also repeats. Its
    // value stays within 0.55 ± 0.43, that is 0.12 to 0.98.
    const double flicker = 0.55 + 0.2 * std::sin(2 * pi * 5 * t) +
                           0.15 * std::sin(2 * pi * 11 * t + 1.3) +
                           0.08 * std::sin(2 * pi * 23 * t + 0.4);
    FighterLook look;
    // The fighter sways ±6 px sideways once per loop and sits 6 px above the centre.
    drawFighter(cr, cx + 6 * std::sin(2 * pi * t), cy - 6 + bob, 60, bank, flicker, look);
}

// ---- Arcade splash ---------------------------------------------------

void drawArcadeSplash(Canvas& c) {
    drawSky(c, 470);
    c.radialGlow(320, 300, 320, hex(palette::violet, 0.6));
    drawStars(c, 71, 160, 0, 0, 640, 480, 0.3);
    cairo_t* cr = c.cr();

    // Speed streaks: the fighter is climbing hard.
    Rng rng(72);
    cairo_save(cr);
    // With the ADD operator, overlapping streaks brighten instead of covering one another.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < 70; ++i) {
        // The streaks depend on the exact order of rng calls: x, y, len, the colour chance, then
        // the alpha in setLinear. Reordering or adding a call changes every streak after it.
        const double x = rng.range(0, 640), y = rng.range(-40, 480), len = rng.range(30, 140);
        const Color tint = rng.chance(0.5) ? hex(palette::cyan) : hex(palette::magenta);
        // Flooring x keeps each 1 px streak on a single pixel column.
        cairo_rectangle(cr, std::floor(x), y, 1, len);
        setLinear(cr, 0, y, 0, y + len,
                  {{0, withAlpha(tint, 0)}, {1, withAlpha(tint, rng.range(0.15, 0.5))}});
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // The launch: a long afterburner trail under the hero.
    const double fx = 320, fy = 300;
    // The outer trail tapers from 28 px wide at fy + 55 to 6 px at the bottom edge, fading from
    // cyan to clear magenta, and is drawn only as a glow.
    c.glow(
        [&](cairo_t* g) {
            cairo_move_to(g, fx - 14, fy + 55);
            cairo_line_to(g, fx + 14, fy + 55);
            cairo_line_to(g, fx + 3, 480);
            cairo_line_to(g, fx - 3, 480);
            cairo_close_path(g);
            setLinear(g, 0, fy + 55, 0, 480, {{0, hex(palette::cyan)}, {1, hex(palette::magenta, 0)}});
            cairo_fill(g);
        },
        12, 1.6);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // A narrower inner core, 12 px tapering to 2 px, is added on top of the trail so its centre
    // reads hotter.
    cairo_move_to(cr, fx - 6, fy + 62);
    cairo_line_to(cr, fx + 6, fy + 62);
    cairo_line_to(cr, fx + 1, 440);
    cairo_line_to(cr, fx - 1, 440);
    cairo_close_path(cr);
    setLinear(cr, 0, fy + 62, 0, 440, {{0, hex(palette::ice)}, {1, hex(palette::cyan, 0)}});
    cairo_fill(cr);
    cairo_restore(cr);
    c.radialGlow(fx, fy + 70, 60, hex(palette::ice, 0.9));
    // The emblem is dim here and drawn after the trail glow, so the hero at 769 sits on it.
    drawEmblem(c, fx, fy, 92, 0.2, 0.35, hex(0x3a4aa8), hex(0x6a2a9a));
    FighterLook look;
    drawFighter(cr, fx, fy, 120, 0, 1.0, look);
    // The wingmen sit 130 px to either side and 70 px lower, at half the hero's size, banked in
    // opposite directions.
    drawFighter(cr, fx - 130, fy + 70, 60, 0.35, 0.8, look);
    drawFighter(cr, fx + 130, fy + 70, 60, -0.35, 0.8, look);

    TextStyle title;
    title.size = 96;
    title.italic = true;
    title.stretch = 0.95;
    title.tracking = 3;
    title = c.fitWidth("ARCADE", title, 520);
    NeonStyle n;
    n.fill = {{0.00, hex(palette::white)}, {0.30, hex(palette::ice)}, {0.50, hex(0x3a8fd8)},
              {0.52, hex(0x1a1450)}, {0.60, hex(0x5a2a8a)}, {0.85, hex(palette::rose)},
              {1.00, hex(palette::gold)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 3;
    n.glow = hex(palette::magenta, 0.9);
    n.glowRadius = 10;
    // A glow strength of 1.1 is above the 0.7 to 1.3 range the menu logo sweeps through
    // mid-animation; here it stays fixed.
    n.glowStrength = 1.1;
    n.shadow = Color{0, 0, 0.02, 0.8};
    n.shadowY = 6;
    n.shadowBlur = 4;
    n.sheenAt = 0.62;
    n.sheenWidth = 0.05;
    n.gloss = Color{1, 1, 1, 0.25};
    c.neonText("ARCADE", title, 320, 112, Align::Center, n);

    TextStyle sub;
    sub.size = 18;
    sub.tracking = 10;
    NeonStyle cyanText;
    cyanText.fill = {{0, hex(palette::ice)}, {1, hex(palette::cyan)}};
    cyanText.outline = hex(palette::ink);
    cyanText.outlineWidth = 1.5;
    cyanText.glow = hex(palette::cyan, 0.8);
    cyanText.glowRadius = 5;
    c.neonText("NINE STAGES", sub, 320, 152, Align::Center, cyanText);
    // Nine diamonds, one per stage.
    for (int k = 0; k < 9; ++k) {
        // The nine diamonds are spaced 22 px apart, from x 232 to 408, with the fifth (k = 4)
        // centred at 320.
        const double x = 320 + (k - 4) * 22, y = 174;
        // Each diamond gets a soft amber disc glow behind it before its gradient body and ink
        // outline are drawn.
        c.glow(
            [&](cairo_t* g) {
                cairo_arc(g, x, y, 5, 0, 2 * pi);
                setColor(g, hex(palette::amber));
                cairo_fill(g);
            },
            3, 0.8);
        cairo_move_to(cr, x, y - 6);
        cairo_line_to(cr, x + 6, y);
        cairo_line_to(cr, x, y + 6);
        cairo_line_to(cr, x - 6, y);
        cairo_close_path(cr);
        setLinear(cr, 0, y - 6, 0, y + 6, {{0, hex(palette::gold)}, {1, hex(palette::amber)}});
        cairo_fill_preserve(cr);
        setColor(cr, hex(palette::ink));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }

    // The bottom 80 px darken toward 85% so "GET READY" stays legible over the trail and stars.
    c.verticalGradient(0, 400, 640, 80,
                       {{0, Color{0.01, 0.01, 0.06, 0}}, {1, Color{0.01, 0.01, 0.05, 0.85}}});
    TextStyle ready;
    ready.size = 34;
    ready.italic = true;
    ready.tracking = 6;
    NeonStyle warm;
    warm.fill = {{0, hex(palette::white)}, {0.4, hex(palette::gold)}, {1, hex(palette::amber)}};
    warm.outline = hex(0x3a1410);
    warm.outlineWidth = 2;
    warm.glow = hex(palette::amber, 0.9);
    warm.glowRadius = 8;
    warm.shadow = Color{0, 0, 0, 0.7};
    warm.shadowY = 3;
    warm.shadowBlur = 2;
    c.neonText("GET READY", ready, 320, 448, Align::Center, warm);
    c.vignette(0.5);
}

std::string twoDigits(int n) {
    // The callers here pass 1 to 45, which gives "01" to "45".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

}  // namespace

void generateMenuArt(const std::string& root) {
    const std::string menu = "Images/Menu/";
    // One main-menu panel per entry, numbered 1 to 4 to match selected + 1.
    for (int i = 0; i < 4; ++i) {
        Canvas c(panelWidth, panelHeight);
        drawMainMenu(c, i);
        writePng(c, root, menu + "Menu" + std::to_string(i + 1) + "_Little.png");
    }
    {
        Canvas c(panelWidth, panelHeight);
        drawScores(c);
        writePng(c, root, menu + "Menu_Score1.png");
    }
    {
        Canvas c(panelWidth, panelHeight);
        drawStageList(c, 0, false);
        writePng(c, root, menu + "Menu_Little_Level1.png");
    }
    // The watch marks go through writeKeyedPng, unlike the panels, so they can be laid over the
    // scene.
    for (int slot = 0; slot < 9; ++slot) {
        Canvas c(44, 26);
        drawWatchMark(c, slot);
        writeKeyedPng(c, root, menu + "Menu_Watch" + std::to_string(slot + 1) + ".png");
    }
    // watch 0 writes the ESC-only strip as Menu_ScoreKeysBack.png; watch 1 adds the 1-9 key and
    // writes Menu_ScoreKeys.png.
    for (int watch = 0; watch < 2; ++watch) {
        Canvas c(393, 24);
        drawScoreKeys(c, watch != 0);
        writePng(c, root, menu + (watch ? "Menu_ScoreKeys.png" : "Menu_ScoreKeysBack.png"));
    }
    // Rows 2 to 8 as they look locked when another row is highlighted: the
    // row's band cut from a list drawn so, laid over the list by the game.
    for (int stage = 2; stage <= 8; ++stage) {
        Canvas c(panelWidth, panelHeight);
        drawStageList(c, -1, false, stage - 1);  // no band lit to spill its glow into the strip
        // The strip's top comes from the same row formula drawStageList uses, cut down to a whole
        // pixel. Stage 2 uses row index 1.
        const int top = static_cast<int>(listTop + listStep * (stage - 1));
        Canvas strip(menuLayout::listStripWidth, menuLayout::listRowHeight);
        // The negative offsets shift the full list so that the point (listStripX, top) lands at
        // the strip's origin; the strip canvas then keeps only its own width and height.
        cairo_set_source_surface(strip.cr(), c.surface(), -menuLayout::listStripX, -top);
        cairo_paint(strip.cr());
        writePng(strip, root, menu + "Menu_Little_Level" + std::to_string(stage) + "D.png");
    }
    // Each stage from 2 to 8 gets two panels: "R" with the row lit and "B" with the row locked.
    for (int stage = 2; stage <= 8; ++stage) {
        for (int locked = 0; locked < 2; ++locked) {
            Canvas c(panelWidth, panelHeight);
            drawStageList(c, stage - 1, locked != 0);
            writePng(c, root,
                     menu + "Menu_Little_Level" + std::to_string(stage) + (locked ? "B" : "R") +
                         ".png");
        }
    }
    {
        Canvas c(panelWidth, panelHeight);
        // Selected 8 is the EXIT row, which also turns the window rose and the caption to "BACK TO
        // MENU".
        drawStageList(c, 8, false);
        writePng(c, root, menu + "Menu_Little_Level_Exit.png");
    }
    for (int i = 0; i < 11; ++i) {
        Canvas c(393, 480);
        // Each of the 11 scene frames is drawn from the phase pingPong gives for its index.
        drawScene(c, pingPong(i, 11));
        writePng(c, root, menu + "Effet" + std::to_string(i + 1) + ".png");
    }
    for (int i = 0; i < 45; ++i) {
        Canvas c(100, 100);
        // t = i / 45 runs from 0 to 44/45 and never reaches 1, so the last frame does not
        // duplicate the first when the loop repeats.
        drawPilotLoop(c, i / 45.0);
        // The frame names carry a space and a two-digit number, from "Animation 01.png" to
        // "Animation 45.png".
        writeKeyedPng(c, root, menu + "Animation " + twoDigits(i + 1) + ".png");
    }
    {
        // The splash is a full 640 × 480 image, matching the fixed coordinates in
        // drawArcadeSplash.
        Canvas c(640, 480);
        drawArcadeSplash(c);
        writePng(c, root, menu + "Menu_Arcade.png");
    }
}
