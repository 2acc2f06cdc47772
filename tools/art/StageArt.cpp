// The intro cards naming each stage, the game-over pictures and the ending.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/MenuLayout.h"
#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"
#include "kit/SpriteKit.h"

using namespace art;
using sprites::pi;

namespace {

// ---- Intro cards -----------------------------------------------------

enum class Backdrop { City, Sea, Cave, Space, Hive, Factory };

struct CardLook {
    int stage;
    const char* name;
    Color accent;  // the stage's colour: name glow, rules
    uint32_t seed;
    int fires;  // burning spots on the skyline
    Backdrop backdrop = Backdrop::City;
};

// Behind the lettering: the stage's sky over a skyline, as if seen from
// the cockpit on the way in.
void otherBackdrop(Canvas& c, const CardLook& look) {
    // A single random stream feeds every backdrop below, consumed in draw order, so adding,
    // removing or reordering a draw changes every later shape on that card.
    cairo_t* cr = c.cr();
    Rng rng(look.seed);
    // City and Factory fall to the default case and draw nothing but the vignette, because
    // cardBackdrop never sends those two here.
    switch (look.backdrop) {
        case Backdrop::Sea:
            drawSky(c, 300);
            drawStars(c, look.seed, 100, 0, 0, 640, 280, 0.2, 0.7);
            c.verticalGradient(0, 300, 640, 180, {{0, hex(0x3a1a4a)}, {0.3, hex(0x140c30)}, {1, hex(0x05041a)}});
            for (int i = 0; i < 70; ++i) {
                // Raising the uniform value to the power 1.6 crowds the streaks toward the
                // horizon. For example, 0.5 becomes about 0.33, giving y = 302 + 58 = 360.
                const double y = 302 + std::pow(rng.uniform(), 1.6) * 176;
                // Width grows with depth: the factor is about 0.41 at y 302 and about 1.39 at y
                // 478, so nearer streaks are longer. All 70 rectangles build one path, which is
                // filled once below.
                cairo_rectangle(cr, rng.range(0, 640), y, rng.range(6, 30) * (0.4 + (y - 300) / 180), 1);
            }
            setColor(cr, withAlpha(look.accent, 0.35));
            cairo_fill(cr);
            // Four dark shapes with their bases on y 302, just under the 300-pixel sky, sit on the
            // waterline.
            for (int i = 0; i < 4; ++i) {
                const double x = rng.range(40, 600), w = rng.range(40, 90);
                cairo_move_to(cr, x - w, 302);
                cairo_line_to(cr, x - w * 0.3, 302 - rng.range(20, 50));
                cairo_line_to(cr, x + w * 0.1, 302 - rng.range(10, 30));
                cairo_line_to(cr, x + w, 302);
                cairo_close_path(cr);
                setColor(cr, hex(0x0c0618));
                cairo_fill(cr);
            }
            break;
        case Backdrop::Cave:
            c.verticalGradient(0, 0, 640, 480, {{0, hex(0x06040c)}, {0.5, hex(0x1a1228)}, {1, hex(0x06040c)}});
            c.radialGlow(320, 250, 300, withAlpha(look.accent, 0.25));
            // Even i hangs a spike from the top and odd i raises one from the bottom. x may run 20
            // pixels past either edge, so some spikes are cut off by the frame.
            for (int i = 0; i < 26; ++i) {
                const double x = rng.range(-20, 660), w = rng.range(14, 40);
                const bool top = i % 2 == 0;
                const double len = rng.range(40, 140);
                cairo_move_to(cr, x - w / 2, top ? 0 : 480);
                cairo_line_to(cr, x, top ? len : 480 - len);
                cairo_line_to(cr, x + w / 2, top ? 0 : 480);
                cairo_close_path(cr);
                setColor(cr, hex(0x0a0612));
                cairo_fill(cr);
            }
            for (int i = 0; i < 8; ++i)
                c.radialGlow(rng.range(20, 620), rng.range(60, 420), 30, Color{0.3, 0.9, 1, 0.35});
            break;
        case Backdrop::Space:
        // Space and Hive share the gradient, the 220 stars and the accent glow; only the branch
        // below tells them apart.
        case Backdrop::Hive:
            c.verticalGradient(0, 0, 640, 480, {{0, hex(0x02020c)}, {1, hex(0x0c0622)}});
            drawStars(c, look.seed, 220, 0, 0, 640, 480, 0.3, 0.9);
            c.radialGlow(420, 200, 260, withAlpha(look.accent, 0.3));
            if (look.backdrop == Backdrop::Space) {
                // The planet is centred low and right with radius 130, so it runs past both the
                // right edge (650) and the bottom edge (510).
                cairo_arc(cr, 520, 380, 130, 0, 2 * pi);
                setRadial(cr, 470, 330, 10, 150, {{0, hex(0x6a4a9a)}, {0.6, hex(0x24163e)}, {1, hex(0x0a0618)}});
                cairo_fill(cr);
            } else {
                // Forty translucent cells, each with a greenish glow at half its radius, fill the
                // whole frame.
                for (int i = 0; i < 40; ++i) {
                    const double x = rng.range(0, 640), y = rng.range(0, 480), r = rng.range(10, 40);
                    cairo_arc(cr, x, y, r, 0, 2 * pi);
                    setColor(cr, Color{0.35, 0.1, 0.35, 0.18});
                    cairo_fill(cr);
                    c.radialGlow(x, y, r * 0.5, Color{0.6, 1, 0.4, 0.12});
                }
            }
            break;
        default:
            break;
    }
    c.vignette(0.6);
}

// City and Factory share this path; every other backdrop is delegated. Layers go sky, stars, glow,
// far towers, fires, near towers, ground, vignette, and each later layer covers the earlier ones,
// so the near row hides the foot of the fires.
void cardBackdrop(Canvas& c, const CardLook& look) {
    if (look.backdrop != Backdrop::City && look.backdrop != Backdrop::Factory) {
        otherBackdrop(c, look);
        return;
    }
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
    // Factory overrides the defaults set just above it, so these assignments must come after them.
    if (look.backdrop == Backdrop::Factory) {
        far.minHeight = 60;
        far.maxHeight = 120;
        far.window = hex(palette::amber);
        far.windowChance = 0.12;
    }
    drawSkyline(c, look.seed + 1, 0, 640, 340, far);
    // Fires among the towers, their smoke leaning with the wind.
    Rng rng(look.seed + 5);
    // fires comes from the card's look and is 0 for most stages, which skips this loop entirely.
    for (int i = 0; i < look.fires; ++i) {
        // Fires sit between y 300 and 345, straddling the far skyline's base at 340.
        const double x = rng.range(30, 610), y = rng.range(300, 345);
        c.soft(
            [&](cairo_t* g) {
                for (int k = 0; k < 8; ++k) {
                    // Each of the eight puffs rises 16, drifts 9 right and grows by 3. Alpha falls
                    // from 0.5 at k 0 to about 0.056 at k 8 and never reaches zero.
                    cairo_arc(g, x + k * 9, y - 12 - k * 16, 8 + k * 3, 0, 2 * pi);
                    setColor(g, Color{0.05, 0.03, 0.08, 0.5 * (1 - k / 9.0)});
                    cairo_fill(g);
                }
            },
            6);
        // The fire's glow is drawn after its smoke so that it shows over it.
        c.radialGlow(x, y, 40, Color{1, 0.4, 0.12, 0.55});
    }
    SkylineStyle near;
    near.body = hex(0x07061a);
    near.edge = hex(0x2a1640);
    near.windowChance = 0.03;
    near.minHeight = 20;
    near.maxHeight = 60;
    near.beaconBlink = 0;
    // The near row stands lower (380) and darker than the far row (340) to give depth.
    drawSkyline(c, look.seed + 2, 0, 640, 380, near);
    // The ground band starts at 378, two rows above the near skyline's base, so it covers the
    // bottom of the towers.
    c.verticalGradient(0, 378, 640, 102, {{0, hex(0x0a0620)}, {1, hex(0x03020c)}});
    c.vignette(0.6);
}

// Backdrop first, then the band, rules and three lines of lettering. Each step paints over the one
// before, so the order must stay.
void drawCard(Canvas& c, const CardLook& look) {
    cardBackdrop(c, look);
    cairo_t* cr = c.cr();
    // A dark band across the middle for the lettering.
    cairo_rectangle(cr, 0, 150, 640, 170);
    // The band's alpha is 0 at both edges and 0.7 from 20% to 80% of the width (x 128 to 512), so
    // it fades out sideways.
    setLinear(cr, 0, 0, 640, 0,
              {{0, Color{0.01, 0.01, 0.06, 0}}, {0.2, Color{0.01, 0.01, 0.06, 0.7}},
               {0.8, Color{0.01, 0.01, 0.06, 0.7}}, {1, Color{0.01, 0.01, 0.06, 0}}});
    cairo_fill(cr);
    // The two rules sit on the band's top row (150) and its bottom row (150 + 170 − 1 = 319), each
    // fading out at both ends.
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
    // The style is replaced by what fitWidth returns for 560, the rules' own width, so a long name
    // such as "DEVIL'S SEA" is fitted to that width.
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
    // The bracket box runs from x 200 to 440, centred on 320, and from y 348 to 382, around the
    // GET READY baseline at 372.
    drawBrackets(cr, 200, 348, 240, 34, 10, 2, hex(palette::amber, 0.8));
}

// ---- Game over -------------------------------------------------------

// Six pictures shown one per frame in a loop, so they may differ only by a
// breath: a faint pulse of the glow and a slow drift of the stars.
void drawGameOver(Canvas& c, int k) {
    // phase is 0 at k 0, about 0.87 at k 1 and 0 again at k 3; k 6 would equal k 0, so the
    // six-frame loop closes without a jump.
    const double phase = std::sin(2 * pi * k / 6.0);
    c.verticalGradient(0, 0, 640, 480,
                       {{0, hex(0x06030e)}, {0.5, hex(0x1a0620)}, {0.8, hex(0x2a0a22)}, {1, hex(0x08030c)}});
    // The star seed is fixed at 66, so every frame has the same stars; only the fifth argument
    // changes, by 0.02 per frame.
    drawStars(c, 66, 90, 0, 0, 640, 480, 0.02 * k, 0.55);
    // Glow alpha moves only between 0.27 and 0.29 across the loop.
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
    // Glow strength swings only 4% either way, keeping neighbouring frames almost identical.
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
    // Low enough to leave room for the run's score and NEW BEST, drawn over this by the game.
    c.neonText("PRESS ENTER", small, 320, 446, Align::Center, soft);
    c.vignette(0.5);
}

// The plate the game-over screen shows the run's score on: the label on the
// left, the in-game digits drawn by the game into its right-hand well.
// Keyed, so the game-over pictures' breath shows round it.
void drawGameOverScore(Canvas& c) {
    // The size comes from the canvas, which gameOver builds from menuLayout, so the plate follows
    // the game's layout numbers.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The rectangle is inset by 1 so the 1.5-wide stroke is not cut off at the canvas edge.
    roundedRect(cr, 1, 1, w - 2, h - 2, 8);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0x2a0c2e)}, {1, hex(0x14061c)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(palette::rose, 0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The well the five digits sit in.
    roundedRect(cr, menuLayout::scoreWellLeft, menuLayout::scoreWellTop, menuLayout::scoreWellWidth,
                h - 2 * menuLayout::scoreWellTop, 4);
    setColor(cr, hex(0x0c0410));
    cairo_fill_preserve(cr);
    setColor(cr, hex(palette::amber, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 20;
    t.tracking = 6;
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {1, hex(palette::rose)}};
    n.outline = hex(0x1a0412);
    n.outlineWidth = 1.2;
    const TextBox box = c.measure("SCORE", t);
    // The baseline puts the measured ink box's middle on h / 2. With box.top −14 and box.bottom 0,
    // the middle is −7, so the baseline lands 7 below h / 2.
    c.neonText("SCORE", t, 18, h / 2 - (box.top + box.bottom) / 2, Align::Left, n);
}

// Said under the score when the run beat a best score.
void drawNewBest(Canvas& c) {
    TextStyle t;
    t.size = 30;
    t.italic = true;
    t.tracking = 6;
    // The text is fitted to the width minus 16, leaving 8 per side, which exceeds the 4 pixels the
    // 8-wide halo stroke reaches past the outline.
    t = c.fitWidth("NEW BEST", t, c.width() - 16);
    const TextBox box = c.measure("NEW BEST", t);
    // The same vertical centring as the score label: the ink box's middle is placed on the
    // canvas's middle.
    const double baseline = c.height() / 2.0 - (box.top + box.bottom) / 2;
    const double cx = c.width() / 2.0;
    // Keyed: a solid dark halo stands in for the glow, every edge hard.
    textPath(c.cr(), "NEW BEST", t, cx, baseline, Align::Center);
    setColor(c.cr(), hex(0x3a1206));
    cairo_set_line_width(c.cr(), 8);
    cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c.cr());
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {0.45, hex(palette::gold)}, {1, hex(palette::amber)}};
    n.outline = hex(palette::red);
    n.outlineWidth = 1.5;
    c.neonText("NEW BEST", t, cx, baseline, Align::Center, n);
}

