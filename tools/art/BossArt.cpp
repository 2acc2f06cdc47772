// The bosses in every pose their scripts show, each with its hit-flash
// image.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"
#include "kit/SpriteKit.h"

using namespace art;
using namespace sprites;

namespace {

// Colour key for the Boss1 and Boss3 base images; their flash images use a separate key.
const Rgb magentaKey{255, 0, 255};

// ---- Boss 1: the demon hawk -------------------------------------------

struct HawkPose {
    // File stem under Images/Boss1/; the flash image adds "_Touche".
    const char* name;
    double spread;  // wing reach, 1 fully open
    double lift;    // wing tips swept back (+) or reaching forward (-)
    double roll;    // -1 banked to the screen's left, 1 to the right
    double turn;    // radians; positive turns the head toward the lower left
    // Widens the core from radius 2.6 at 0 to 3.8 at 1 and mixes its centre toward white.
    // Boss1_Tir uses 1.0.
    double core;    // 0..1 glow of the chest
    // Only Boss1_Tir sets it.
    bool screech;   // beak open, fire in the throat
};

// Everything up to the restore is drawn in a frame centred at (21, 27) of the 42×56 canvas.
// Negative y there is the tail end and positive y the head, so the hawk faces down the screen.
void drawHawk(Canvas& c, const HawkPose& p) {
    cairo_t* cr = c.cr();
    const Color body = hex(0x7a2448), bodyLight = hex(0xd04a6a), membrane = hex(0x4a1434);
    const Color edge = hex(0xf06070), bone = hex(0xe8cf98), boneDark = hex(0x8a6238);
    cairo_save(cr);
    cairo_translate(cr, 21, 27);
    cairo_rotate(cr, p.turn);
    // Shrinks a turned hawk so its corners stay on the canvas: s = 1 − 0.24·|sin turn|. A turn of
    // 0.42 gives about 0.90, and 0.16 about 0.96.
    const double s = 1.0 - 0.12 * std::fabs(std::sin(p.turn)) * 2;
    cairo_scale(cr, s, s);
    // Roll shifts the whole body up to 1.5 px toward the banked side.
    cairo_translate(cr, p.roll * 1.5, 0);

    // Tail: five long feathers behind.
    for (int k = -2; k <= 2; ++k) {
        cairo_save(cr);
        cairo_rotate(cr, k * 0.18);
        cairo_move_to(cr, -1.8, -8);
        cairo_line_to(cr, -1.4, -22 + std::abs(k) * 2);
        cairo_line_to(cr, 0, -24 + std::abs(k) * 2);
        cairo_line_to(cr, 1.4, -22 + std::abs(k) * 2);
        cairo_line_to(cr, 1.8, -8);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    // Runs from the feather tips (−27) to the body (−8).
    setLinear(cr, 0, -27, 0, -8, {{0, hex(0x1e0818)}, {1, body}});
    cairo_fill(cr);

    for (int side = -1; side <= 1; side += 2) {
        const bool low = p.roll * side > 0;  // the wing on the banking side dips
        // Only the wing on the banking side shortens, by 0.28·|roll|. For Boss1_Gauche (spread
        // 0.9, roll −1), the left reach is −17.5·0.9·0.72 ≈ −11.3 and the right stays 15.75.
        const double reach = side * 17.5 * p.spread * (low ? 1 - 0.28 * std::fabs(p.roll) : 1.0);
        const double chord = 21;
        cairo_save(cr);
        cairo_translate(cr, side * 4, -3);
        featherWing(cr, reach, chord, p.lift, 4);
        const double shade = low ? 0.65 : 1.0;
        setLinear(cr, 0, 0.45 * chord, 0, -0.8 * chord,
                  {{0, scaled(edge, shade)},
                   {0.16, scaled(mix(body, edge, 0.4), shade)},
                   {0.5, scaled(membrane, shade)},
                   {1, scaled(hex(0x16060e), shade)}});
        cairo_fill_preserve(cr);
        // Fill then clip, so the fingers below stay inside the wing shape. The save before it
        // scopes the clip, and the restore removes it before the spur is drawn.
        cairo_clip(cr);
        // Bony fingers through the membrane.
        for (int k = 1; k <= 3; ++k) {
            cairo_move_to(cr, side * 2, 2);
            // The three fingers end at 0.57, 0.79 and 1.01 of the reach. Their tips move forward
            // or back with lift, at 0.45 of the chord per unit.
            cairo_line_to(cr, reach * (0.35 + 0.22 * k), (-0.7 + 0.1 * k - p.lift * 0.45) * chord);
        }
        setColor(cr, scaled(bodyLight, shade));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
        // A spur on each wrist.
        cairo_move_to(cr, side * 4 + reach * 0.52, -3 + (0.36 - p.lift * 0.3) * chord);
        cairo_line_to(cr, side * 4 + reach * 0.52 + side * 2.5, -3 + (0.36 - p.lift * 0.3) * chord + 3);
        cairo_line_to(cr, side * 4 + reach * 0.46, -3 + (0.36 - p.lift * 0.3) * chord - 0.5);
        cairo_close_path(cr);
        setColor(cr, bone);
        cairo_fill(cr);
    }

    // Body with an armoured chest and its glowing core.
    cairo_save(cr);
    // A unit circle under a (5.6, 14) scale gives a 5.6×14 ellipse centred 0.7 below the origin.
    // The restore comes before the fill, so the gradient is set in unscaled units.
    cairo_scale(cr, 5.6, 14);
    cairo_arc(cr, 0, 0.05, 1, 0, 2 * pi);
    cairo_restore(cr);
    setLinear(cr, -5.6, 0, 5.6, 0, {{0, hex(0x2a0a1c)}, {0.45, bodyLight}, {1, hex(0x2a0a1c)}});
    cairo_fill(cr);
    // Three curved chest plates, each 3.5 lower and slightly narrower.
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, -4 + k * 0.5, -7 + k * 3.5);
        cairo_curve_to(cr, -1.5, -5 + k * 3.5, 1.5, -5 + k * 3.5, 4 - k * 0.5, -7 + k * 3.5);
    }
    setColor(cr, hex(0x24081a));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double coreR = 2.6 + 1.2 * p.core;
    // A ring one unit wider in the darker bone colour sets the core in its socket.
    cairo_arc(cr, 0, 4, coreR + 1, 0, 2 * pi);
    setColor(cr, boneDark);
    cairo_fill(cr);
    cairo_arc(cr, 0, 4, coreR, 0, 2 * pi);
    setRadial(cr, 0, 4, 0, coreR,
              {{0, mix(hex(palette::rose), hex(0xffffff), p.core)},
               {0.5, mix(hex(0xc0186a), hex(palette::magenta), p.core)},
               {1, hex(0x5a0830)}});
    cairo_fill(cr);

