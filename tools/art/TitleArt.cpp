// Title screen pictures: the animated credit, the animated title, the
// controls picture and the blinking "press enter" prompt.
#include <cmath>
#include <string>

#include "engine/PanelLayout.h"
#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"
#include "kit/SpriteKit.h"

using namespace art;

namespace {

// The logo's chrome: bright sky above a hard horizon line, warm below.
std::vector<Stop> chromeFill() {
    // Stops 0.50 and 0.52 jump from light blue to near-black within 2% of the height, which draws
    // the hard horizon across the letters.
    return {{0.00, hex(palette::white)},
            {0.30, hex(palette::ice)},
            {0.50, hex(0x3a8fd8)},
            {0.52, hex(0x1a1450)},
            {0.60, hex(0x5a2a8a)},
            {0.85, hex(palette::rose)},
            {1.00, hex(palette::gold)}};
}

// The outline, glow, shadow and sheen sizes are taken from the style after fitWidth, so they
// shrink with it. At 130 this gives outline max(2, 4.55) = 4.55, glow radius 15.6 and shadow
// offset 3.9 by 7.8.
void drawLogo(Canvas& c, double cx, double baseline, double maxWidth, double size, double glow,
              double sheen) {
    TextStyle logo;
    logo.size = size;
    logo.italic = true;
    logo.stretch = 0.92;
    // Tracking is set from the requested size before fitting, not from the fitted size.
    logo.tracking = size * 0.02;
    logo = c.fitWidth("NINEFOLD", logo, maxWidth);
    NeonStyle n;
    n.fill = chromeFill();
    n.outline = hex(palette::ink);
    n.outlineWidth = std::max(2.0, logo.size * 0.035);
    n.glow = hex(palette::magenta, 0.9);
    n.glowRadius = logo.size * 0.12;
    n.glowStrength = glow;
    n.shadow = Color{0, 0, 0.02, 0.8};
    n.shadowX = logo.size * 0.03;
    n.shadowY = logo.size * 0.06;
    n.shadowBlur = logo.size * 0.05;
    n.sheenAt = sheen;
    n.sheenWidth = 0.08;
    n.gloss = Color{1, 1, 1, 0.25};
    c.neonText("NINEFOLD", logo, cx, baseline, Align::Center, n);
}

// ---- Credit ----------------------------------------------------------

void drawCredit(Canvas& c, double s) {
    // s is this frame's place in the loop, from 0 to 1, and drives every moving part below.
    c.verticalGradient(0, 0, 640, 480,
                       {{0, hex(palette::night)}, {0.55, hex(palette::navy)}, {1, hex(0x120a30)}});
    c.radialGlow(320, 150, 300, hex(palette::indigo, 0.9));
    drawStars(c, 11, 140, 0, 0, 640, 480, s * 0.5, 0.7);

    // Perspective floor grid fading toward the horizon.
    cairo_t* cr = c.cr();
    const double horizon = 300;
    // The clip keeps the grid lines below the horizon; restore drops the clip before anything else
    // is drawn.
    cairo_save(cr);
    cairo_rectangle(cr, 0, horizon, 640, 180);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    // Twenty-five lines fan out from 8-pixel steps at the horizon to 80-pixel steps at the bottom.
    // The outer ones end far off-canvas (320 + 12 × 80 = 1280) and are clipped.
    for (int i = -12; i <= 12; ++i) {
        cairo_move_to(cr, 320 + i * 8, horizon);
        cairo_line_to(cr, 320 + i * 80, 480);
    }
    for (int j = 1; j < 12; ++j) {
        // The power 1.8 packs rows near the horizon; j 6 gives 180 × 0.287 ≈ 52, so y ≈ 352. The s
        // term shifts the rows down by up to about 3.7 pixels to suggest motion.
        const double y = horizon + 180 * std::pow(j / 12.0, 1.8) + 4 * s * j / 12.0;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 640, y);
    }
    // All grid lines form one path stroked once, with alpha 0 at the horizon so they fade into it.
    setLinear(cr, 0, horizon, 0, 480,
              {{0, hex(palette::magenta, 0.0)}, {0.3, hex(palette::magenta, 0.25)},
               {1, hex(palette::cyan, 0.35)}});
    cairo_stroke(cr);
    cairo_restore(cr);
    c.radialGlow(320, horizon, 260, hex(palette::magenta, 0.18 + 0.1 * s));

