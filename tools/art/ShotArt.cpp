// Shots: the hero's three weapons in normal and powered form, and the
// enemies' glowing bullets.
#include <algorithm>
#include <cmath>
#include <string>

#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"
#include "kit/SpriteKit.h"

using namespace art;
using namespace sprites;

namespace {

const Rgb magentaKey{255, 0, 255};

struct BoltLook {
    Color core, mid, edge;
    double tip;   // rows of taper at the nose, as a fraction of the height
    double tail;  // rows of thinning trail at the back
};

// A straight bolt flying up: bright along its axis, tapered at the nose,
// thinning into a trail; drawn pixel by pixel, the sizes are that small.
void drawBolt(Canvas& c, const BoltLook& look) {
    const int w = c.width(), h = c.height();
    const double half = w / 2.0;
    c.mapPixels([&](int x, int y, const Color&) -> Color {
        const double v = (y + 0.5) / h;
        double width = 1;
        if (v < look.tip) width = 0.35 + 0.65 * (v / look.tip);
        if (v > 1 - look.tail) width = std::max(0.2, 1 - 0.8 * (v - (1 - look.tail)) / look.tail);
        const double dx = std::fabs(x + 0.5 - half) / half;  // 0 on the axis
        if (dx > width * 1.0001 && dx > 0.34) return transparent;
        const double across = std::clamp(dx / std::max(0.34, width), 0.0, 1.0);
        Color col = across < 0.4 ? mix(look.core, look.mid, across / 0.4)
                                 : mix(look.mid, look.edge, (across - 0.4) / 0.6);
        // The trail cools toward the back.
        const double cool = std::clamp((v - 0.45) / 0.55, 0.0, 1.0);
        col = mix(col, look.edge, cool * 0.55);
        return col;
    });
}

void heroShots(const std::string& root) {
    // Weapon A: rose needles (sides) around a heavier centre bolt. Powered
    // shots burn white along the axis with a shorter, hotter trail, and keep
    // the rose at their edges so they stay apart from the green lances.
    const Color a = hex(palette::weaponA), b = hex(palette::weaponB);
    const BoltLook aNormal{mix(a, hex(0xffffff), 0.75), a, scaled(a, 0.92), 0.18, 0.45};
    const BoltLook aPowered{hex(0xffffff), mix(a, hex(0xffffff), 0.2), scaled(a, 0.92), 0.12, 0.18};
    // Weapon B: green lances, the lightest of the three, so they read over
    // the darkest scenery and stay apart from the amber for every eye.
    const BoltLook bNormal{mix(b, hex(0xffffff), 0.7), b, scaled(b, 0.92), 0.16, 0.45};
    const BoltLook bPowered{hex(0xffffff), mix(b, hex(0xffffff), 0.7), b, 0.12, 0.18};
    struct Bolt {
        const char* name;
        int w, h;
        const BoltLook* look;
    };
    const Bolt bolts[] = {{"Heros_Tir1", 3, 17, &aNormal},  {"Heros_Tir1R", 3, 17, &aPowered},
                          {"Heros_Tir2", 5, 28, &aNormal},  {"Heros_Tir2R", 5, 28, &aPowered},
                          {"Heros_Tir3", 3, 29, &bNormal},  {"Heros_Tir3R", 3, 29, &bPowered}};
    for (const Bolt& b : bolts) {
        Canvas c(b.w, b.h);
        drawBolt(c, *b.look);
        writeKeyedPng(c, root, std::string("Images/Heros/") + b.name + ".png", magentaKey);
    }
    // Weapon C: amber bow waves, wide and low, so that no eye takes them for
    // the enemies' round bullets whatever their colour; the powered one
    // thicker and white along its front.
    const Color amber = hex(palette::weaponC);
    struct Wave {
        const char* name;
        double thickness;
        Color front, body;
    };
    const Wave waves[] = {{"Heros_Tir6", 2.6, mix(amber, hex(0xffffff), 0.55), amber},
                          {"Heros_Tir6R", 3.4, hex(0xffffff), mix(amber, hex(0xffffff), 0.25)}};
    for (const Wave& w : waves) {
        Canvas c(12, 12);
        cairo_t* cr = c.cr();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Centred in the shot's square, which stays what it hits with.
        const double top = 6 - (w.thickness + 12.0 / 4) / 2 + w.thickness / 2;
        bowWavePath(cr, 6, top, 12 - w.thickness);
        cairo_set_line_width(cr, w.thickness);
        setColor(cr, scaled(amber, 0.8));
        cairo_stroke(cr);
        bowWavePath(cr, 6, top, 12 - w.thickness);
        cairo_set_line_width(cr, w.thickness * 0.6);
        setColor(cr, w.body);
        cairo_stroke(cr);
        // The hot front, a little ahead of the middle of the stroke.
        bowWavePath(cr, 6, top - w.thickness * 0.15, 12 - w.thickness * 1.6);
        cairo_set_line_width(cr, w.thickness * 0.3);
        setColor(cr, w.front);
        cairo_stroke(cr);
        writeKeyedPng(c, root, std::string("Images/Heros/") + w.name + ".png", magentaKey);
    }
}

// The small bullets are too small for the orb's soft shading: drawn pixel
// by pixel, a white-hot centre warms into a saturated body that fills most
// of the 8 x 8, inside a one-pixel darker rim of the same hue. The bright
// body reads over dark scenery, the rim over white.
struct SparkLook {
    Color hot, body, rim;
};

// `pulse` 1 is the second image of the two-image flicker: the same disc
// with a wider hot centre and a livelier rim.
void drawSpark(Canvas& c, const SparkLook& look, int pulse) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double radius = c.width() / 2.0 - 0.1;
    const double hotRadius = pulse ? 1.7 : 1.0;
    const Color rim = pulse ? mix(look.rim, look.body, 0.2) : look.rim;
    auto distance = [&](int x, int y) { return std::hypot(x + 0.5 - cx, y + 0.5 - cy); };
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < c.width() && y < c.height() && distance(x, y) < radius;
    };
    c.mapPixels([&](int x, int y, const Color&) -> Color {
        if (!inside(x, y)) return transparent;
        if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) return rim;
        // 0 at the hot centre, 1 at the outermost body pixels.
        const double t = std::clamp((distance(x, y) - hotRadius) / (radius - 1.2 - hotRadius), 0.0, 1.0);
        return mix(look.hot, look.body, t);
    });
}