// ---- Intro cards of every stage ---------------------------------------

void cards(const std::string& root) {
    // Entries giving five values keep the City default for backdrop; stage 4 names City explicitly
    // to the same effect.
    const CardLook looks[] = {
        {1, "DEAD TOWN", hex(palette::amber), 101, 5},
        {2, "DEVIL'S SEA", hex(palette::red), 102, 0, Backdrop::Sea},
        {3, "DEEP CAVERN", hex(palette::cyan), 103, 0, Backdrop::Cave},
        {4, "NEON CITY", hex(palette::magenta), 104, 0, Backdrop::City},
        {5, "DEEP SPACE", hex(0x8a5aff), 105, 0, Backdrop::Space},
        {6, "THE HIVE", hex(0x9aff5a), 106, 0, Backdrop::Hive},
        {7, "IRON WORKS", hex(palette::amber), 107, 3, Backdrop::Factory},
        {8, "ETERNITY", hex(palette::gold), 108, 0, Backdrop::Space},
        {9, "THE MASK", hex(palette::rose), 109, 0, Backdrop::Hive},
    };
    // Each card gets a fresh canvas and is named by its stage number; stage 3, for example, is
    // written to Images/Fond/Fond3.png.
    for (const CardLook& look : looks) {
        Canvas card(640, 480);
        drawCard(card, look);
        writePng(card, root, "Images/Fond/Fond" + std::to_string(look.stage) + ".png");
    }
}