    // Head, horns, eyes and the hooked beak.
    for (int side = -1; side <= 1; side += 2) {
        // Horns swept back over the shoulders.
        cairo_move_to(cr, side * 2.5, 12.5);
        cairo_curve_to(cr, side * 6.5, 12, side * 8.5, 8.5, side * 8, 3);
        cairo_curve_to(cr, side * 7.2, 7, side * 5.8, 9.2, side * 3.2, 10);
        cairo_close_path(cr);
    }
    // Fills both horns with one vertical gradient from bone to dark bone.
    setLinear(cr, 0, 2, 0, 13, {{0, bone}, {1, boneDark}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 15);
    cairo_scale(cr, 5.2, 5.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
    setRadial(cr, -1, 13.5, 0, 6, {{0, hex(0xa03452)}, {1, hex(0x3a0c22)}});
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 1.2, 15);
        cairo_line_to(cr, side * 4.2, 13.2);
        cairo_line_to(cr, side * 3.6, 16);
        cairo_close_path(cr);
    }
    setColor(cr, hex(palette::amber));
    cairo_fill(cr);
    // The fire disc goes on before the beak so the beak halves overlap it.
    if (p.screech) {
        cairo_arc(cr, 0, 22.5, 3.2, 0, 2 * pi);
        setRadial(cr, 0, 22.5, 0, 3.2, {{0, hex(0xffffff)}, {0.5, hex(palette::gold)}, {1, hex(0xff5a1e)}});
        cairo_fill(cr);
    }
    for (int side = -1; side <= 1; side += 2) {
        // Closed, both halves meet at x 0. Screeching pulls their inner edges to ±0.4 and bows
        // their outer curves out to ±3, so the fire shows between them.
        const double open = p.screech ? 2.0 : 0;
        cairo_move_to(cr, side * 2.6, 17.5);
        cairo_curve_to(cr, side * 2.4, 21, side * (1 + open), 24, side * 0.2 * open, 26.5);
        cairo_line_to(cr, side * (0.2 * open), 19);
        cairo_close_path(cr);
    }
    setLinear(cr, 0, 17, 0, 26.5, {{0, bone}, {1, boneDark}});
    cairo_fill(cr);
    // Ends the pose transform; the outlines work on the finished canvas.
    cairo_restore(cr);
    // A hot rim and a pale halo outside it keep the boss apart from the dusk
    // scenery: the small hawk must read as the fight's one big presence.
    c.outline(hex(0xd8506a));
    c.outline(hex(0xffe4c0));
}

// Seven poses. Only Boss1_Tir screeches, and the two Faucon dives mirror each other in roll (±0.5)
// and turn (±0.42).
const HawkPose hawkPoses[] = {
    {"Boss1_Stand", 0.88, 0.35, 0, 0, 0.35, false},
    {"Boss1_Stand1", 0.96, -0.05, 0, 0, 0.6, false},
    {"Boss1_Gauche", 0.9, 0.25, -1, 0.16, 0.4, false},
    {"Boss1_Droite", 0.9, 0.25, 1, -0.16, 0.4, false},
    // The dive: shown while sweeping down to the left, then to the right.
    {"Boss1_Faucon_Droite", 0.7, 1.0, -0.5, 0.42, 0.5, false},
    {"Boss1_Faucon_Gauche", 0.7, 1.0, 0.5, -0.42, 0.5, false},
    {"Boss1_Tir", 1.0, -0.45, 0, 0, 1.0, true},
};

// lightUp changes the canvas in place, so the plain image must be written before the flash. The
// flash uses its own key and a 0.72 strength.
void boss1(const std::string& root) {
    for (const HawkPose& pose : hawkPoses) {
        const std::string base = std::string("Images/Boss1/") + pose.name;
        Canvas c(42, 56);
        drawHawk(c, pose);
        writeKeyedPng(c, root, base + ".png", magentaKey);
        lightUp(c, hex(0xfff4f0), 0.72);
        writeKeyedPng(c, root, base + "_Touche.png", Rgb{255, 49, 255});
    }
}

// ---- Shared ------------------------------------------------------------

void writeBoss(Canvas& c, const std::string& root, const std::string& path, const Rgb& key) {
    writeKeyedPng(c, root, path, key);
}

// Lightens the canvas in place and then writes it, so it must come after writeBoss. The defaults
// give a pale tint at 0.7; Boss7 passes its own warmer, weaker flash.
void writeFlash(Canvas& c, const std::string& root, const std::string& path, const Rgb& key,
                const Color& tint = hex(0xfff6ff), double amount = 0.7) {
    lightUp(c, tint, amount);
    writeKeyedPng(c, root, path, key);
}

// A gun turret seen from above: a round base with a barrel pointing down.
void turret(cairo_t* cr, double x, double y, double r, const Color& metal, const Color& light) {
    // The barrel goes first so the base disc covers its top. It reaches 1.6 r below the centre,
    // and the lamp on top has radius 0.35 r.
    cairo_rectangle(cr, x - r * 0.22, y, r * 0.44, r * 1.6);
    setColor(cr, scaled(metal, 0.6));
    cairo_fill(cr);
    ellipsePath(cr, x, y, r, r);
    setRadial(cr, x - r * 0.3, y - r * 0.3, 0, r * 1.2,
              {{0, mix(metal, hex(0xffffff), 0.35)}, {1, scaled(metal, 0.5)}});
    cairo_fill(cr);
    ellipsePath(cr, x, y, r * 0.35, r * 0.35);
    setColor(cr, light);
    cairo_fill(cr);
}

// ---- Boss 2: the armoured fortress of the sea -----------------------------