struct BulletColour {
    const char* name;
    OrbLook orb;      // the 16 x 16 bullets
    SparkLook spark;  // the 8 x 8 ones
    bool fired8;      // whether enemies fire an 8 x 8 bullet of this colour
};

// Bright cores with a darker (never black) rim of the same hue: the bullets
// must read over every scenery, and each colour must be told apart at a
// glance, with any colour vision. Their bodies differ in lightness as well
// as hue: a deep blue, a crimson, a light violet, a bright green.
BulletColour bulletColour(const char* name, uint32_t body, bool fired8) {
    const Color c = hex(body);
    return {name,
            {mix(c, hex(0xffffff), 0.9), c, scaled(c, 0.65)},
            {mix(c, hex(0xffffff), 0.9), c, scaled(c, 0.7)},
            fired8};
}

const BulletColour bulletColours[] = {
    bulletColour("Rouge", palette::bulletRed, true),
    bulletColour("Bleu", palette::bulletBlue, true),
    bulletColour("Vert", palette::bulletGreen, true),
    bulletColour("Violet", palette::bulletViolet, false),
};

void enemyBullets(const std::string& root) {
    for (const BulletColour& colour : bulletColours) {
        for (int pulse = 0; pulse < 2; ++pulse) {
            const std::string suffix = std::string(pulse ? "a_" : "_") + colour.name + "_Ennemi.bmp";
            Canvas big(16, 16);
            drawOrb(big, colour.orb, 6.2, pulse);
            writeKeyedBmp(big, root, "Images/Tirs/Tir1" + suffix);
            if (!colour.fired8) continue;
            Canvas small(8, 8);
            drawSpark(small, colour.spark, pulse);
            writeKeyedBmp(small, root, "Images/Tirs/Tir0" + suffix);
        }
    }
}

// A shot glancing off an enemy it cannot harm: a grey-white star burst,
// five images from a hot white flash to a few fading specks.
void deflectionSpark(const std::string& root) {
    // The game reads the image size from the strip: square images side by side.
    const int size = 25, images = 5;
    const SparkBurst bursts[images] = {
        {0.0, 8.0, 3.2, 0, 4.5, 0.0},      {0.0, 11.5, 3.0, pi / 16, 3.5, 0.1},
        {2.5, 11.5, 2.6, pi / 8, 0, 0.35}, {5.5, 11.5, 2.2, 3 * pi / 16, 0, 0.6},
        {8.5, 11.0, 2.0, pi / 4, 0, 0.85},
    };
    Canvas c(size * images, size);
    for (int i = 0; i < images; ++i) drawSparkBurst(c.cr(), i * size + size / 2.0, size / 2.0, bursts[i]);
    writeKeyedPng(c, root, "Images/Tirs/Deflect.png", magentaKey);
}

}  // namespace

void generateShotArt(const std::string& root) {
    heroShots(root);
    deflectionSpark(root);
    enemyBullets(root);
}
