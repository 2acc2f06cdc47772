// Stage scenery, the intro cards naming each stage, the game-over pictures
// and the ending.
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Generator.h"
#include "Palette.h"
#include "Scenery.h"
#include "SpriteKit.h"

using namespace art;
using sprites::pi;

namespace {

// ---- Intro cards -----------------------------------------------------

struct CardLook {
    // Printed after "STAGE " in the small heading above the stage name.
    int stage;
    const char* name;
    Color accent;  // the stage's colour: name glow, rules
    // Base seed: the stars use it as is, and the far skyline, near skyline and fires use it plus
    // 1, 2 and 5, so each layer gets its own random sequence while one number fixes the whole
    // card.
    uint32_t seed;
    // How many fire-and-smoke groups are scattered over the skyline; 0 draws none.
    int fires;  // burning spots on the skyline
};

// Behind the lettering: the stage's sky over a skyline, as if seen from
// the cockpit on the way in.
void cardBackdrop(Canvas& c, const CardLook& look) {
    drawSky(c, 330);
    drawStars(c, look.seed, 120, 0, 0, 640, 300, 0.3, 0.8);
    c.radialGlow(320, 330, 320, withAlpha(look.accent, 0.25));
    SkylineStyle far;
    far.body = hex(0x120a2a);
    far.edge = hex(0x3a1e5a);
    far.windowChance = 0.05;
    far.minHeight = 30;
    far.maxHeight = 90;
    far.beaconBlink = 0.4;
    // Drawn before the fires and the near skyline, so both paint over it; the near row, drawn
    // later, can hide the foot of a fire.
    drawSkyline(c, look.seed + 1, 0, 640, 340, far);
    // Fires among the towers, their smoke leaning with the wind.
    Rng rng(look.seed + 5);
    for (int i = 0; i < look.fires; ++i) {
        // Each fire gets a random spot between x 30 and 610 and y 300 and 345, inside the 640-wide
        // card.
        const double x = rng.range(30, 610), y = rng.range(300, 345);
        c.soft(
            [&](cairo_t* g) {
                // Eight puffs climb from the fire: puff k sits 9k to the right and 12 + 16k up,
                // with radius 8 + 3k and alpha 0.5(1 − k/9). The first is 0.5 opaque and the
                // eighth about 0.11, so the column thins out but never vanishes.
                for (int k = 0; k < 8; ++k) {
                    cairo_arc(g, x + k * 9, y - 12 - k * 16, 8 + k * 3, 0, 2 * pi);
                    setColor(g, Color{0.05, 0.03, 0.08, 0.5 * (1 - k / 9.0)});
                    cairo_fill(g);
                }
            },
            6);
        // The glow goes on after the smoke, so it lights the foot of the column instead of being
        // hidden under it.
        c.radialGlow(x, y, 40, Color{1, 0.4, 0.12, 0.55});
    }
    SkylineStyle near;
    near.body = hex(0x07061a);
    near.edge = hex(0x2a1640);
    near.windowChance = 0.03;
    near.minHeight = 20;
    near.maxHeight = 60;
    near.beaconBlink = 0;
    drawSkyline(c, look.seed + 2, 0, 640, 380, near);
    // Covers y 378 to 480, the bottom of the 480-high card. It starts two pixels above the near
    // skyline's 380 base so no gap shows.
    c.verticalGradient(0, 378, 640, 102, {{0, hex(0x0a0620)}, {1, hex(0x03020c)}});
    // Applied last, so it darkens the sky, the fires and both skylines alike.
    c.vignette(0.6);
}

// Paints the card in painter's order: the backdrop, a darkened band, two rules, then three lines
// of text over them.
void drawCard(Canvas& c, const CardLook& look) {
    cardBackdrop(c, look);
    cairo_t* cr = c.cr();
    // A dark band across the middle for the lettering.
    cairo_rectangle(cr, 0, 150, 640, 170);
    // The band fades in sideways: clear at x 0 and 640, and 0.7 opaque from 20% to 80% of the
    // width, that is from x 128 to 512.
    setLinear(cr, 0, 0, 640, 0,
              {{0, Color{0.01, 0.01, 0.06, 0}}, {0.2, Color{0.01, 0.01, 0.06, 0.7}},
               {0.8, Color{0.01, 0.01, 0.06, 0.7}}, {1, Color{0.01, 0.01, 0.06, 0}}});
    cairo_fill(cr);
    // One-pixel rules on the band's top and bottom edges (150 and 319; the band ends at 320). Each
    // is clear at x 40 and 600 and brightest in the stage accent at the centre.
    for (double y : {150.0, 319.0}) {
        cairo_rectangle(cr, 40, y, 560, 1);
        setLinear(cr, 40, 0, 600, 0,
                  {{0, withAlpha(look.accent, 0)}, {0.5, withAlpha(look.accent, 0.9)},
                   {1, withAlpha(look.accent, 0)}});
        cairo_fill(cr);
    }

    TextStyle stageStyle;
    stageStyle.size = 26;
    stageStyle.tracking = 12;
    NeonStyle stageNeon;
    stageNeon.fill = {{0, hex(palette::ice)}, {1, hex(palette::cyan)}};
    stageNeon.glow = hex(palette::cyan, 0.8);
    stageNeon.glowRadius = 6;
    c.neonText("STAGE " + std::to_string(look.stage), stageStyle, 320, 196, Align::Center,
               stageNeon);

    TextStyle nameStyle;
    nameStyle.size = 64;
    nameStyle.italic = true;
    nameStyle.stretch = 0.95;
    nameStyle.tracking = 3;
    // The name is drawn with the style fitWidth returns for 560 px, the same width as the rules
    // from x 40 to 600.
    nameStyle = c.fitWidth(look.name, nameStyle, 560);
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {0.4, hex(palette::ice)}, {0.5, hex(0x3a2a8a)},
              {0.56, hex(0x5a2a8a)}, {1, mix(hex(palette::rose), look.accent, 0.4)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 2.2;
    n.glow = withAlpha(look.accent, 0.9);
    n.glowRadius = 10;
    n.shadow = Color{0, 0, 0.02, 0.8};
    n.shadowY = 4;
    n.shadowBlur = 3;
    n.sheenAt = 0.35;
    n.gloss = Color{1, 1, 1, 0.2};
    c.neonText(look.name, nameStyle, 320, 270, Align::Center, n);

    TextStyle ready;
    ready.size = 18;
    ready.tracking = 10;
    NeonStyle warm;
    warm.fill = {{0, hex(palette::gold)}, {1, hex(palette::amber)}};
    warm.glow = hex(palette::amber, 0.8);
    warm.glowRadius = 6;
    c.neonText("GET READY", ready, 320, 372, Align::Center, warm);
    // Frames "GET READY": x 200 to 440 and y 348 to 382, around the centred text whose baseline is
    // at 372.
    drawBrackets(cr, 200, 348, 240, 34, 10, 2, hex(palette::amber, 0.8));
}

// ---- Game over -------------------------------------------------------

// Six pictures shown one per frame in a loop, so they may differ only by a
// breath: a faint pulse of the glow and a slow drift of the stars.
void drawGameOver(Canvas& c, int k) {
    // One full sine period over the six frames: k 0 gives 0, k 1 about 0.87, k 3 back to 0 and k 4
    // about −0.87, so frame 5 runs into frame 0 with no jump.
    const double phase = std::sin(2 * pi * k / 6.0);
    c.verticalGradient(0, 0, 640, 480,
                       {{0, hex(0x06030e)}, {0.5, hex(0x1a0620)}, {0.8, hex(0x2a0a22)}, {1, hex(0x08030c)}});
    drawStars(c, 66, 90, 0, 0, 640, 480, 0.02 * k, 0.55);
    // The glow's alpha moves only between about 0.271 and 0.289.
    c.radialGlow(320, 230, 330, Color{0.7, 0.06, 0.2, 0.28 + 0.01 * phase});
    // The emblem, dark and broken behind the lettering.
    drawEmblem(c, 320, 220, 120, 0.4, 0.05, hex(0x4a1030), hex(0x2a0a30));

    TextStyle t;
    t.size = 84;
    t.italic = true;
    t.stretch = 0.92;
    t.tracking = 3;
    t = c.fitWidth("GAME OVER", t, 560);
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {0.42, hex(palette::rose)}, {0.5, hex(0x4a0a2a)},
              {0.56, hex(0x8a1a3a)}, {1, hex(palette::red)}};
    n.outline = hex(0x1a0412);
    n.outlineWidth = 2.5;
    n.glow = hex(palette::red, 0.9);
    n.glowRadius = 12;
    // Uses the same phase as the background glow, so the two pulse together within 1 ± 0.04.
    n.glowStrength = 1.0 + 0.04 * phase;
    n.shadow = Color{0, 0, 0, 0.8};
    n.shadowY = 5;
    n.shadowBlur = 4;
    n.gloss = Color{1, 1, 1, 0.18};
    c.neonText("GAME OVER", t, 320, 262, Align::Center, n);

    TextStyle small;
    small.size = 16;
    small.tracking = 8;
    NeonStyle soft;
    soft.fill = {{0, hex(palette::ice)}, {1, hex(0x9fc8ff)}};
    soft.glow = hex(palette::cyan, 0.5);
    soft.glowRadius = 5;
    soft.glowStrength = 0.8 + 0.03 * phase;
    c.neonText("PRESS ENTER", small, 320, 380, Align::Center, soft);
    c.vignette(0.5);
}

// ---- Stage 1 ---------------------------------------------------------

void stageOne(const std::string& root) {
    // Two 640×3200 scroll images, variants 0 and 1 of the same scenery, saved as Scroll1.png and
    // Scroll2.png.
    for (int v = 0; v < 2; ++v) {
        Canvas c(640, 3200);
        scenery::drawDeadTown(c, v);
        writePng(c, root, "Images/Scroll/Scroll1/Scroll" + std::to_string(v + 1) + ".png");
    }
    Canvas card(640, 480);
    // Fields in CardLook order: stage 1, its name, its accent, seed 101 and five fires.
    drawCard(card, {1, "DEAD TOWN", hex(palette::amber), 101, 5});
    writePng(card, root, "Images/Fond/Fond1.png");
}

void gameOver(const std::string& root) {
    for (int k = 0; k < 6; ++k) {
        Canvas c(640, 480);
        drawGameOver(c, k);
        // Frame 0 is saved as GameOver.png with no digit; frames 1 to 5 become GameOver1.png to
        // GameOver5.png.
        const std::string suffix = k == 0 ? "" : std::to_string(k);
        writePng(c, root, "Images/Fond/GameOver" + suffix + ".png");
    }
}

}  // namespace

void generateStageArt(const std::string& root) {
    stageOne(root);
    gameOver(root);
}