// `open` 0..1 slides the two shutters apart over the core; `pulse` runs the
// engines and lights through the body cycle.
void drawFortress(Canvas& c, double open, double pulse) {
    cairo_t* cr = c.cr();
    const double cx = 198;
    const Color metal = hex(0x5c5c7a), dark = hex(0x2e2e44), ink = hex(0x181828);
    // Engine plumes at the back (top).
    for (double ex : {-62.0, -40.0, 40.0, 62.0}) {
        // Plumes grow from 14 to 20 long as pulse goes from 0 to 1. They are drawn before the
        // hull, and the nozzles drawn later cover their roots at y 16.
        const double len = 14 + 6 * pulse;
        cairo_move_to(cr, cx + ex - 6, 16);
        cairo_curve_to(cr, cx + ex - 5, 10, cx + ex - 2, 16 - len, cx + ex, 14 - len);
        cairo_curve_to(cr, cx + ex + 2, 16 - len, cx + ex + 5, 10, cx + ex + 6, 16);
        cairo_close_path(cr);
        setLinear(cr, 0, 16, 0, 14 - len, {{0, hex(0xe8fcff)}, {0.4, hex(palette::cyan)}, {1, hex(0x2a4aa0)}});
        cairo_fill(cr);
    }
    // Hull: a wide arrowhead, prow at the bottom.
    auto hull = [&]() {
        cairo_move_to(cr, cx, 190);
        const double pts[][2] = {{48, 168}, {140, 118}, {192, 96}, {186, 70}, {128, 58},
                                 {78, 28},  {40, 12},   {0, 10}};
        for (const auto& p : pts) cairo_line_to(cr, cx + p[0], p[1]);
        // Mirrors the right side back down. It starts at k 6 so the centre-top point, pts[7], is
        // not added twice, and close_path returns to the prow.
        for (int k = 6; k >= 0; --k) cairo_line_to(cr, cx - pts[k][0], pts[k][1]);
        cairo_close_path(cr);
    };
    hull();
    setLinear(cr, 0, 10, 0, 190, {{0, hex(0x7a7a9a)}, {0.45, metal}, {1, dark}});
    cairo_fill(cr);
    // Armour plates.
    cairo_set_line_width(cr, 1);
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(cr, cx + side * (60 + k * 30), 50 + k * 8);
            cairo_line_to(cr, cx + side * (70 + k * 30), 120 - k * 6);
        }
        cairo_move_to(cr, cx + side * 40, 20);
        cairo_line_to(cr, cx + side * 186, 76);
    }
    setColor(cr, ink);
    cairo_stroke(cr);
    hull();
    setColor(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Nozzles.
    for (double ex : {-62.0, -40.0, 40.0, 62.0}) {
        cairo_rectangle(cr, cx + ex - 7, 12, 14, 10);
        setColor(cr, dark);
        cairo_fill(cr);
    }
    // Lights along the wing edges, chasing through the cycle.
    for (int k = 0; k < 6; ++k) {
        // A chase: lamp k is brightest when pulse equals k/6. Each step of 1/6 in pulse moves the
        // brightest lamp one place outward, and pulse 1 looks the same as pulse 0.
        const double on = 0.5 + 0.5 * std::cos(2 * pi * (k / 6.0 - pulse));
        for (int side = -1; side <= 1; side += 2) {
            ellipsePath(cr, cx + side * (70 + k * 20), 128 - k * 6, 2.5, 2.5);
            setColor(cr, mix(hex(0x5a1420), hex(palette::red), on));
            cairo_fill(cr);
        }
    }
    for (int side = -1; side <= 1; side += 2) {
        // Red lamps, not a weapon's colour: no weapon hurts it while it is shut.
        turret(cr, cx + side * 120, 88, 11, metal, hex(palette::red));
        turret(cr, cx + side * 76, 128, 9, metal, hex(palette::red));
    }
    // The core bay and its shutters.
    roundedRect(cr, cx - 50, 46, 100, 76, 10);
    setColor(cr, hex(0x1a1226));
    cairo_fill(cr);
    ellipsePath(cr, cx, 83, 26, 26);
    setRadial(cr, cx, 83, 0, 26,
              {{0, hex(0xffffff)}, {0.25, hex(0xffb0a0)}, {0.6, hex(palette::red)}, {1, hex(0x4a0a14)}});
    cairo_fill(cr);
    ellipsePath(cr, cx, 83, 8, 12);
    setColor(cr, hex(0x2a0408));
    cairo_fill(cr);
    // gap = open · 48. At 0 each shutter is 52 wide and they meet at cx, covering the 100-wide
    // bay. At 1 each is only 4 wide (46 to 50 out), clearing the 26-radius core.
    const double gap = open * 48;
    for (int side = -1; side <= 1; side += 2) {
        const double inner = cx + side * gap, outer = cx + side * 52;
        // For the left shutter inner lies right of outer; min and fabs keep the width positive.
        cairo_rectangle(cr, std::min(inner, outer), 44, std::fabs(outer - inner), 80);
        setLinear(cr, 0, 44, 0, 124, {{0, hex(0x8a8aa8)}, {0.5, metal}, {1, dark}});
        cairo_fill(cr);
        // Hazard stripes along the meeting edge.
        cairo_save(cr);
        // A 6-px strip on the shutter's own side of its inner edge. Painting it dark first and
        // clipping the diagonal bars to it keeps the stripes off the core.
        cairo_rectangle(cr, inner - (side > 0 ? 0 : 6), 44, 6, 80);
        cairo_clip(cr);
        setColor(cr, hex(0x2a2a30));
        cairo_paint(cr);
        // The bars start above y 44 and run past 124 so the clipped strip is striped from end to
        // end.
        for (double y = 36; y < 130; y += 10) {
            cairo_move_to(cr, inner - 8, y);
            cairo_line_to(cr, inner + 8, y + 8);
            cairo_line_to(cr, inner + 8, y + 13);
            cairo_line_to(cr, inner - 8, y + 5);
            cairo_close_path(cr);
        }
        setColor(cr, hex(palette::steelLight));
        cairo_fill(cr);
        cairo_restore(cr);
        for (double y : {52.0, 116.0}) {
            ellipsePath(cr, (inner + outer) / 2, y, 2, 2);
            setColor(cr, hex(0xb0b0c8));
            cairo_fill(cr);
        }
    }
    c.outline(hex(0x3a3a5a));
}

void boss2(const std::string& root) {
    const char* names[8] = {"Boss2", "Boss2a", "Boss2b", "Boss2c", "Boss2d", "Boss2e", "Boss2f", "Boss2g"};
    for (int k = 0; k < 8; ++k) {
        Canvas c(394, 194);
        // open goes from 0 to 1 over the eight images (k/7), while pulse steps k/6, so image 6
        // repeats image 0's lights.
        drawFortress(c, k / 7.0, k / 6.0);
        const std::string base = std::string("Images/Boss2/") + names[k];
        writeBoss(c, root, base + ".png", blackKey);
        // Only the first four images get flash versions, those with the shutters open at most 3/7.
        if (k < 4) writeFlash(c, root, base + "_Flash.png", Rgb{99, 99, 99});
    }
}

// ---- Boss 3: the crystal heart of the cave --------------------------------

void drawCrystalHeart(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 35, cy = 31;
    // Each frame turns the shards by 15°. With six shards 60° apart, four frames cover 45°.
    const double turn = frame * pi / 12;
    // Six shards wheeling around the eye.
    for (int k = 0; k < 6; ++k) {
        // Shards run from radius 14 to 33, starting just outside the 13-radius body drawn later.
        const double a = turn + k * pi / 3;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 14, 0);
        cairo_line_to(cr, 21, -5.5);
        cairo_line_to(cr, 33, 0);
        cairo_line_to(cr, 21, 5.5);
        cairo_close_path(cr);
        setLinear(cr, 15, 0, 33, 0, {{0, hex(0x3a8ae0)}, {0.6, hex(0x9ff0ff)}, {1, hex(0xe0fcff)}});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Roots of dark crystal.
    for (int k = 0; k < 3; ++k) {
        // The roots turn the other way at half speed, 120° apart; the body drawn after them covers
        // their inner ends.
        const double a = -turn * 0.5 + k * 2 * pi / 3 + pi / 6;
        cairo_move_to(cr, cx + std::cos(a) * 10, cy + std::sin(a) * 10);
        cairo_line_to(cr, cx + std::cos(a + 0.25) * 18, cy + std::sin(a + 0.25) * 18);
        cairo_line_to(cr, cx + std::cos(a - 0.2) * 16, cy + std::sin(a - 0.2) * 16);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0x4a2a8a));
    cairo_fill(cr);
    // Over frames 0 to 3 this gives 1, 0.5, 0, 0.5, moving the eye's middle ring between magenta
    // and gold.
    const double pulse = 0.5 + 0.5 * std::cos(frame * pi / 2);
    ellipsePath(cr, cx, cy, 13, 13);
    setRadial(cr, cx - 3, cy - 4, 0, 14, {{0, hex(0xd8b0ff)}, {0.6, hex(0x7a3ad0)}, {1, hex(0x2a0e5a)}});
    cairo_fill(cr);
    ellipsePath(cr, cx, cy + 1, 7, 7);
    setRadial(cr, cx, cy + 1, 0, 7,
              {{0, hex(0xffffff)}, {0.4, mix(hex(palette::magenta), hex(palette::gold), pulse)}, {1, hex(0x6a0a4a)}});
    cairo_fill(cr);
    ellipsePath(cr, cx, cy + 1, 1.8, 4.5);
    setColor(cr, hex(0x1a0420));
    cairo_fill(cr);
    // A dark line and a pale halo: the heart must stand out of the cave's gloom.
    c.outline(hex(0x1a0c40));
    c.outline(hex(0xe8dcff));
}