// ---- Credits ---------------------------------------------------------

// The credits and the finale's right side share one night colour: the
// finale darkens into it before x 260, so the rising strip has no edge to
// show and its lines seem to float over the scene.
const uint32_t creditsNight = 0x080a26;

// A tall strip that rises over the finale. Drawn at x 260, so only its
// left 380 columns are seen. Its last 480 rows fill the screen at the end
// of each pass, never higher: they hold the closing emblem.
void credits(const std::string& root) {
    // The canvas is 400 by 3480. The closing emblem is centred at 3480 − 240 = 3240, the middle of
    // the last 480 rows (3000 to 3480).
    Canvas c(400, 3480);
    c.clear(hex(creditsNight));
    // Faint stars drifting up with the text.
    drawStars(c, 750, 150, 8, 0, 370, 3480, 0, 0.35);
    // 190 is the middle of the 380 columns that are seen.
    const double mid = 190;
    // Text starts at 560, below the top emblem at 300 and the logo at 440.
    double y = 560;
    auto heading = [&](const std::string& s) {
        TextStyle t;
        t.size = 15;
        t.tracking = 4;
        NeonStyle n;
        n.fill = {{0, hex(palette::gold)}, {1, hex(palette::amber)}};
        n.glow = hex(palette::amber, 0.6);
        n.glowRadius = 4;
        c.neonText(s, t, mid, y, Align::Center, n);
        y += 34;
    };
    auto line = [&](const std::string& s) {
        TextStyle t;
        t.size = 17;
        t.tracking = 1.2;
        // Each line is fitted to 340 wide, centred on 190, so it spans x 20 to 360 inside the seen
        // columns.
        t = c.fitWidth(s, t, 340);
        c.text(s, t, mid, y, Align::Center, hex(palette::ice));
        y += 28;
    };
    auto rule = [&]() {
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, mid - 60, y + 40, 120, 1);
        setLinear(cr, mid - 60, 0, mid + 60, 0,
                  {{0, hex(palette::cyan, 0)}, {0.5, hex(palette::cyan, 0.7)}, {1, hex(palette::cyan, 0)}});
        cairo_fill(cr);
        y += 130;
    };
    drawEmblem(c, mid, 300, 60, 0.2, 0.8, hex(palette::cyan), hex(palette::magenta));
    TextStyle logo;
    logo.size = 46;
    logo.italic = true;
    logo.tracking = 1;
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {0.48, hex(palette::ice)}, {0.52, hex(0x3a2a8a)}, {1, hex(palette::rose)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 1.6;
    n.glow = hex(palette::magenta, 0.8);
    n.glowRadius = 7;
    c.neonText("NINEFOLD", logo, mid, 440, Align::Center, n);
    struct Section {
        const char* heading;
        std::vector<const char*> lines;
    };
    const Section sections[] = {
        {"THE GAME", {"A VERTICAL SHOOTER", "NINE STAGES, NINE BOSSES", "THREE WEAPONS, THREE COLOURS"}},
        {"DESIGN AND CODE", {"WRITTEN FROM SCRATCH", "IN C++ FOR DESKTOP LINUX"}},
        {"PICTURES", {"EVERY SPRITE, SKY AND SCREEN", "DRAWN BY OUR OWN GENERATOR", "WITH CAIRO"}},
        {"MUSIC AND SOUND", {"EVERY NOTE AND EVERY BLAST", "PLAYED BY OUR OWN SYNTHESISER"}},
        {"LETTERING", {"DEJAVU FONTS"}},
        {"BUILT WITH", {"SDL 1.2 / SDL12-COMPAT", "SDL_IMAGE", "SDL_MIXER", "CAIRO", "LIBVORBIS", "LIBPNG"}},
        {"TESTED WITH", {"GOOGLETEST", "A VIRTUAL CLOCK AND AN AUTOPILOT"}},
    };
    // Seven sections with 19 lines in all add 7 × 164 + 19 × 28 = 1680, so y goes from 560 to
    // 2240. The closing text then ends near 2362, leaving dark rows before the glow reaching up
    // from about 3050.
    for (const Section& section : sections) {
        heading(section.heading);
        for (const char* text : section.lines) line(text);
        rule();
    }
    // An extra gap of 60 sets the farewell apart from the last rule.
    y += 60;
    heading("THANK YOU FOR PLAYING");
    line("SEE YOU IN THE SKY");

    // The closing emblem, centred on the screen when the pass ends.
    const double close = 3480 - 240;
    // The glow, emblem and word are centred around close, so they sit mid-screen when the strip's
    // last 480 rows fill it.
    c.radialGlow(mid, close - 20, 170, hex(palette::violet, 0.55));
    drawEmblem(c, mid, close - 30, 80, 0.35, 1, hex(palette::cyan), hex(palette::magenta));
    TextStyle end;
    end.size = 30;
    end.italic = true;
    end.tracking = 3;
    // This reuses the logo's NeonStyle n with a smaller 30-point style.
    c.neonText("NINEFOLD", end, mid, close + 95, Align::Center, n);
    writePng(c, root, "Images/End/Credit.png");
}