    drawEmblem(c, 320, 118, 58, 0.2 * s, 0.35 + 0.65 * s, hex(palette::cyan),
               hex(palette::magenta));

    TextStyle small;
    small.size = 16;
    small.tracking = 7;
    NeonStyle quiet;
    quiet.fill = {{0, hex(palette::ice)}, {1, hex(palette::cyan)}};
    quiet.glow = hex(palette::cyan, 0.6);
    quiet.glowRadius = 5;
    c.neonText("THE", small, 320, 214, Align::Center, quiet);

    TextStyle team;
    team.size = 46;
    team.stretch = 0.95;
    team.tracking = 3;
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {0.55, hex(palette::ice)}, {1, hex(0x7fd8ff)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 2.5;
    n.glow = hex(palette::cyan, 0.9);
    n.glowRadius = 9;
    n.glowStrength = 0.8 + 0.5 * s;
    n.shadow = Color{0, 0, 0, 0.7};
    n.shadowY = 4;
    n.shadowBlur = 3;
    n.sheenAt = -0.15 + 1.3 * s;
    n.sheenWidth = 0.1;
    c.neonText("NINEFOLD TEAM", team, 320, 266, Align::Center, n);

    NeonStyle warm;
    warm.fill = {{0, hex(palette::gold)}, {1, hex(palette::amber)}};
    warm.glow = hex(palette::amber, 0.7);
    warm.glowRadius = 6;
    warm.glowStrength = 0.6 + 0.4 * s;
    TextStyle presents = small;
    presents.size = 20;
    presents.tracking = 12;
    c.neonText("PRESENTS", presents, 320, 306, Align::Center, warm);

    // A streak of light running along the divider.
    const double lineY = 340;
    cairo_rectangle(cr, 120, lineY, 400, 1);
    setLinear(cr, 120, 0, 520, 0,
              {{0, hex(palette::magenta, 0)}, {0.5, hex(palette::magenta, 0.8)},
               {1, hex(palette::magenta, 0)}});
    cairo_fill(cr);
    // The streak's centre runs from x 140 at s 0 to 500 at s 1, inside the divider's 120 to 520.
    const double spot = 140 + 360 * s;
    c.glow(
        [&](cairo_t* g) {
            cairo_rectangle(g, spot - 50, lineY - 1, 100, 3);
            setLinear(g, spot - 50, 0, spot + 50, 0,
                      {{0, hex(palette::rose, 0)}, {0.5, hex(palette::white)},
                       {1, hex(palette::rose, 0)}});
            cairo_fill(g);
        },
        3, 2.0);
    c.radialGlow(spot, lineY + 0.5, 24, hex(palette::rose, 0.6));

    TextStyle made;
    made.size = 13;
    made.tracking = 5;
    c.text("MADE WITH", made, 320, 378, Align::Center, hex(palette::steel));

    const char* libraries[5] = {"SDL", "SDL_image", "SDL_mixer", "Cairo", "libvorbis"};
    const uint32_t tints[5] = {palette::cyan, palette::cyan, palette::magenta, palette::amber,
                               palette::magenta};
    TextStyle badge;
    badge.size = 15;
    double widths[5], total = 0;
    for (int i = 0; i < 5; ++i) {
        // Each badge is its text's measured width plus 26 for padding; the sum feeds the centring
        // below.
        widths[i] = c.measure(libraries[i], badge).width + 26;
        total += widths[i];
    }
    const double gap = 12;
    // With four 12-pixel gaps the row is centred on 320; for a total of 400, x starts at 320 − 448
    // / 2 = 96.
    double x = 320 - (total + gap * 4) / 2;
    for (int i = 0; i < 5; ++i) {
        const Color tint = hex(tints[i]);
        // The sweep lights each badge as it passes.
        const double near = std::exp(-std::pow((x + widths[i] / 2 - (80 + 480 * s)) / 90, 2));
        roundedRect(cr, x, 398, widths[i], 30, 15);
        setLinear(cr, 0, 398, 0, 428, {{0, hex(palette::panelLight)}, {1, hex(palette::panel)}});
        cairo_fill_preserve(cr);
        // The border's alpha ranges from 0.55 to 1 and the glow strength below from 0.25 to 1 as
        // the sweep passes.
        setColor(cr, withAlpha(tint, 0.55 + 0.45 * near));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        c.glow(
            [&](cairo_t* g) {
                roundedRect(g, x, 398, widths[i], 30, 15);
                setColor(g, tint);
                cairo_set_line_width(g, 2);
                cairo_stroke(g);
            },
            4, 0.25 + 0.75 * near);
        c.text(libraries[i], badge, x + widths[i] / 2, 418, Align::Center,
               mix(hex(palette::white), tint, 0.25));
        // Advances to the next badge's left edge, past this badge and one gap.
        x += widths[i] + gap;
    }
    // The credit waits for a key, as the controls after it do: say so the same way.
    TextStyle foot;
    foot.size = 12;
    foot.tracking = 4;
    c.text("PRESS ENTER TO CONTINUE", foot, 320, 464, Align::Center, hex(palette::steel));
    c.vignette(0.6);
}

// ---- Title -----------------------------------------------------------

void drawTitle(Canvas& c, double s) {
    const double horizon = 330;
    drawSky(c, horizon);
    c.radialGlow(140, 120, 220, hex(palette::violet, 0.5));
    c.radialGlow(520, 90, 200, hex(0x1a3a8a, 0.45));
    c.radialGlow(320, horizon, 340, hex(palette::magenta, 0.25));
    drawStars(c, 21, 220, 0, 0, 640, 300, s * 0.5);

    // Searchlights from the city, sweeping.
    drawBeam(c, 90, 380, -0.35 + 0.3 * s, 400, 0.045, hex(palette::cyan, 0.6));
    drawBeam(c, 250, 385, 0.25 - 0.35 * s, 440, 0.035, hex(palette::ice, 0.45));
    drawBeam(c, 430, 382, -0.2 + 0.4 * s, 420, 0.045, hex(palette::magenta, 0.6));
    drawBeam(c, 600, 380, 0.3 - 0.25 * s, 380, 0.035, hex(palette::cyan, 0.5));

    cairo_t* cr = c.cr();
    drawEmblem(c, 320, 190, 150, 0.12 * s, 0.1 + 0.2 * s, hex(0x2c3490), hex(0x6a2a9a));

    // Clouds are drawn after the emblem and before the skyline, so they sit between the two.
    drawClouds(c, 7, -60, 700, 300, 46, hex(0x1a1040, 0.95), hex(0xc04a90, 0.95), 26);

    // City along the bottom, the nearest layer darkest.
    SkylineStyle far;
    far.body = hex(0x1c1244);
    far.edge = hex(0x4a2a80);
    far.minHeight = 20;
    far.maxHeight = 60;
    far.windowChance = 0.18;
    drawSkyline(c, 31, 0, 640, 392, far);
    SkylineStyle near;
    near.body = hex(0x0a0826);
    near.edge = hex(0x6a3aa0);
    near.minHeight = 14;
    near.maxHeight = 44;
    near.windowChance = 0.22;
    near.beaconBlink = 0.4 + 0.6 * s;
    drawSkyline(c, 32, 0, 640, 404, near);

    // Distant enemies and the hero flight climbing past the clouds.
    drawDrone(cr, 92, 78, 18, hex(0x5a4a8a), hex(palette::red), hex(0x120c30));
    drawDrone(cr, 126, 60, 14, hex(0x5a4a8a), hex(palette::red), hex(0x120c30));
    drawDrone(cr, 548, 64, 16, hex(0x5a4a8a), hex(palette::red), hex(0x120c30));
    drawCreature(cr, 590, 110, 26, 0.2 + 0.3 * s, hex(0x4a2a6a), hex(palette::amber),
                 hex(0x120c30));
    FighterLook hero;
    // The lead fighter climbs 6 pixels as s goes from 0 to 1. Its exhaust, from fy + 34 to fy +
    // 90, is drawn first so the fighter covers its top.
    const double fx = 530, fy = 318 - 6 * s;
    c.glow(
        [&](cairo_t* g) {
            cairo_move_to(g, fx - 8, fy + 34);
            cairo_line_to(g, fx + 8, fy + 34);
            cairo_line_to(g, fx + 2, fy + 90);
            cairo_close_path(g);
            setColor(g, hex(palette::cyan));
            cairo_fill(g);
        },
        9, 1.2 + 0.4 * s);
    drawFighter(cr, fx, fy, 80, -0.35, 0.8 + 0.2 * s, hero);
    drawFighter(cr, 600, 350 - 4 * s, 46, -0.2, 0.7, hero);
    drawFighter(cr, 470, 362 - 4 * s, 46, -0.45, 0.7, hero);

    // Calm, dark foot of the picture where the prompt blinks.
    c.verticalGradient(0, 380, 640, 100,
                       {{0, Color{0.01, 0.01, 0.06, 0}},
                        {0.25, Color{0.01, 0.01, 0.06, 0.8}},
                        {1, Color{0.01, 0.01, 0.05, 0.97}}});
    cairo_rectangle(cr, 0, 392, 640, 1);
    setLinear(cr, 0, 0, 640, 0,
              {{0, hex(palette::cyan, 0)}, {0.5, hex(palette::cyan, 0.45)},
               {1, hex(palette::cyan, 0)}});
    cairo_fill(cr);

    // The logo asks for 130 but is fitted to 580; both its glow and its sheen position follow s.
    drawLogo(c, 320, 232, 580, 130, 0.7 + 0.6 * s, -0.1 + 1.2 * s);

    TextStyle tag;
    tag.size = 15;
    tag.tracking = 9;
    NeonStyle n;
    n.fill = {{0, hex(palette::ice)}, {1, hex(palette::cyan)}};
    n.outline = hex(palette::ink);
    n.outlineWidth = 1.5;
    n.glow = hex(palette::cyan, 0.8);
    n.glowRadius = 5;
    n.glowStrength = 0.6 + 0.4 * s;
    c.neonText("SKY WAR IN NINE STAGES", tag, 320, 272, Align::Center, n);

    TextStyle unlimited;
    unlimited.size = 11;
    unlimited.tracking = 3;
    c.text("PRESS J TO START WITH UNLIMITED LIVES", unlimited, 320, 458, Align::Center, hex(palette::steel));
    TextStyle foot;
    foot.size = 9;
    foot.tracking = 3;
    c.text("\xc2\xa9 THE NINEFOLD TEAM", foot, 320, 474, Align::Center, hex(0x5a6090));
    c.vignette(0.5);
}

// ---- Controls --------------------------------------------------------

void drawKeycap(Canvas& c, double x, double y, double w, double h, const std::string& label,
                const Color& accent) {
    // The skirt reaches depth 6 below the top face, whose rectangle is inset 5 at the sides and 3
    // at the top.
    cairo_t* cr = c.cr();
    const double depth = 6;
    c.glow(
        [&](cairo_t* g) {
            roundedRect(g, x, y, w, h + depth, 8);
            setColor(g, accent);
            cairo_set_line_width(g, 3);
            cairo_stroke(g);
        },
        6, 0.7);
    // Skirt, then the dished top face.
    roundedRect(cr, x, y, w, h + depth, 8);
    setLinear(cr, 0, y, 0, y + h + depth, {{0, hex(0x2a3060)}, {1, hex(0x0c0e28)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(accent, 0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    roundedRect(cr, x + 5, y + 3, w - 10, h - 6, 6);
    setLinear(cr, 0, y, 0, y + h,
              {{0, hex(0x4a5290)}, {0.5, hex(0x2c3270)}, {1, hex(0x1c2050)}});
    cairo_fill_preserve(cr);
    setColor(cr, Color{1, 1, 1, 0.18});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // An empty label draws a blank cap.
    if (!label.empty()) {
        TextStyle t;
        // A single character gets 24 and longer labels 15, then either is fitted to w − 16.
        t.size = label.size() > 1 ? 15 : 24;
        t = c.fitWidth(label, t, w - 16);
        NeonStyle n;
        n.fill = {{0, hex(palette::white)}, {1, mix(hex(palette::white), accent, 0.35)}};
        n.outline = hex(palette::ink);
        n.outlineWidth = 1;
        n.glow = withAlpha(accent, 0.6);
        n.glowRadius = 4;
        n.glowStrength = 0.6;
        const TextBox box = c.measure(label, t);
        // The ink box is centred on the top face's middle, then lifted 1 pixel.
        c.neonText(label, t, x + w / 2, y + h / 2 - (box.top + box.bottom) / 2 - 1, Align::Center,
                   n);
    }
}

void drawSection(Canvas& c, double x, double y, double w, double h, const std::string& title,
                 const Color& accent) {
    cairo_t* cr = c.cr();
    // Each section is a translucent panel with corner brackets and a title at its top left.
    roundedRect(cr, x, y, w, h, 10);
    setLinear(cr, 0, y, 0, y + h, {{0, hex(0x10143a, 0.85)}, {1, hex(0x080a22, 0.85)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(accent, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The half-pixel inset places the bracket lines on pixel centres.
    drawBrackets(cr, x + 0.5, y + 0.5, w - 1, h - 1, 12, 2, accent);
    TextStyle t;
    t.size = 14;
    t.tracking = 5;
    c.text(title, t, x + 16, y + 24, Align::Left, accent);
}

// An empty box the game writes a key name into.
void drawKeyBox(Canvas& c, const layout::Box& b, double y, const Color& accent) {
    cairo_t* cr = c.cr();
    // The box's x, w and h come from the shared layout, while y comes from the row, so the game
    // can find each box.
    roundedRect(cr, b.x + 0.5, y + 0.5, b.w - 1, b.h - 1, 5);
    setLinear(cr, 0, y, 0, y + b.h, {{0, hex(0x2a3060)}, {1, hex(0x0c0e28)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(accent, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A weapon's shot as it flies, beside its colour's name.
void drawShotChip(Canvas& c, double x, double y, const Color& colour) {
    cairo_t* cr = c.cr();
    c.glow(
        [&](cairo_t* g) {
            roundedRect(g, x, y, 4, 16, 2);
            setColor(g, colour);
            cairo_fill(g);
        },
        3, 1.2);
    // The chip is a 4 by 16 bar, white at the top, the weapon's colour by 40%, and that colour
    // scaled to 0.6 at the bottom.
    roundedRect(cr, x, y, 4, 16, 2);
    setLinear(cr, 0, y, 0, y + 16, {{0, hex(palette::white)}, {0.4, colour}, {1, scaled(colour, 0.6)}});
    cairo_fill(cr);
}

void drawControls(Canvas& c) {
    // Everything drawn here shares the single cairo context, so path and colour state carries over
    // from one call to the next.
    drawSky(c, 560);
    drawStars(c, 41, 120, 0, 0, 640, 480, 0, 0.6);
    c.radialGlow(320, 40, 260, hex(palette::violet, 0.5));

    TextStyle title;
    title.size = 36;
    title.italic = true;
    title.tracking = 4;
    NeonStyle n;
    n.fill = chromeFill();
    n.outline = hex(palette::ink);
    n.outlineWidth = 2;
    n.glow = hex(palette::magenta, 0.9);
    n.glowRadius = 7;
    n.shadow = Color{0, 0, 0, 0.7};
    n.shadowY = 3;
    n.shadowBlur = 2;
    c.neonText("CONTROLS", title, 320, 48, Align::Center, n);

    const Color cyan = hex(palette::cyan), magenta = hex(palette::magenta), amber = hex(palette::amber);
    const Color label = hex(palette::ice), note = hex(palette::steel);
    TextStyle t;
    t.size = 12;
    t.tracking = 1.5;

    // The player's keys: the game writes the names into the empty boxes.
    drawSection(c, 24, 68, 352, 268, "KEYS", cyan);
    TextStyle head = t;
    head.size = 10;
    c.text("PAD", head, layout::controlsPadBox.x + layout::controlsPadBox.w / 2.0, 92, Align::Center, note);
    const char* actions[8] = {"MOVE UP", "MOVE DOWN", "MOVE LEFT", "MOVE RIGHT",
                              "FIRE A", "FIRE B", "FIRE C", "PAUSE"};
    // The weapons' shots: rose needles, green lances, amber bow waves.
    const char* colourNames[3] = {"ROSE", "GREEN", "AMBER"};
    const Color colours[3] = {hex(palette::weaponA), hex(palette::weaponB), hex(palette::weaponC)};
    // Rows 0 to 3 (movement) draw a key box and the word STICK. Rows 4 to 6 (weapons) draw key and
    // pad boxes in the weapon's colour plus a shot and its colour name. Row 7 (pause) draws both
    // boxes in cyan.
    for (int row = 0; row < 8; ++row) {
        const double y = layout::controlsRowTop + row * layout::controlsRowStep;
        // The baseline is the box's middle plus 4.5, so 12-point capitals look centred in it.
        const double baseline = y + layout::controlsKeyBox.h / 2.0 + 4.5;
        drawKeyBox(c, layout::controlsKeyBox, y, row >= 4 && row < 7 ? colours[row - 4] : cyan);
        if (row >= 4) {
            drawKeyBox(c, layout::controlsPadBox, y, row < 7 ? colours[row - 4] : cyan);
        } else {
            c.text("STICK", head, layout::controlsPadBox.x + layout::controlsPadBox.w / 2.0, baseline - 1,
                   Align::Center, note);
        }
        c.text(actions[row], t, 214, baseline, Align::Left, label);
        if (row >= 4 && row < 7) {
            // Weapon C, at row 6, gets a stroked bow wave; rows 4 and 5 get a shot chip instead.
            if (row - 4 == 2) {
                // Weapon C's bow wave.
                cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
                sprites::bowWavePath(c.cr(), 284, y + 8, 8);
                cairo_set_line_width(c.cr(), 3.4);
                setColor(c.cr(), colours[2]);
                cairo_stroke(c.cr());
            } else {
                drawShotChip(c, 282, y + 3, colours[row - 4]);
            }
            c.text(colourNames[row - 4], t, 294, baseline, Align::Left, colours[row - 4]);
        }
    }

    drawSection(c, 388, 68, 228, 268, "THE RULES", magenta);
    TextStyle rule = t;
    rule.size = 10.5;
    rule.tracking = 0.5;
    // What the enemies wear and what a wasted shot looks like, each beside
    // the words for it, drawn as the game draws them.
    enum class Sign { None, Most, Only, Lock, Spark };
    const struct {
        const char* text;
        bool strong;
        Sign sign;
    } rules[] = {
        {"MARKS ON ENEMIES:", true, Sign::None},
        {"THIS WEAPON HURTS MOST", false, Sign::Most},
        {"ONLY THIS WEAPON HURTS", false, Sign::Only},
        {"NO WEAPON HURTS IT NOW", false, Sign::Lock},
        {"SHOT WASTED: SWITCH", false, Sign::Spark},
        {"", false, Sign::None},
        {"GRAZE ENEMY BULLETS:", true, Sign::None},
        {"SKIM PAST THEM UNHURT", false, Sign::None},
        {"TO POWER UP YOUR SHOTS.", false, Sign::None},
        {"", false, Sign::None},
        {"J ON THE TITLE SCREEN:", true, Sign::None},
        {"UNLIMITED LIVES.", false, Sign::None},
    };
    // Advances are 18 for plain text, 23 for lines with a sign and 12 for a blank line. The last
    // line lands at 318, above the section's bottom at 336.
    double ruleY = 112;
    for (const auto& line : rules) {
        const double signX = 414, signY = ruleY - 4;
        cairo_t* cr = c.cr();
        switch (line.sign) {
        case Sign::None:
            break;
        case Sign::Most:
            sprites::drawWeaponMarker(cr, signX, signY, 16, sprites::Weapon::A);
            break;
        case Sign::Only:
            sprites::drawWeaponMarker(cr, signX, signY, 16, sprites::Weapon::C, sprites::Marker::Only);
            break;
        case Sign::Lock:
            sprites::drawImmuneLock(cr, signX, signY, 20);
            break;
        case Sign::Spark:
            sprites::drawSparkBurst(cr, signX, signY, {0.0, 10.0, 2.6, sprites::pi / 16, 3.0, 0.1});
            break;
        }
        // Lines with a sign are indented to 432, leaving room for the sign at x 414.
        const double textX = line.sign == Sign::None ? 404 : 432;
        // Bold lines and lines with a sign use the label colour, other lines the dimmer note
        // colour; blank entries are skipped.
        if (*line.text) c.text(line.text, rule, textX, ruleY, Align::Left, line.strong || line.sign != Sign::None ? label : note);
        ruleY += line.text[0] ? (line.sign == Sign::None ? 18 : 23) : 12;
    }

    // Keys that never change.
    drawSection(c, 24, 346, 592, 100, "ALWAYS", amber);
    const char* fixedKeys[5] = {"ENTER", "ESC", "F1", "F11", "F12"};
    const char* fixedWhat[5] = {"CONFIRM", "LEAVE", "OPTIONS (MENU)", "WINDOW", "SCREENSHOT"};
    for (int i = 0; i < 5; ++i) {
        // The caps are centred at 84, 202, 320, 438 and 556, each 68 wide, spread across the
        // 592-wide section.
        const double cx = 84 + i * 118;
        drawKeycap(c, cx - 34, 380, 68, 28, fixedKeys[i], amber);
        c.text(fixedWhat[i], head, cx, 436, Align::Center, label);
    }

    TextStyle foot;
    foot.size = 12;
    foot.tracking = 4;
    c.text("PRESS ENTER TO CONTINUE", foot, 320, 468, Align::Center, hex(palette::steel));
    c.vignette(0.5);
}

// ---- Prompt ----------------------------------------------------------

void drawPrompt(Canvas& c) {
    TextStyle t;
    t.size = 30;
    t.italic = true;
    t.tracking = 5;
    // The canvas is 320 by 48. Fitting to 296 leaves 12 per side for the halo, and the baseline
    // centres the ink at y 24.
    t = c.fitWidth("PRESS ENTER", t, 296);
    const TextBox box = c.measure("PRESS ENTER", t);
    const double baseline = 24 - (box.top + box.bottom) / 2;
    // Keyed: a solid dark halo stands in for the glow, every edge hard.
    textPath(c.cr(), "PRESS ENTER", t, 160, baseline, Align::Center);
    setColor(c.cr(), hex(0x3a1260));
    // After neonText fills over the 9-wide stroke, a 4.5-pixel dark rim stays around the letters.
    cairo_set_line_width(c.cr(), 9);
    cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c.cr());
    NeonStyle n;
    n.fill = {{0, hex(palette::white)}, {0.5, hex(palette::ice)}, {1, hex(palette::cyan)}};
    n.outline = hex(palette::magenta);
    n.outlineWidth = 2;
    c.neonText("PRESS ENTER", t, 160, baseline, Align::Center, n);
}

}  // namespace

void generateTitleArt(const std::string& root) {
    // Five credit frames, Programmer1 to Programmer5, and then six title frames, TitreA1 to
    // TitreA6, each drawn at the value pingPong gives for its frame.
    for (int i = 0; i < 5; ++i) {
        Canvas c(640, 480);
        drawCredit(c, pingPong(i, 5));
        writePng(c, root, "Images/Titre/Programmer" + std::to_string(i + 1) + ".png");
    }
    for (int i = 0; i < 6; ++i) {
        Canvas c(640, 480);
        drawTitle(c, pingPong(i, 6));
        writePng(c, root, "Images/Titre/TitreA" + std::to_string(i + 1) + ".png");
    }
    {
        Canvas c(640, 480);
        drawControls(c);
        writePng(c, root, "Images/Titre/Keyboard.png");
    }
    {
        Canvas c(320, 48);
        drawPrompt(c);
        // The prompt is the one picture written as a keyed BMP rather than a PNG.
        writeKeyedBmp(c, root, "Images/Titre/Coin.bmp");
    }
}