void boss3(const std::string& root) {
    const char* names[4] = {"Boss3", "Boss31", "Boss32", "Boss33"};
    for (int k = 0; k < 4; ++k) {
        Canvas c(70, 62);
        drawCrystalHeart(c, k);
        const std::string base = std::string("Images/Boss3/") + names[k];
        writeBoss(c, root, base + ".png", magentaKey);
        writeFlash(c, root, base + "_Touche.png", Rgb{255, 49, 255});
    }
}

// ---- Boss 4: the night city's gunship -------------------------------------

void drawGunship(Canvas& c, double spin) {
    cairo_t* cr = c.cr();
    const double cx = 124;
    const Color metal = hex(0x4a5878), dark = hex(0x222a44), ink = hex(0x101428);
    // Ducted fans on both sides, blades turning through the cycle.
    for (int side = -1; side <= 1; side += 2) {
        const double fx = cx + side * 84, fy = 66;
        ellipsePath(cr, fx, fy, 37, 37);
        setColor(cr, ink);
        cairo_fill(cr);
        ellipsePath(cr, fx, fy, 35, 35);
        setLinear(cr, fx - 35, fy - 35, fx + 35, fy + 35, {{0, hex(0x7a88a8)}, {1, dark}});
        cairo_fill(cr);
        ellipsePath(cr, fx, fy, 28, 28);
        setColor(cr, hex(0x0e1224));
        cairo_fill(cr);
        for (int b = 0; b < 5; ++b) {
            // Spin k/5 turns the blades by 2π/25 (14.4°) per image; five images make one blade
            // spacing, so the cycle closes. `side` makes the two fans turn opposite ways.
            const double a = side * spin * 2 * pi / 5 + b * 2 * pi / 5;
            cairo_move_to(cr, fx, fy);
            cairo_arc(cr, fx, fy, 26, a, a + 0.35);
            cairo_close_path(cr);
        }
        setColor(cr, hex(0x6a7898));
        cairo_fill(cr);
        ellipsePath(cr, fx, fy, 6, 6);
        setColor(cr, hex(palette::cyan));
        cairo_fill(cr);
    }
    // Side pods with missile racks (the volleys' side origins).
    for (int side = -1; side <= 1; side += 2) {
        // Pods at x 58 and 190. The hull drawn next overlaps their inner edges.
        const double px = cx + side * 66;
        roundedRect(cr, px - 12, 96, 24, 34, 5);
        fillAcross(cr, px - 12, px + 12, metal);
        for (int k = 0; k < 3; ++k) {
            ellipsePath(cr, px - 6 + k * 6, 124, 2, 2);
            setColor(cr, hex(palette::red));
            cairo_fill(cr);
        }
    }
    // Hull, nose down, with a cockpit and a top turret.
    cairo_move_to(cr, cx, 2);
    cairo_line_to(cr, cx + 30, 20);
    cairo_line_to(cr, cx + 40, 110);
    cairo_line_to(cr, cx + 26, 150);
    cairo_line_to(cr, cx, 166);
    cairo_line_to(cr, cx - 26, 150);
    cairo_line_to(cr, cx - 40, 110);
    cairo_line_to(cr, cx - 30, 20);
    cairo_close_path(cr);
    fillAcross(cr, cx - 40, cx + 40, metal, 0.3);
    cairo_move_to(cr, cx - 30, 40);
    cairo_line_to(cr, cx + 30, 40);
    cairo_move_to(cr, cx - 36, 100);
    cairo_line_to(cr, cx + 36, 100);
    setColor(cr, ink);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    ellipsePath(cr, cx, 136, 11, 14);
    setLinear(cr, 0, 122, 0, 150, {{0, hex(0xcff4ff)}, {0.5, hex(palette::cyan)}, {1, hex(0x10506a)}});
    cairo_fill(cr);
    // Twin guns under the nose.
    for (double gx : {107.0, 141.0}) {
        cairo_rectangle(cr, gx - 3, 132, 6, 30);
        fillAcross(cr, gx - 3, gx + 3, hex(0x3a3a4a));
    }
    turret(cr, cx, 84, 12, metal, hex(palette::magenta));
    // Running lights.
    for (int k = 0; k < 5; ++k) {
        // The same chase as the fortress lights, with five lamps: each spin step of 1/5 moves the
        // brightest lamp down one place.
        const double on = 0.5 + 0.5 * std::cos(2 * pi * (k / 5.0 - spin));
        ellipsePath(cr, cx, 30 + k * 11, 2, 2);
        setColor(cr, mix(hex(0x203a5a), hex(palette::ice), on));
        cairo_fill(cr);
    }
    c.outline(hex(0x0c1028));
}

void boss4(const std::string& root) {
    // Unlike the other bosses, Boss4 uses the same key for its base and flash images.
    const Rgb greenKey{0, 255, 0};
    const char* names[5] = {"Boss4", "Boss4a", "Boss4b", "Boss4c", "Boss4d"};
    for (int k = 0; k < 5; ++k) {
        Canvas c(248, 170);
        drawGunship(c, k / 5.0);
        const std::string base = std::string("Images/Boss4/") + names[k];
        writeBoss(c, root, base + ".png", greenKey);
        writeFlash(c, root, base + "_Flash.png", greenKey);
    }
    // Materialising: more of the ship each image, cold and interlaced.
    for (int level = 20; level <= 90; level += 10) {
        Canvas c(248, 170);
        drawGunship(c, 0);
        const double keep = level / 100.0;
        c.mapPixels([&](int, int y, const Color& p) {
            // Pixels under half alpha stay as they are. The rest are tinted toward a cold colour
            // by 0.6(1 − keep), 0.48 at level 20 and 0.06 at level 90, and odd rows are dimmed to
            // 80% for the interlaced look.
            if (p.a < 0.5) return p;
            Color o = mix(p, hex(0x6af0ff), 0.6 * (1 - keep));
            if (y % 2) o = scaled(o, 0.8);
            return o;
        });
        ditherOut(c, keep);
        writeBoss(c, root, "Images/Boss4/Boss4_" + std::to_string(level) + ".png", greenKey);
    }
}

// ---- Boss 5: the tall machine that builds itself ---------------------------