// ---- Ending ----------------------------------------------------------

// The finale pictures keep their subject left of x 260: the credits roll
// over the rest of the screen.
void finaleSky(Canvas& c, double t, uint32_t seed) {
    // t runs 0 to 1. The clouds' height follows sin(2πt), so t 0 and t 1 give the same 360 and the
    // five frames start and end alike.
    c.verticalGradient(0, 0, 640, 480,
                       {{0, hex(0x0a1040)}, {0.45, hex(0x3a1a6a)}, {0.7, hex(0xb84a6a)},
                        {0.82, hex(palette::amber)}, {1, hex(0x3a1a30)}});
    drawStars(c, seed, 60, 0, 0, 640, 200, t, 0.6);
    c.radialGlow(130, 400, 260, Color{1, 0.7, 0.3, 0.45});
    drawClouds(c, seed + 1, -40, 680, 360 + 4 * std::sin(2 * pi * t), 50, hex(0x4a1a40), hex(0xff9a6a), 24);
    // Night falls toward the credits' side, reaching their colour at x 258.
    cairo_t* cr = c.cr();
    // The night rectangle covers x 170 to 640. Its gradient reaches full creditsNight at 258, just
    // short of the credits' x 260.
    cairo_rectangle(cr, 170, 0, 470, 480);
    setLinear(cr, 170, 0, 258, 0, {{0, hex(creditsNight, 0)}, {0.6, hex(creditsNight, 0.75)}, {1, hex(creditsNight)}});
    cairo_fill(cr);
    // Faint stars are placed only on the night side, from x 262, over the region the credits
    // cover.
    drawStars(c, seed + 2, 40, 262, 0, 378, 480, t, 0.35);
}

