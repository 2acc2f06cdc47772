// The two digit fonts: bright menu digits and the in-game score digits.
// Both are keyed on black with hard edges.
#include <algorithm>
#include <string>

#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"

using namespace art;

namespace {

const char* const digitNames[10] = {"Zero", "Un",  "Deux", "Trois", "Quatre",
                                    "Cinq", "Six", "Sept", "Huit",  "Neuf"};

struct DigitLook {
    int width, height;
    double inkWidth, inkHeight;  // room for the widest glyph, outline excluded
    double centreY;              // where the glyph's ink is centred
    std::vector<Stop> fill;
    Color outline;
    double outlineWidth;
};

// One size and squeeze for all ten, so the set lines up: every glyph gets
// the same height and the widest one just fits.
TextStyle digitStyle(Canvas& c, const DigitLook& look) {
    TextStyle t;
    t.family = "DejaVu Sans";
    t.size = 100;
    double tallest = 0, widest = 0;
    for (int d = 0; d < 10; ++d) {
        const TextBox b = c.measure(std::to_string(d), t);
        tallest = std::max(tallest, b.bottom - b.top);
        widest = std::max(widest, b.right - b.left);
    }
    t.size = 100 * look.inkHeight / tallest;
    t.stretch = std::min(1.0, look.inkWidth / (widest * t.size / 100));
    return t;
}

void drawDigitSet(const std::string& root, const std::string& folder, const char* extension,
                  const DigitLook& look) {
    for (int d = 0; d < 10; ++d) {
        Canvas c(look.width, look.height);
        const TextStyle t = digitStyle(c, look);
        const std::string text = std::to_string(d);
        const TextBox b = c.measure(text, t);
        const double baseline = look.centreY - (b.top + b.bottom) / 2;
        NeonStyle n;
        n.fill = look.fill;
        n.outline = look.outline;
        n.outlineWidth = look.outlineWidth;
        c.neonText(text, t, look.width / 2.0, baseline, Align::Center, n);
        const std::string path = folder + digitNames[d] + extension;
        if (std::string(extension) == ".bmp")
            writeKeyedBmp(c, root, path);
        else
            writeKeyedPng(c, root, path);
    }
}

}  // namespace

void generateDigitArt(const std::string& root) {
    DigitLook menu;
    menu.width = 20;
    menu.height = 20;
    menu.inkWidth = 15;
    menu.inkHeight = 16;
    menu.centreY = 10;
    menu.fill = {{0, hex(palette::white)}, {0.45, hex(palette::ice)}, {1, hex(palette::cyan)}};
    menu.outline = hex(0x1a2a78);
    menu.outlineWidth = 1.2;
    drawDigitSet(root, "Images/Chiffres_Menu/", ".png", menu);

    // In-game digits keep to the top 30 rows: the boss life bar covers the rest.
    DigitLook score;
    score.width = 20;
    score.height = 36;
    score.inkWidth = 15.5;
    score.inkHeight = 25;
    score.centreY = 14.5;
    score.fill = {{0, hex(palette::white)}, {0.35, hex(palette::gold)}, {1, hex(palette::amber)}};
    score.outline = hex(0x4a1a18);
    score.outlineWidth = 1.3;
    drawDigitSet(root, "Images/Chiffres/", ".bmp", score);
}