struct Part {
    // Build value at which the part starts to arrive.
    double appear;  // 0..1 of the build-up
    // Offset it slides in from, shrinking to zero as it settles.
    double fromX, fromY;
    // Called later inside drawTower, which is why the lambdas can take the function's locals by
    // reference.
    std::function<void(cairo_t*)> draw;
};

void drawTower(Canvas& c, double build, double pulse) {
    const Color metal = hex(0x3a5a6a), dark = hex(0x1c2a38), glow = hex(palette::magenta);
    const double cx = 157;
    // Parts are drawn in vector order, so the core, pushed last, lies over the arms and pods
    // although it arrives at 0.5.
    std::vector<Part> parts;
    // Spine first, then the arms from the top down, then the gun pods.
    parts.push_back({0.0, 0, 60, [&](cairo_t* cr) {
        cairo_move_to(cr, cx - 26, 30);
        cairo_line_to(cr, cx + 26, 30);
        cairo_line_to(cr, cx + 34, 300);
        cairo_line_to(cr, cx, 342);
        cairo_line_to(cr, cx - 34, 300);
        cairo_close_path(cr);
        fillAcross(cr, cx - 34, cx + 34, metal, 0.3);
        for (int k = 0; k < 10; ++k) {
            cairo_rectangle(cr, cx - 20, 130 + k * 17, 40, 2);
        }
        setColor(cr, dark);
        cairo_fill(cr);
    }});
    parts.push_back({0.12, 0, -40, [&](cairo_t* cr) {
        ellipsePath(cr, cx, 70, 46, 44);
        fillAcross(cr, cx - 46, cx + 46, mix(metal, hex(0x6a3a8a), 0.4), 0.35);
        ellipsePath(cr, cx - 5, 102, 22, 22);
        setColor(cr, dark);
        cairo_fill(cr);
    }});
    const double arms[4][3] = {{102, 108, 0.25}, {154, 100, 0.35}, {232, 140, 0.45}, {319, 136, 0.55}};
    for (const auto& arm : arms) {
        const double y = arm[0], reach = arm[1];
        // y and reach are copied because they are new each pass of the loop and gone before the
        // lambdas run; cx and the colours outlive them.
        parts.push_back({arm[2], 0, 0, [&, y, reach](cairo_t* cr) {
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, cx + side * 20, y - 10);
                cairo_line_to(cr, cx + side * reach, y - 6);
                cairo_line_to(cr, cx + side * reach, y + 6);
                cairo_line_to(cr, cx + side * 20, y + 14);
                cairo_close_path(cr);
                setLinear(cr, 0, y - 10, 0, y + 14, {{0, mix(metal, hex(0xffffff), 0.3)}, {1, dark}});
                cairo_fill(cr);
            }
        }});
    }
    const double pods[8][2] = {{45, 102}, {271, 102}, {54, 154}, {259, 154},
                               {22, 232}, {289, 232}, {24, 319}, {290, 319}};
    for (int k = 0; k < 8; ++k) {
        const double px = pods[k][0], py = pods[k][1];
        // Pods left of cx slide in from 40 px left, the others from 40 px right. The k·0.045
        // stagger brings them in one after another, from 0.6 to 0.915.
        parts.push_back({0.6 + k * 0.045, px < cx ? -40.0 : 40.0, 0, [&, px, py](cairo_t* cr) {
            ellipsePath(cr, px, py, 14, 14);
            setRadial(cr, px - 4, py - 4, 0, 16, {{0, hex(0x8ab0c0)}, {1, dark}});
            cairo_fill(cr);
            ellipsePath(cr, px, py, 6, 6);
            setColor(cr, mix(hex(0x5a0a3a), glow, pulse));
            cairo_fill(cr);
        }});
    }
    // The core at the spiral centre.
    parts.push_back({0.5, 0, 0, [&](cairo_t* cr) {
        ellipsePath(cr, 158, 102, 15 + 2 * pulse, 15 + 2 * pulse);
        setRadial(cr, 158, 102, 0, 17,
                  {{0, hex(0xffffff)}, {0.35, hex(palette::rose)}, {0.7, glow}, {1, hex(0x3a0630)}});
        cairo_fill(cr);
    }});
    for (const Part& part : parts) {
        // Each part takes 0.12 of build to settle. Spine at build 1/18: t ≈ 0.46, so it sits
        // 60·0.54 ≈ 32 px low and is dithered at 0.3 + 0.7·0.46 ≈ 0.62.
        const double t = std::clamp((build - part.appear) / 0.12, 0.0, 1.0);
        if (t <= 0) continue;
        // Each part gets its own layer, so the dithering touches only the arriving part and not
        // what is already on c.
        Canvas layer(c.width(), c.height());
        cairo_t* cr = layer.cr();
        const double slide = 1 - t;
        cairo_translate(cr, part.fromX * slide, part.fromY * slide);
        part.draw(cr);
        if (t < 1) ditherOut(layer, 0.3 + 0.7 * t);
        c.paintCanvas(layer, 0, 0);
    }
    c.outline(hex(0x2a3a4a));
}

void boss5(const std::string& root) {
    // build = k/18 for k 1 to 19. At k 18 the last pod is only at t ≈ 0.71, and k 19 (build ≈
    // 1.06) is the first image with every part in place.
    for (int k = 1; k <= 19; ++k) {
        Canvas c(314, 344);
        drawTower(c, k / 18.0, 0);
        writeBoss(c, root, "Images/Boss5/Boss5_Anim" + std::to_string(k) + ".png", blackKey);
    }
    const char* names[6] = {"Boss5", "Boss5a", "Boss5b", "Boss5c", "Boss5d", "Boss5e"};
    for (int k = 0; k < 6; ++k) {
        Canvas c(314, 344);
        // Build 1.5 keeps every part settled; only pulse, from 0 to 1 over six images, changes the
        // pod lamps and the core's size.
        drawTower(c, 1.5, k / 5.0);
        const std::string base = std::string("Images/Boss5/") + names[k];
        writeBoss(c, root, base + ".png", blackKey);
        writeFlash(c, root, base + "_Flash.png", blackKey);
    }
}

// ---- Boss 6: the great jellyfish, in three sizes ---------------------------