// For each t there are three pictures with seeds 700, 710 and 720, then five End frames, the snow
// overlay, and finally credits, which therefore is always written as part of the finale.
void finale(const std::string& root) {
    FighterLook hero;
    for (int k = 0; k < 5; ++k) {
        const double t = k / 4.0;
        {
            Canvas c(640, 480);
            finaleSky(c, t, 700);
            // The height 200 − 6·sin(πt) is 200 at t 0 and 1 and 194 at t 0.5: one rise and fall
            // over the five frames.
            drawFighter(c.cr(), 130, 200 - 6 * std::sin(pi * t), 130, -0.15 + 0.1 * t, 0.7 + 0.3 * t, hero);
            writePng(c, root, "Images/End/Finish" + std::to_string(k + 1) + ".png");
        }
        {
            Canvas c(640, 480);
            finaleSky(c, t, 710);
            drawEmblem(c, 130, 210, 90, 0.3 * t, 0.5 + 0.5 * t, hex(palette::cyan), hex(palette::magenta));
            writePng(c, root, "Images/End/FinishA" + std::to_string(k + 1) + ".png");
        }
        {
            Canvas c(640, 480);
            finaleSky(c, t, 720);
            // Three fighters fly in formation, with the leader at x 130 and wingmen at 70 and 190.
            // The left wingman's last argument falls from 1 to 0.7 while the other two rise.
            drawFighter(c.cr(), 130, 170 - 4 * t, 80, 0, 0.8 + 0.2 * t, hero);
            drawFighter(c.cr(), 70, 250 - 2 * t, 60, 0.1, 0.7 + 0.3 * (1 - t), hero);
            drawFighter(c.cr(), 190, 250 - 6 * t, 60, -0.1, 0.7 + 0.3 * t, hero);
            writePng(c, root, "Images/End/FinishB" + std::to_string(k + 1) + ".png");
        }
    }
    // The close: a quiet snowy night over the town, "THE END".
    for (int k = 0; k < 5; ++k) {
        const double t = k / 4.0;
        Canvas c(640, 480);
        c.verticalGradient(0, 0, 640, 480, {{0, hex(0x02041a)}, {0.6, hex(0x101a4a)}, {1, hex(0x1a2a5a)}});
        drawStars(c, 730, 140, 0, 0, 640, 300, t, 0.8);
        SkylineStyle town;
        town.body = hex(0x0a0c24);
        town.edge = hex(0x3a4a8a);
        town.windowChance = 0.25;
        // Beacon blink runs from 0.4 at t 0 to 1.0 at t 1.
        town.beaconBlink = 0.4 + 0.6 * t;
        drawSkyline(c, 731, 0, 640, 400, town);
        cairo_t* cr = c.cr();
        // The snowy ground is two Béziers between y 410 and 404, closed along the bottom edge and
        // filled top to bottom.
        cairo_move_to(cr, 0, 480);
        cairo_line_to(cr, 0, 410);
        cairo_curve_to(cr, 160, 380, 300, 420, 420, 400);
        cairo_curve_to(cr, 520, 386, 600, 396, 640, 404);
        cairo_line_to(cr, 640, 480);
        cairo_close_path(cr);
        setLinear(cr, 0, 380, 0, 480, {{0, hex(0xc8d8f4)}, {1, hex(0x5a6a9a)}});
        cairo_fill(cr);
        TextStyle ts;
        ts.size = 72;
        ts.italic = true;
        ts.tracking = 4;
        NeonStyle n;
        n.fill = {{0, hex(palette::white)}, {0.45, hex(palette::ice)}, {0.52, hex(0x3a2a8a)},
                  {1, hex(palette::rose)}};
        n.outline = hex(palette::ink);
        n.outlineWidth = 2;
        n.glow = hex(palette::magenta, 0.8);
        n.glowRadius = 10;
        // Glow strength rises from 0.8 to 1.2 over the five frames.
        n.glowStrength = 0.8 + 0.4 * t;
        c.neonText("THE END", ts, 320, 220, Align::Center, n);
        TextStyle small;
        small.size = 14;
        small.tracking = 6;
        c.text("THANK YOU FOR PLAYING", small, 320, 262, Align::Center, hex(0x9fc8ff));
        writePng(c, root, "Images/End/End" + std::to_string(k + 1) + ".png");
    }
    // Snow, keyed on black, wrapping as it falls.
    {
        Canvas c(640, 480);
        cairo_t* cr = c.cr();
        Rng rng(740);
        // There are 260 flakes, each drawn at y − 480, y and y + 480, so a flake cut at one edge
        // reappears at the other when the picture is tiled vertically.
        for (int i = 0; i < 260; ++i) {
            const double x = rng.range(0, 640), y = rng.range(0, 480), r = rng.range(0.6, 2.2);
            for (int k = -1; k <= 1; ++k) {
                // Starting a new sub-path keeps cairo from joining one copy's arc to the next with
                // a line.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y + k * 480, r, 0, 2 * pi);
            }
            // The draws come in the order x, y, r, then this one for colour; changing that order
            // reshuffles every flake.
            setColor(cr, mix(hex(0x9ab4e8), hex(0xffffff), rng.uniform()));
            cairo_fill(cr);
        }
        writeKeyedPng(c, root, "Images/End/Neige.png", blackKey);
    }
    credits(root);
}

void gameOver(const std::string& root) {
    // Six frames; the first has no number in its name, so the files are GameOver.png, then
    // GameOver1 to GameOver5.
    for (int k = 0; k < 6; ++k) {
        Canvas c(640, 480);
        drawGameOver(c, k);
        const std::string suffix = k == 0 ? "" : std::to_string(k);
        writePng(c, root, "Images/Fond/GameOver" + suffix + ".png");
    }
    {
        Canvas c(menuLayout::scorePlateWidth, menuLayout::scorePlateHeight);
        drawGameOverScore(c);
        writeKeyedPng(c, root, "Images/Fond/GameOverScore.png");
    }
    {
        Canvas c(menuLayout::newBestWidth, menuLayout::newBestHeight);
        drawNewBest(c);
        writeKeyedPng(c, root, "Images/Fond/GameOverBest.png");
    }
}

}  // namespace

// Cards, then game-over screens, then the finale, which also writes the credits strip.
void generateStageArt(const std::string& root) {
    cards(root);
    gameOver(root);
    finale(root);
}
