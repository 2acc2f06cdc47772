// The options panel and the small glyph font the game writes key names with.
#include <string>

#include "engine/PanelLayout.h"
#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"

using namespace art;

namespace {

// Colour key handed to writeKeyedPng for every keyed image written below: both font sheets, the
// marker and the two value frames.
const Rgb fontKey = blackKey;

// One cell per character, monospaced and crisp: the game draws key names
// from this over any picture, so every glyph keeps a dark outline.
void drawGlyphSheet(Canvas& c, const Color& top, const Color& bottom, const Color& edge) {
    TextStyle t;
    t.family = "DejaVu Sans Mono";
    t.size = 15;
    // Glyph i is the character code firstGlyph + i and owns the column starting at i * glyphWidth,
    // so the sheet holds glyphCount cells side by side.
    for (int i = 0; i < layout::glyphCount; ++i) {
        const std::string glyph(1, static_cast<char>(layout::firstGlyph + i));
        // The space gets no path at all, so its cell stays empty.
        if (glyph == " ") continue;
        // cx is the middle of the cell: with a glyphWidth of 10, glyph 3 would be centred at 3 *
        // 10 + 5 = 35.
        const double cx = i * layout::glyphWidth + layout::glyphWidth / 2.0;
        const double baseline = 14;
        // The outline is stroked first at 2.2 wide; the fill drawn afterwards covers the inner
        // half of that stroke, so only a dark rim shows outside each letter.
        TextBox placed = textPath(c.cr(), glyph, t, cx, baseline, Align::Center);
        cairo_set_line_width(c.cr(), 2.2);
        cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
        setColor(c.cr(), edge);
        cairo_stroke(c.cr());
        // cairo_stroke consumed the path, so the same glyph is laid out again for the fill.
        textPath(c.cr(), glyph, t, cx, baseline, Align::Center);
        // placed.top is added to the baseline, so it is taken as an offset from it: the gradient
        // runs from the glyph's top down to the baseline.
        setLinear(c.cr(), 0, placed.top + baseline, 0, baseline, {{0, top}, {1, bottom}});
        cairo_fill(c.cr());
    }
}

void drawSectionPanel(Canvas& c, double x, double y, double w, double h, const std::string& title,
                      const Color& accent) {
    cairo_t* cr = c.cr();
    roundedRect(cr, x, y, w, h, 10);
    setLinear(cr, 0, y, 0, y + h, {{0, hex(0x10143a, 0.88)}, {1, hex(0x080a22, 0.88)}});
    // The fill keeps the rounded path so the faint accent outline can follow the same shape.
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(accent, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Corner brackets are inset half a pixel so their 2-pixel lines land on whole pixels inside
    // the panel edge.
    drawBrackets(cr, x + 0.5, y + 0.5, w - 1, h - 1, 12, 2, accent);
    TextStyle t;
    t.size = 13;
    t.tracking = 5;
    // An empty title draws no text; the board panel relies on this.
    if (!title.empty()) c.text(title, t, x + 16, y + 22, Align::Left, accent);
}

// A recessed box the game writes a value into.
void drawValueBox(Canvas& c, const layout::Box& b, const Color& accent) {
    cairo_t* cr = c.cr();
    // The half-pixel inset puts the 1-pixel border on exact pixels inside the box.
    roundedRect(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, 4);
    setLinear(cr, 0, b.y, 0, b.y + b.h, {{0, hex(0x04051a)}, {1, hex(0x0c1034)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(accent, 0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A panel's chrome title, centred on x.
void drawPanelTitle(Canvas& c, const char* text, double size, double x, double y) {
    TextStyle title;
    title.size = size;
    title.italic = true;
    title.tracking = 4;
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {0.5, hex(palette::ice)}, {0.52, hex(0x3a2a8a)}, {1, hex(palette::rose)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 2;
    n.glow = hex(palette::magenta, 0.9);
    n.glowRadius = 7;
    n.shadow = Color{0, 0, 0, 0.7};
    n.shadowY = 3;
    n.shadowBlur = 2;
    c.neonText(text, title, x, y, Align::Center, n);
}

// `typing`: the picture of the band that holds the board address while it is typed.
void drawOptions(Canvas& c, bool typing) {
    drawSky(c, 560);
    drawStars(c, 53, 110, 0, 0, 640, 480, 0, 0.55);
    c.radialGlow(320, 30, 260, hex(palette::violet, 0.5));

    drawPanelTitle(c, "OPTIONS", 38, 320, 54);

    const Color cyan = hex(palette::cyan), magenta = hex(palette::magenta), amber = hex(palette::amber);
    drawSectionPanel(c, 24, 78, 288, 156, "SOUND AND SCREEN", amber);
    drawSectionPanel(c, 24, 244, 288, 154, "JOYSTICK BUTTONS", cyan);
    drawSectionPanel(c, 328, 78, 288, 278, "KEYBOARD", magenta);
    const Color gold = hex(palette::gold);
    const layout::Box& boardPanel = layout::optionBoardPanel;
    // The board panel takes its place from the layout rather than fixed numbers, and has no title.
    drawSectionPanel(c, boardPanel.x, boardPanel.y, boardPanel.w, boardPanel.h, "", gold);

    TextStyle label;
    label.size = 13;
    label.tracking = 2;
    // The last row is treated as the Back row; while typing, the address band covers it, so it is
    // skipped.
    const int backRow = layout::optionRowCount - 1;
    for (int row = 0; row < layout::optionRowCount; ++row) {
        if (typing && row == backRow) continue;
        const layout::Box& b = layout::optionValueBoxes[row];
        // Accents follow the panels: rows 0 to 3 amber, 4 to 11 magenta, 12 to 15 cyan, so row 13
        // is cyan; gold applies only if optionBoardRow is 16 or more, and any other row is rose.
        const Color accent = row < 4                         ? amber
                             : row < 12                        ? magenta
                             : row < 16                        ? cyan
                             : row == layout::optionBoardRow ? gold
                                                               : hex(palette::rose);
        drawValueBox(c, b, accent);
        // Rows with an empty label get only their box. The label's y is the box middle plus 5,
        // which roughly centres 13-point capitals on it.
        if (*layout::optionLabels[row])
            c.text(layout::optionLabels[row], label, layout::optionLabelX[row], b.y + b.h / 2.0 + 5, Align::Left,
                   hex(palette::ice));
    }

    TextStyle foot;
    foot.size = 11;
    foot.tracking = 1;
    // The two help lines are drawn only in the normal picture; the typing picture puts the address
    // band there instead.
    if (!typing) {
        c.text("UP / DOWN  CHOOSE     LEFT / RIGHT  CHANGE     ENTER  SET A KEY", foot, 320, 454, Align::Center,
               hex(palette::steel));
        c.text("ESC  SAVE AND LEAVE     ESC WHILE SETTING A KEY  KEEP THE OLD ONE", foot, 320, 470,
               Align::Center, hex(palette::steel));
    } else {
        // In place of the Back row and the foot: the whole address, and how
        // to leave it with keys or with a pad alone.
        const layout::Box& band = layout::boardEntryBand;
        // The panel sits 1 pixel below the band's top and is 3 pixels shorter, so its frame stays
        // inside the band that is later cut out.
        drawSectionPanel(c, 24, band.y + 1, 592, band.h - 3, "ADDRESS", gold);
        drawValueBox(c, layout::boardEntryBox, gold);
        TextStyle hint = foot;
        hint.size = 10;
        hint.tracking = 0.5;
        // The hint is right-aligned at x 600, inside the panel's right edge at 616.
        c.text("ENTER KEEP    ESC CANCEL    PAD: BUTTON 1 KEEP, OTHERS EMPTY", hint, 600, band.y + 23,
               Align::Right, hex(palette::steel));
    }
    c.vignette(0.45);
}

// The chosen row's marker: a small chevron.
// The practice panel's picture, laid over the stage list's effect panel.
void drawPractice(Canvas& c) {
    drawSky(c, 560);
    // Stars, glow and title are placed from the practice panel's own size, since this picture is
    // drawn on a canvas of that size.
    drawStars(c, 71, 60, 0, 0, layout::practicePanel.w, layout::practicePanel.h, 0, 0.55);
    const double middle = layout::practicePanel.w / 2.0;
    c.radialGlow(middle, 40, 200, hex(palette::violet, 0.5));

    drawPanelTitle(c, "PRACTICE", 34, middle, 72);

    const Color amber = hex(palette::amber), cyan = hex(palette::cyan);
    drawSectionPanel(c, 20, 108, layout::practicePanel.w - 40, 186, "THE RUN", cyan);
    TextStyle label;
    label.size = 13;
    label.tracking = 2;
    for (int row = 0; row < layout::practiceRowCount; ++row) {
        const layout::Box& b = layout::practiceValueBoxes[row];
        // The last row is drawn amber and the rest cyan: with 4 rows, rows 0 to 2 are cyan and row
        // 3 amber.
        drawValueBox(c, b, row + 1 < layout::practiceRowCount ? cyan : amber);
        if (*layout::practiceLabels[row])
            c.text(layout::practiceLabels[row], label, layout::practiceLabelX[row], b.y + b.h / 2.0 + 5, Align::Left,
                   hex(palette::ice));
    }

    drawSectionPanel(c, 20, 350, layout::practicePanel.w - 40, 106, "KEYS", amber);
    TextStyle foot;
    foot.size = 11;
    foot.tracking = 1;
    const char* const hints[4] = {"UP / DOWN  CHOOSE     LEFT / RIGHT  CHANGE", "ENTER ON START  PLAY     ESC  BACK",
                                  "IN PLAY   R  START AGAIN AT ONCE", "WEAPON HELD  FIRES UNTIL YOU PRESS ONE"};
    // The four lines fall at y 392, 409, 426 and 443, inside the KEYS panel that spans 350 to 456.
    for (int line = 0; line < 4; ++line)
        c.text(hints[line], foot, middle, 392 + 17 * line, Align::Center, hex(palette::steel));
    c.vignette(0.45);
}

void drawMarker(Canvas& c) {
    cairo_t* cr = c.cr();
    // A right-pointing arrowhead within the 12 x 16 canvas; the point at (4, 8) cuts the notch in
    // its back.
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, 11, 8);
    cairo_line_to(cr, 1, 15);
    cairo_line_to(cr, 4, 8);
    cairo_close_path(cr);
    setLinear(cr, 0, 0, 0, 16, {{0, hex(palette::white)}, {1, hex(palette::amber)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x3a1260));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The glowing frame around the chosen value box; see-through inside.
void drawValueFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Only a stroke is drawn, so the inside stays background and is keyed away. A 1-pixel inset
    // with a 2-wide line keeps the stroke inside the canvas.
    roundedRect(cr, 1, 1, w - 2, h - 2, 4);
    setColor(cr, hex(palette::amber));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawNotch(Canvas& c, bool on) {
    if (on) {
        // Each state fills the whole notch canvas with its own vertical gradient.
        c.verticalGradient(0, 0, layout::notchWidth, layout::notchHeight,
                           {{0, hex(palette::white)}, {0.4, hex(palette::cyan)}, {1, hex(palette::teal)}});
    } else {
        c.verticalGradient(0, 0, layout::notchWidth, layout::notchHeight,
                           {{0, hex(palette::steelDark)}, {1, hex(palette::panelLight)}});
    }
}

}  // namespace

void generateOptionsArt(const std::string& root) {
    const std::string folder = "Images/Options/";
    {
        Canvas c(640, 480);
        drawOptions(c, false);
        writePng(c, root, folder + "Options.png");
    }
    {
        Canvas whole(640, 480);
        // The whole screen is drawn in typing mode first so the band keeps its sky, stars and
        // vignette. Painting it at minus the band's origin moves the band's top-left corner to (0,
        // 0) of the small canvas.
        drawOptions(whole, true);
        const layout::Box& band = layout::boardEntryBand;
        Canvas c(band.w, band.h);
        cairo_set_source_surface(c.cr(), whole.surface(), -band.x, -band.y);
        cairo_paint(c.cr());
        writePng(c, root, folder + "BoardEntry.png");
    }
    {
        Canvas c(layout::practicePanel.w, layout::practicePanel.h);
        drawPractice(c);
        writePng(c, root, folder + "Practice.png");
    }
    {
        // One row of cells, glyphCount cells wide; both sheets share this size and differ only in
        // colours.
        Canvas c(layout::glyphCount * layout::glyphWidth, layout::glyphHeight);
        drawGlyphSheet(c, hex(palette::white), hex(palette::ice), hex(palette::ink));
        writeKeyedPng(c, root, folder + "Font.png", fontKey);
    }
    {
        Canvas c(layout::glyphCount * layout::glyphWidth, layout::glyphHeight);
        drawGlyphSheet(c, hex(palette::white), hex(palette::gold), hex(0x3a1260));
        writeKeyedPng(c, root, folder + "FontLit.png", fontKey);
    }
    {
        Canvas c(12, 16);
        drawMarker(c);
        writeKeyedPng(c, root, folder + "Marker.png", fontKey);
    }
    {
        // Each frame canvas takes the size of its value box: the first option row for Frame.png,
        // the board row for FrameBoard.png.
        const layout::Box& b = layout::optionValueBoxes[0];
        Canvas c(b.w, b.h);
        drawValueFrame(c);
        writeKeyedPng(c, root, folder + "Frame.png", fontKey);
    }
    {
        const layout::Box& b = layout::optionValueBoxes[layout::optionBoardRow];
        Canvas c(b.w, b.h);
        drawValueFrame(c);
        writeKeyedPng(c, root, folder + "FrameBoard.png", fontKey);
    }
    for (int on = 0; on < 2; ++on) {
        Canvas c(layout::notchWidth, layout::notchHeight);
        drawNotch(c, on);
        // on is 0 or 1 and passes to drawNotch as false or true.
        writePng(c, root, folder + (on ? "NotchOn.png" : "NotchOff.png"));
    }
}