void drawJelly(Canvas& c, double scale, int frame) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    // Frames 0, 1 and 2 map to pulse 0, 0.5 and 1. The bell widens from 36 to 40 and flattens from
    // 30 to 27.
    const double cx = 41, pulse = frame == 0 ? 0 : frame == 1 ? 0.5 : 1;
    const double w = 36 + 4 * pulse, h = 30 - 3 * pulse;
    // Tentacles trailing down.
    for (int k = -3; k <= 3; ++k) {
        const double x0 = cx + k * 7;
        cairo_move_to(cr, x0, 42);
        // The two control points move opposite ways by up to ±5, so the tentacles bend one way at
        // pulse 0 and the other way at 1.
        cairo_curve_to(cr, x0 + (pulse - 0.5) * 10, 56, x0 - (pulse - 0.5) * 10, 70, x0 + k * 1.5, 86);
    }
    setColor(cr, hex(0x8a2a6a));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int k = -3; k <= 3; ++k) {
        // Tentacle k ends at x0 + 1.5k, that is cx + 8.5k, and each tip dot sits there.
        ellipsePath(cr, cx + k * 7 + k * 1.5, 85, 2, 2);
        setColor(cr, hex(0xff5a6a));
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The bell.
    ellipsePath(cr, cx, 30, w, h);
    setRadial(cr, cx - 8, 20, 0, w * 1.1,
              {{0, hex(0xf0b8e8)}, {0.45, hex(0xb84aa8)}, {1, hex(0x4a1048)}});
    cairo_fill(cr);
    // Three nuclei, the brain of it.
    for (int k = -1; k <= 1; ++k) {
        // The side nuclei sit 12 out and 4 higher than the middle one.
        ellipsePath(cr, cx + k * 12, 34 - std::abs(k) * 4, 7, 7);
        setRadial(cr, cx + k * 12 - 2, 32 - std::abs(k) * 4, 0, 7,
                  {{0, hex(0xfff0a0)}, {0.5, mix(hex(0xd8e040), hex(0xff8a3a), pulse)}, {1, hex(0x6a3a10)}});
        cairo_fill(cr);
    }
    // Mandibles under the rim.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 10, 50);
        cairo_curve_to(cr, cx + side * 12, 58, cx + side * 6, 62, cx + side * 3, 64);
        cairo_line_to(cr, cx + side * 6, 54);
        cairo_close_path(cr);
        setColor(cr, hex(0xe8d8b8));
        cairo_fill(cr);
    }
    ellipsePath(cr, cx - 14, 16, 9, 4);
    setColor(cr, withAlpha(hex(0xffe0f8), 0.8));
    cairo_fill(cr);
    // The scale ends here, so the outline is traced on the scaled image at canvas size.
    cairo_restore(cr);
    c.outline(hex(0x2a0a2a));
}

void boss6(const std::string& root) {
    const char* frames[3] = {"Metroid", "Metroid1", "Metroid2"};
    const char* forms[3] = {"", "_G", "_G1"};
    for (int form = 0; form < 3; ++form) {
        for (int f = 0; f < 3; ++f) {
            // Canvas and drawing scale grow together: form 0, 1 and 2 give 82×89, 164×178 and
            // 246×267 at scales 1, 2 and 3.
            Canvas c(82 * (form + 1), 89 * (form + 1));
            drawJelly(c, form + 1, f);
            const std::string base = std::string("Images/Boss6/") + frames[f] + forms[form];
            writeBoss(c, root, base + ".png", Rgb{33, 90, 90});
            writeFlash(c, root, base + "_Touche.png", Rgb{92, 149, 149});
        }
    }
}

// ---- Boss 7: the foundry crawler --------------------------------------------

// One limb of the crawler, hip to knee to foot: a dark core, lit plating
// along its upper edge and a glowing joint, so the legs read round.
void crawlerLeg(cairo_t* cr, double hx, double hy, double kx, double ky, double fx, double fy,
                const Color& metal, const Color& ink) {
    // The same hip-knee-foot line is stroked three times: a 13-wide ink edge, a 9-wide metal body,
    // and a 3-wide highlight raised by 1.5 to 2.5 px onto the upper edge.
    const double widths[3] = {13, 9, 3};
    const Color colours[3] = {ink, metal, mix(metal, hex(0xffffff), 0.45)};
    for (int layer = 0; layer < 3; ++layer) {
        cairo_move_to(cr, hx, hy - (layer == 2 ? 2 : 0));
        cairo_line_to(cr, kx, ky - (layer == 2 ? 2.5 : 0));
        cairo_line_to(cr, fx, fy - (layer == 2 ? 1.5 : 0));
        cairo_set_line_width(cr, widths[layer]);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, colours[layer]);
        cairo_stroke(cr);
    }
    // A claw at the foot and a hot joint at the knee.
    cairo_move_to(cr, fx - 5, fy - 2);
    cairo_line_to(cr, fx, fy + 9);
    cairo_line_to(cr, fx + 5, fy - 2);
    cairo_close_path(cr);
    setColor(cr, ink);
    cairo_fill(cr);
    // The knee joint is drawn last, so it covers the bend in the strokes.
    ellipsePath(cr, kx, ky, 7, 7);
    setColor(cr, ink);
    cairo_fill(cr);
    ellipsePath(cr, kx, ky, 5, 5);
    setRadial(cr, kx - 1.5, ky - 1.5, 0, 5.5, {{0, hex(0xffe0c0)}, {0.45, hex(0xff5a2a)}, {1, hex(0x5a140a)}});
    cairo_fill(cr);
}

