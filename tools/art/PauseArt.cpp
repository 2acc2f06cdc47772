// The panel drawn over a paused stage: one picture per highlighted entry,
// and one for Leave stage waiting for its confirming press.
#include <string>

#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"

using namespace art;

namespace {

// Every pause picture is drawn at this size, and all positions below are measured from it.
const int panelWidth = 320, panelHeight = 240;

void drawFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    c.verticalGradient(0, 0, panelWidth, panelHeight,
                       {{0, hex(0x0d1140)}, {0.5, hex(0x080a28)}, {1, hex(0x0d0930)}});
    c.radialGlow(30, 0, 200, hex(palette::violet, 0.5));
    c.radialGlow(panelWidth - 20, panelHeight, 180, hex(0x4a1060, 0.4));
    // Save and restore keep the hatch's line width from reaching the later drawing.
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    // Lines rise at 45 degrees, 6 pixels apart. Starting x at minus the panel height lets lines
    // that begin left of the canvas still cross its lower-left part.
    for (int x = -panelHeight; x < panelWidth; x += 6) {
        cairo_move_to(cr, x, panelHeight);
        cairo_line_to(cr, x + panelHeight, 0);
    }
    setColor(cr, Color{0.6, 0.7, 1, 0.035});
    cairo_stroke(cr);
    cairo_restore(cr);
    // The blurred glow pass goes first; the crisp gradient border is then stroked over the same
    // rectangle.
    c.glow(
        [&](cairo_t* g) {
            cairo_rectangle(g, 3, 3, panelWidth - 6, panelHeight - 6);
            setColor(g, hex(palette::cyan));
            cairo_set_line_width(g, 2);
            cairo_stroke(g);
        },
        4, 0.9);
    cairo_rectangle(cr, 3, 3, panelWidth - 6, panelHeight - 6);
    setLinear(cr, 0, 0, panelWidth, panelHeight,
              {{0, hex(palette::cyan)}, {0.5, hex(palette::ice)}, {1, hex(palette::magenta)}});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    drawBrackets(cr, 8.5, 8.5, panelWidth - 17, panelHeight - 17, 14, 2, hex(palette::ice));
}

void drawTitle(Canvas& c) {
    TextStyle t;
    t.size = 30;
    t.italic = true;
    t.tracking = 6;
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {0.48, hex(palette::ice)}, {0.52, hex(0x3a2a8a)},
              {1, hex(palette::rose)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 1.4;
    n.glow = hex(palette::magenta, 0.8);
    n.glowRadius = 6;
    c.neonText("PAUSED", t, panelWidth / 2.0, 52, Align::Center, n);
    cairo_t* cr = c.cr();
    // A 1-pixel rule under the title whose gradient fades to fully transparent at both ends.
    cairo_rectangle(cr, 40, 64, panelWidth - 80, 1);
    setLinear(cr, 40, 0, panelWidth - 40, 0,
              {{0, hex(palette::cyan, 0)}, {0.5, hex(palette::cyan, 0.8)}, {1, hex(palette::cyan, 0)}});
    cairo_fill(cr);
}

void drawRow(Canvas& c, const std::string& label, double y, bool lit, const Color& accent) {
    const double x = 40, w = panelWidth - 80, h = 30;
    cairo_t* cr = c.cr();
    // Only the selected row gets the glow, tinted fill, border and bright left edge; the other
    // rows draw just their text.
    if (lit) {
        c.glow(
            [&](cairo_t* g) {
                cairo_rectangle(g, x, y, w, h);
                setColor(g, accent);
                cairo_set_line_width(g, 2);
                cairo_stroke(g);
            },
            5, 0.9);
        cairo_rectangle(cr, x, y, w, h);
        setLinear(cr, x, 0, x + w, 0,
                  {{0, withAlpha(accent, 0.55)}, {0.6, withAlpha(accent, 0.2)}, {1, withAlpha(accent, 0.08)}});
        cairo_fill(cr);
        cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
        setColor(cr, mix(accent, hex(palette::white), 0.3));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, x, y, 4, h);
        setColor(cr, mix(accent, hex(palette::white), 0.5));
        cairo_fill(cr);
    }
    TextStyle t;
    t.size = 16;
    t.tracking = 3;
    // The style is fitted to w - 24, giving longer labels such as the confirming text room inside
    // the row.
    TextStyle fitted = c.fitWidth(label, t, w - 24);
    c.text(label, fitted, panelWidth / 2.0, y + 21, Align::Center,
           lit ? hex(palette::white) : Color{0.65, 0.7, 0.9, 1});
}

void drawPausePanel(Canvas& c, int selected, bool confirming) {
    drawFrame(c);
    drawTitle(c);
    const char* labels[3] = {"RESUME", "OPTIONS", "LEAVE STAGE"};
    const uint32_t accents[3] = {palette::cyan, palette::cyan, palette::magenta};
    for (int i = 0; i < 3; ++i) {
        std::string label = labels[i];
        if (i == 2 && confirming) label = "PRESS AGAIN TO LEAVE";
        // Rows sit at y 82, 124 and 166, each 30 high with 12 pixels between.
        drawRow(c, label, 82 + 42 * i, i == selected, hex(accents[i]));
    }
    TextStyle t;
    t.size = 10;
    t.tracking = 2;
    c.text("P OR ESC: BACK TO THE STAGE", t, panelWidth / 2.0, panelHeight - 18, Align::Center,
           Color{0.6, 0.65, 0.9, 1});
}

}  // namespace

void generatePauseArt(const std::string& root) {
    const char* names[4] = {"Pause_Resume", "Pause_Options", "Pause_Leave", "Pause_LeaveConfirm"};
    for (int i = 0; i < 4; ++i) {
        Canvas c(panelWidth, panelHeight);
        // The fourth image selects row 2 with confirming set, so Leave stage reads as the
        // confirming text.
        drawPausePanel(c, i < 3 ? i : 2, i == 3);
        writePng(c, root, std::string("Images/Pause/") + names[i] + ".png");
    }
}