// `variant` 0 plain, 1 guns firing, 2 furnace flaring, 3 vents venting.
// Bronze plating lit from the upper left, darkening to the back: the same
// light as the other set pieces, so it stands as solid as they do.
void drawCrawler(Canvas& c, int variant) {
    cairo_t* cr = c.cr();
    const double cx = 150;
    const Color metal = hex(0x8a6a48), dark = hex(0x3a2a1e), ink = hex(0x140c08);
    // Six jointed legs, the rear pair swept back.
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 3; ++k) {
            // Legs at y 70, 114 and 158, with knees and feet moving outward and down for the rear
            // pairs. For k 0 on the right: hip (212, 70), knee (262, 46), foot (294, 86).
            const double y = 70 + k * 44;
            crawlerLeg(cr, cx + side * 62, y, cx + side * (112 + k * 4), y - 24 + k * 6, cx + side * 144,
                       y + 16 + k * 6, metal, ink);
        }
    }
    // The hull: a dark rim, then plating shaded across and down.
    roundedRect(cr, cx - 74, 26, 148, 168, 30);
    setColor(cr, ink);
    cairo_fill(cr);
    roundedRect(cr, cx - 70, 30, 140, 160, 26);
    setRadial(cr, cx - 34, 60, 10, 170,
              {{0, mix(metal, hex(0xfff0d8), 0.35)}, {0.45, metal}, {1, scaled(metal, 0.35)}});
    cairo_fill(cr);
    // Overlapping armour bands, each lit on its upper lip and shadowed below.
    for (int k = 0; k < 5; ++k) {
        // Bands at y 66 to 142. Each has a 4-px shadow just below a 2-px lip whose light fades
        // from 0.55 on the left to 0.05 on the right.
        const double y = 66 + k * 19;
        cairo_rectangle(cr, cx - 60, y + 3, 120, 4);
        setColor(cr, withAlpha(ink, 0.55));
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 60, y, 120, 2);
        setLinear(cr, cx - 60, 0, cx + 60, 0,
                  {{0, withAlpha(hex(0xffe8c8), 0.55)}, {0.5, withAlpha(hex(0xffe8c8), 0.25)}, {1, withAlpha(hex(0xffe8c8), 0.05)}});
        cairo_fill(cr);
        for (int r = -2; r <= 2; ++r) {
            ellipsePath(cr, cx + r * 26, y + 10, 1.6, 1.6);
            setColor(cr, mix(metal, hex(0xffffff), 0.5));
            cairo_fill(cr);
        }
    }
    // A spine of plates down the middle.
    roundedRect(cr, cx - 10, 40, 20, 118, 8);
    setLinear(cr, cx - 10, 0, cx + 10, 0, {{0, mix(metal, hex(0xffffff), 0.3)}, {0.5, metal}, {1, dark}});
    cairo_fill(cr);
    // Smokestacks: open pipes with a hot throat.
    for (int side = -1; side <= 1; side += 2) {
        const double sx = cx + side * 46;
        ellipsePath(cr, sx, 50, 13, 13);
        setRadial(cr, sx - 4, 46, 0, 14, {{0, mix(metal, hex(0xffffff), 0.4)}, {1, dark}});
        cairo_fill(cr);
        ellipsePath(cr, sx, 50, 8, 8);
        // Variant 3 turns the hot throats pale, for venting.
        setRadial(cr, sx, 51, 0, 8,
                  {{0, variant == 3 ? hex(0xf0e8e0) : hex(0xff7a2a)}, {0.6, variant == 3 ? hex(0xa89c94) : hex(0x8a200a)},
                   {1, hex(0x100806)}});
        cairo_fill(cr);
    }
    // The furnace mouth at the front (bottom), throwing its light on the hull.
    cairo_save(cr);
    roundedRect(cr, cx - 70, 30, 140, 160, 26);
    // The clip keeps the furnace glow on the plating, off the legs and the background. The restore
    // removes it; variant 2 widens the glow from 52 to 70 and raises its alpha from 0.35 to 0.55.
    cairo_clip(cr);
    c.radialGlow(cx, 176, variant == 2 ? 70 : 52, Color{1, 0.45, 0.1, variant == 2 ? 0.55 : 0.35});
    cairo_restore(cr);
    roundedRect(cr, cx - 40, 158, 80, 38, 11);
    setColor(cr, ink);
    cairo_fill(cr);
    roundedRect(cr, cx - 33, 165, 66, 25, 8);
    setLinear(cr, 0, 165, 0, 190,
              {{0, variant == 2 ? hex(0xfff4c8) : hex(0xffd070)}, {0.5, hex(0xff6a1a)}, {1, hex(0x7a1608)}});
    cairo_fill(cr);
    // Six bars, 11 apart, drawn over the glowing mouth as a grate.
    for (int k = 0; k < 6; ++k) cairo_rectangle(cr, cx - 30 + k * 11, 163, 4, 29);
    setColor(cr, ink);
    cairo_fill(cr);
    // Twin turrets on top, where its fans of bullets leave.
    for (double gx : {133.0, 167.0}) {
        ellipsePath(cr, gx, 30, 14, 14);
        setColor(cr, ink);
        cairo_fill(cr);
        ellipsePath(cr, gx, 30, 12.5, 12.5);
        setRadial(cr, gx - 4, 25, 0, 14, {{0, hex(0xe8d8c4)}, {0.5, metal}, {1, dark}});
        cairo_fill(cr);
        // Barrels run up from y 26 to 6, and variant 1 puts its muzzle flashes at their ends.
        cairo_rectangle(cr, gx - 3.5, 6, 7, 20);
        setLinear(cr, gx - 3.5, 0, gx + 3.5, 0, {{0, hex(0x8a7a6a)}, {0.4, hex(0x4a3e34)}, {1, hex(0x1a1410)}});
        cairo_fill(cr);
        if (variant == 1) {
            c.radialGlow(gx, 8, 12, Color{1, 0.95, 0.6, 0.8});
            ellipsePath(cr, gx, 8, 5, 5);
            setColor(cr, hex(0xfff4c0));
            cairo_fill(cr);
        }
    }
    c.outline(hex(0x1a100a));
}

void boss7(const std::string& root) {
    const char* names[4] = {"Boss7A", "Boss7B", "Boss7C", "Boss7D"};
    for (int k = 0; k < 4; ++k) {
        Canvas c(300, 208);
        drawCrawler(c, k);
        const std::string base = std::string("Images/Boss7/") + names[k];
        // Boss7 shares Boss4's base key but uses its own flash key.
        writeBoss(c, root, base + ".png", Rgb{0, 255, 0});
        // Under steady fire it flashes nearly every frame: a warm, lighter
        // flash keeps its plating's shading instead of a flat white.
        writeFlash(c, root, base + "_Flash.png", Rgb{59, 255, 59}, hex(0xffe8d0), 0.35);
    }
}

// ---- Boss 8: the mothership ------------------------------------------------

void drawMothership(Canvas& c, bool open, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 182;
    const Color metal = hex(0x545a7a), dark = hex(0x262a42), ink = hex(0x12142a);
    // Armoured, no weapon hurts it: its lights stay grey until it opens.
    const Color light = open ? hex(palette::magenta) : hex(palette::steelLight);
    // Spires at the back.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, cx + k * 40 - 8, 120);
        // Spire tips rise toward the centre: y 10 for k 0 and 54 for k ±2.
        cairo_line_to(cr, cx + k * 40, 10 + std::abs(k) * 22);
        cairo_line_to(cr, cx + k * 40 + 8, 120);
        cairo_close_path(cr);
        fillAcross(cr, cx + k * 40 - 8, cx + k * 40 + 8, metal);
        ellipsePath(cr, cx + k * 40, 14 + std::abs(k) * 22, 3, 3);
        // +6 keeps the sum positive for k down to −2, so % yields 0 to 2. Frame 0 lights only the
        // centre spire, frame 1 k −1 and 2, frame 2 k −2 and 1.
        setColor(cr, (frame + k + 6) % 3 == 0 ? hex(palette::red) : hex(0x5a1a24));
        cairo_fill(cr);
    }
    // The great hull: wide shoulders carrying the gun decks, a prow below.
    auto hull = [&]() {
        // The widest point, 182 out, spans the 364-wide canvas; the hull runs from y 100 to 388.
        const double pts[][2] = {{0, 100}, {70, 110}, {150, 130}, {180, 160}, {182, 250},
                                 {150, 270}, {90, 300}, {40, 360}, {0, 388}};
        cairo_move_to(cr, cx, pts[0][1]);
        for (const auto& p : pts) cairo_line_to(cr, cx + p[0], p[1]);
        for (int k = 8; k >= 0; --k) cairo_line_to(cr, cx - pts[k][0], pts[k][1]);
        cairo_close_path(cr);
    };
    hull();
    setLinear(cr, 0, 100, 0, 388, {{0, hex(0x7a80a0)}, {0.5, metal}, {1, dark}});
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    for (int k = 0; k < 6; ++k) {
        cairo_move_to(cr, cx - 170 + k * 8, 150 + k * 20);
        cairo_line_to(cr, cx + 170 - k * 8, 150 + k * 20);
    }
    setColor(cr, ink);
    cairo_stroke(cr);
    hull();
    setColor(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The fourteen gun ports.
    const double guns[14][2] = {{68, 153}, {279, 153}, {4, 165},  {110, 180}, {237, 180},
                                {344, 165}, {30, 184}, {318, 184}, {69, 194}, {277, 194},
                                {7, 238},  {340, 238}, {55, 249}, {292, 249}};
    for (int k = 0; k < 14; ++k) {
        // The table gives the top-left of each 16-px port; adding 8 finds its centre.
        const double gx = guns[k][0] + 8, gy = guns[k][1] + 8;
        ellipsePath(cr, gx, gy, 8, 8);
        setColor(cr, ink);
        cairo_fill(cr);
        ellipsePath(cr, gx, gy, 5, 5);
        // One port in three shows a pale flash, and the set moves by one each frame.
        setColor(cr, (k + frame) % 3 == 0 ? hex(0xffd0c8) : hex(palette::red));
        cairo_fill(cr);
    }
    // The heart: behind armoured petals until it opens.
    const double hy = 300;
    ellipsePath(cr, cx, hy, 46, 46);
    setColor(cr, ink);
    cairo_fill(cr);
    if (open) {
        ellipsePath(cr, cx, hy, 40, 40);
        setRadial(cr, cx, hy, 0, 40,
                  {{0, hex(0xffffff)}, {0.25, hex(palette::rose)}, {0.6, light}, {1, hex(0x3a0630)}});
        cairo_fill(cr);
        // The dark pupil grows by 3 each frame, from 10×16 to 16×22.
        ellipsePath(cr, cx, hy, 10 + 3 * frame, 16 + 3 * frame);
        setColor(cr, hex(0x2a0420));
        cairo_fill(cr);
    }
    for (int k = 0; k < 6; ++k) {
        const double a = k * pi / 3 + frame * 0.12;
        cairo_save(cr);
        cairo_translate(cr, cx, hy);
        cairo_rotate(cr, a);
        // Closed, the petals start at the centre and meet as a solid rosette. Open, they start at
        // 36, leaving the core visible inside.
        cairo_move_to(cr, open ? 36 : 0, 0);
        cairo_line_to(cr, 44, -22);
        cairo_line_to(cr, 44, 22);
        cairo_close_path(cr);
        cairo_restore(cr);
        fillAcross(cr, cx - 44, cx + 44, metal, 0.4);
    }
    // Wing lights that run through the three images.
    for (int k = 0; k < 9; ++k) {
        // As with the ports, one lamp in three is fully on and the rest sit at 0.25. The closed
        // ship mixes toward grey, so its lights stay grey.
        const double on = (k + frame) % 3 == 0 ? 1 : 0.25;
        for (int side = -1; side <= 1; side += 2) {
            ellipsePath(cr, cx + side * (30 + k * 16), 120 + k * 4.5, 2.5, 2.5);
            setColor(cr, mix(dark, light, on));
            cairo_fill(cr);
        }
    }
    c.outline(hex(0x30344e));
}

void boss8(const std::string& root) {
    for (int open = 0; open < 2; ++open) {
        for (int f = 0; f < 3; ++f) {
            Canvas c(364, 390);
            drawMothership(c, open, f);
            // Closed images get an "a" suffix (Boss81a to Boss83a) and open ones none, and only
            // the open flash images use a different key.
            const std::string base = "Images/Boss8/Boss8" + std::to_string(f + 1) + (open ? "" : "a");
            writeBoss(c, root, base + ".png", blackKey);
            writeFlash(c, root, base + "_Flash.png", open ? Rgb{29, 29, 29} : blackKey);
        }
    }
}

// ---- Boss 9: the mask -------------------------------------------------------

void drawMask(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 24, cy = 24;
    // Over 14 frames the halo turns by one blade spacing, 2π/9 (40°), so frame 14 would match
    // frame 0 and the loop closes.
    const double turn = frame * (2 * pi / 9) / 14;
    // 1 at frame 0, 0 at frame 7, then back up.
    const double pulse = 0.5 + 0.5 * std::cos(2 * pi * frame / 14.0);
    // A halo of nine blades, the emblem itself turned against us.
    for (int k = 0; k < 9; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, turn + k * 2 * pi / 9);
        // Blade shapes use units of 23 px: they span radius 0.55 to 1.0, about 12.7 to 23 px,
        // inside the 48-px canvas centred at 24.
        cairo_scale(cr, 23, 23);
        cairo_move_to(cr, 0.55, 0.02);
        cairo_curve_to(cr, 0.66, -0.16, 0.84, -0.2, 1.0, -0.1);
        cairo_line_to(cr, 0.9, 0.04);
        cairo_curve_to(cr, 0.8, -0.02, 0.7, 0.02, 0.62, 0.14);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    // All nine blades were built as one path and are filled together here.
    setColor(cr, mix(hex(0x8a1a6a), hex(palette::magenta), pulse));
    cairo_fill(cr);
    // The mask.
    cairo_move_to(cr, cx, cy - 14);
    cairo_curve_to(cr, cx + 11, cy - 14, cx + 12, cy - 2, cx + 10, cy + 6);
    cairo_curve_to(cr, cx + 7, cy + 14, cx + 3, cy + 15, cx, cy + 15);
    cairo_curve_to(cr, cx - 3, cy + 15, cx - 7, cy + 14, cx - 10, cy + 6);
    cairo_curve_to(cr, cx - 12, cy - 2, cx - 11, cy - 14, cx, cy - 14);
    cairo_close_path(cr);
    setRadial(cr, cx - 3, cy - 6, 0, 18, {{0, hex(0xf4ecf8)}, {0.6, hex(0xb8a8c8)}, {1, hex(0x4a3a5a)}});
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 2, cy - 3);
        cairo_line_to(cr, cx + side * 8.5, cy - 6);
        cairo_line_to(cr, cx + side * 7, cy);
        cairo_close_path(cr);
        setColor(cr, hex(0x1a0818));
        cairo_fill(cr);
        ellipsePath(cr, cx + side * 5.5, cy - 3, 1.6, 1.6);
        setColor(cr, mix(hex(palette::red), hex(palette::gold), pulse));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 4, cy + 8);
    cairo_curve_to(cr, cx - 2, cy + 10, cx + 2, cy + 10, cx + 4, cy + 8);
    setColor(cr, hex(0x3a1a3a));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    c.outline(hex(0x2a0a2a));
}

void boss9(const std::string& root) {
    const char* names[14] = {"Boss91", "Boss92", "Boss93", "Boss94",  "Boss95",  "Boss96",  "Boss97",
                             "Boss98", "Boss99", "Boss99A", "Boss99B", "Boss99C", "Boss99D", "Boss99E"};
    for (int k = 0; k < 14; ++k) {
        Canvas c(48, 48);
        drawMask(c, k);
        const std::string base = std::string("Images/Boss9/") + names[k];
        writeBoss(c, root, base + ".png", blackKey);
        writeFlash(c, root, base + "_Flash.png", Rgb{59, 59, 59});
    }
}

}  // namespace

// Draws and writes the nine bosses in turn. Each one builds and writes its own canvases, so they
// pass no state to one another.
void generateBossArt(const std::string& root) {
    boss1(root);
    boss2(root);
    boss3(root);
    boss4(root);
    boss5(root);
    boss6(root);
    boss7(root);
    boss8(root);
    boss9(root);
}
