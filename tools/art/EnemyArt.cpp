// The regular enemies, seen from above and flying down the screen, with
// their hit-flash images.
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

// ---- DarkBird --------------------------------------------------------

// A dark raven-demon: feathered wings with a violet sheen on their leading
// edges, a bone beak, swept horns and burning eyes. `phase` 0..1 runs one
// wing beat; seen from above, the wings look shortest at the top and the
// bottom of the stroke.
void drawDarkBird(Canvas& c, double phase) {
    cairo_t* cr = c.cr();
    const double cx = 31, cy = 21;
    const double beat = std::cos(2 * pi * phase);  // 1 wings up, -1 wings down
    const double span = 0.74 + 0.26 * (1 - std::fabs(beat));
    const double lift = std::sin(2 * pi * phase) * 0.6;
    const Color wingRoot = hex(0x3c2658), wingTip = hex(0x1c1230), sheen = hex(0xa070e0);

    // Tail fan behind the body.
    cairo_move_to(cr, cx - 3, cy - 8);
    cairo_line_to(cr, cx - 7, cy - 19);
    cairo_line_to(cr, cx - 3, cy - 16);
    cairo_line_to(cr, cx, cy - 21);
    cairo_line_to(cr, cx + 3, cy - 16);
    cairo_line_to(cr, cx + 7, cy - 19);
    cairo_line_to(cr, cx + 3, cy - 8);
    cairo_close_path(cr);
    setLinear(cr, 0, cy - 21, 0, cy - 8, {{0, wingTip}, {1, wingRoot}});
    cairo_fill(cr);

    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * 3, cy - 1);
        const double reach = side * 28 * span, chord = 17;
        const double light = 0.5 + 0.35 * beat;  // raised wings catch the dusk light
        const double wingLift = lift + 0.2 * beat;
        featherWing(cr, reach, chord, wingLift, 5);
        // Lit along the leading edge, dark toward the ragged trailing edge.
        setLinear(cr, 0, 0.45 * chord, 0, -0.8 * chord,
                  {{0, mix(sheen, hex(palette::white), 0.15 * light)},
                   {0.18, mix(wingRoot, sheen, 0.35 + 0.3 * light)},
                   {0.45, wingRoot},
                   {1, wingTip}});
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        // Feather shafts fanning from the wrist.
        for (int k = 1; k <= 4; ++k) {
            cairo_move_to(cr, side * 3 * k, 3);
            cairo_line_to(cr, reach * (0.2 + 0.2 * k), (-0.75 + 0.08 * k - wingLift * 0.5) * chord);
        }
        setColor(cr, withAlpha(hex(0x0e0818), 0.85));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // Body, head and beak.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 2);
    cairo_scale(cr, 6, 11);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
    setLinear(cr, cx - 6, 0, cx + 6, 0, {{0, hex(0x24163a)}, {0.4, hex(0x4a3070)}, {1, hex(0x1a1028)}});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 12, 5, 0, 2 * pi);
    setRadial(cr, cx - 1, cy + 11, 0, 5, {{0, hex(0x5a3c82)}, {1, hex(0x24163a)}});
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        // Horns swept back along the head.
        cairo_move_to(cr, cx + side * 3, cy + 10);
        cairo_curve_to(cr, cx + side * 6, cy + 8, cx + side * 8, cy + 5, cx + side * 8, cy + 1);
        cairo_line_to(cr, cx + side * 5, cy + 7);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xc8b8a0));
    cairo_fill(cr);
    cairo_move_to(cr, cx - 2.5, cy + 15);
    cairo_line_to(cr, cx, cy + 22);
    cairo_line_to(cr, cx + 2.5, cy + 15);
    cairo_close_path(cr);
    setLinear(cr, 0, cy + 15, 0, cy + 22, {{0, hex(0xe8d8b0)}, {1, hex(0x8a6a48)}});
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_rectangle(cr, cx + side * 2.5 - 1, cy + 12, 2, 2);
        setColor(cr, hex(0xff3040));
        cairo_fill(cr);
        cairo_rectangle(cr, cx + side * 2.5 - (side < 0 ? 1 : 0), cy + 12, 1, 1);
        setColor(cr, hex(0xffd0c0));
        cairo_fill(cr);
    }
    // A light violet rim keeps the dark bird readable over the dark town.
    c.outline(hex(0xc49af4));
}

void darkBirds(const std::string& root) {
    for (int f = 0; f < 5; ++f) {
        const std::string base = "Images/DarkBird/DarkBird" + std::to_string(f + 1);
        Canvas c(62, 45);
        drawDarkBird(c, f / 5.0);
        writeKeyedPng(c, root, base + ".png", magentaKey);
        lightUp(c, hex(0xfff0ff), 0.7);
        writeKeyedPng(c, root, base + "_Flash.png", Rgb{255, 49, 255});
    }
}

// ---- Shared bits -----------------------------------------------------

// Writes a sprite, then the same picture lit for its hit flash (when the
// type has flash files of its own).
void writeWithFlash(Canvas& c, const std::string& root, const std::string& path, const Rgb& key,
                    const std::string& flashPath, const Rgb& flashKey,
                    const Color& tint = hex(0xfff4ff), double amount = 0.7) {
    writeKeyedPng(c, root, path, key);
    if (flashPath.empty()) return;
    lightUp(c, tint, amount);
    writeKeyedPng(c, root, flashPath, flashKey);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

void fillShaded(cairo_t* cr, double x0, double x1, const Color& c, double light = 0.35) {
    setLinear(cr, x0, 0, x1, 0,
              {{0, scaled(c, 0.6)}, {0.4, mix(c, hex(0xffffff), light)}, {1, scaled(c, 0.55)}});
    cairo_fill(cr);
}

// ---- DarkDiable: a winged imp ------------------------------------------
// Only weapon C hurts it: amber edges its wings and its chest wears the
// three dots, on a soot-brown body that points to no weapon.

void drawDiable(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 20.5, cy = 19;
    const double up = frame ? -1 : 1;
    const Color red = hex(0x6a5a58), dark = hex(0x2a2224);
    // Bat wings.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 4, cy - 4);
        cairo_line_to(cr, cx + side * 19, cy - 9 - up * 4);
        cairo_line_to(cr, cx + side * 17, cy - 1 - up * 2);
        cairo_line_to(cr, cx + side * 20, cy + 4 - up * 1);
        cairo_line_to(cr, cx + side * 14, cy + 3);
        cairo_line_to(cr, cx + side * 15, cy + 8 + up);
        cairo_line_to(cr, cx + side * 5, cy + 4);
        cairo_close_path(cr);
        setLinear(cr, cx, 0, cx + side * 20, 0, {{0, hex(0x4a3e40)}, {1, dark}});
        cairo_fill(cr);
        cairo_move_to(cr, cx + side * 4, cy - 4);
        cairo_line_to(cr, cx + side * 19, cy - 9 - up * 4);
        setColor(cr, weaponColour(Weapon::C));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Tail curling behind.
    cairo_move_to(cr, cx, cy - 4);
    cairo_curve_to(cr, cx + 2, cy - 12, cx - 6, cy - 14, cx - 3, cy - 18);
    setColor(cr, dark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 3, cy - 18.5);
    cairo_line_to(cr, cx - 6, cy - 16);
    cairo_line_to(cr, cx - 1, cy - 15.5);
    cairo_close_path(cr);
    setColor(cr, red);
    cairo_fill(cr);
    // Body and head.
    ellipse(cr, cx, cy + 1, 5.5, 7);
    fillShaded(cr, cx - 5.5, cx + 5.5, red);
    ellipse(cr, cx, cy + 9, 5, 4.5);
    fillShaded(cr, cx - 5, cx + 5, red, 0.45);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 3, cy + 6.5);
        cairo_curve_to(cr, cx + side * 6, cy + 5, cx + side * 7.5, cy + 3, cx + side * 7, cy);
        cairo_line_to(cr, cx + side * 4.5, cy + 5);
        cairo_close_path(cr);
        setColor(cr, hex(0xf0e0c0));
        cairo_fill(cr);
        cairo_rectangle(cr, cx + side * 2.2 - 1, cy + 9.5, 2, 2);
        setColor(cr, hex(palette::gold));
        cairo_fill(cr);
    }
    drawWeaponMarker(cr, cx, cy - 3, 20, Weapon::C, Marker::Only);
    // Grin.
    cairo_move_to(cr, cx - 2.5, cy + 12);
    cairo_line_to(cr, cx, cy + 13);
    cairo_line_to(cr, cx + 2.5, cy + 12);
    setColor(cr, hex(0x2a0408));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    c.outline(hex(0x3a0610));
}

// ---- DarkVoltaPlane: a heavy four-engined bomber ------------------------

void drawVoltaPlane(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 117;
    const Color hull = hex(0x5a5a6e), hullDark = hex(0x2a2a3a), trim = hex(palette::red);
    // Main wing.
    cairo_move_to(cr, cx - 20, 70);
    cairo_line_to(cr, cx - 114, 118);
    cairo_line_to(cr, cx - 112, 140);
    cairo_line_to(cr, cx - 20, 128);
    cairo_line_to(cr, cx + 20, 128);
    cairo_line_to(cr, cx + 112, 140);
    cairo_line_to(cr, cx + 114, 118);
    cairo_line_to(cr, cx + 20, 70);
    cairo_close_path(cr);
    setLinear(cr, 0, 70, 0, 140, {{0, hex(0x7a7a90)}, {0.5, hull}, {1, hullDark}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x16161e));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Tailplane, at the top: the bomber flies down the screen.
    cairo_move_to(cr, cx - 10, 16);
    cairo_line_to(cr, cx - 52, 8);
    cairo_line_to(cr, cx - 52, 22);
    cairo_line_to(cr, cx - 10, 40);
    cairo_line_to(cr, cx + 10, 40);
    cairo_line_to(cr, cx + 52, 22);
    cairo_line_to(cr, cx + 52, 8);
    cairo_line_to(cr, cx + 10, 16);
    cairo_close_path(cr);
    setColor(cr, hull);
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x16161e));
    cairo_stroke(cr);
    // Four engines with spinning props.
    for (double ex : {-78.0, -44.0, 44.0, 78.0}) {
        cairo_rectangle(cr, cx + ex - 7, 86, 14, 44);
        fillShaded(cr, cx + ex - 7, cx + ex + 7, hull);
        cairo_rectangle(cr, cx + ex - 7, 86, 14, 44);
        setColor(cr, hex(0x16161e));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        ellipse(cr, cx + ex, 132, 5, 4);
        setColor(cr, hex(0x202028));
        cairo_fill(cr);
        // The blur disc of the props, turned between the two images.
        const double a = frame ? 0.5 : -0.1;
        for (int b = 0; b < 3; ++b) {
            const double ang = a + b * 2 * pi / 3;
            cairo_move_to(cr, cx + ex, 134);
            cairo_line_to(cr, cx + ex + std::cos(ang) * 17, 134 + std::sin(ang) * 4);
        }
        setColor(cr, hex(0xb0b0c0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        ellipse(cr, cx + ex, 134, 17, 4);
        setColor(cr, withAlpha(hex(0x9090a8), 0.35));
        cairo_fill(cr);
    }
    // Fuselage with its glazed nose at the bottom.
    cairo_move_to(cr, cx, 2);
    cairo_curve_to(cr, cx + 14, 10, cx + 17, 40, cx + 17, 110);
    cairo_curve_to(cr, cx + 17, 170, cx + 12, 200, cx, 214);
    cairo_curve_to(cr, cx - 12, 200, cx - 17, 170, cx - 17, 110);
    cairo_curve_to(cr, cx - 17, 40, cx - 14, 10, cx, 2);
    cairo_close_path(cr);
    fillShaded(cr, cx - 17, cx + 17, hull, 0.3);
    cairo_move_to(cr, cx, 2);
    cairo_curve_to(cr, cx + 14, 10, cx + 17, 40, cx + 17, 110);
    cairo_curve_to(cr, cx + 17, 170, cx + 12, 200, cx, 214);
    cairo_curve_to(cr, cx - 12, 200, cx - 17, 170, cx - 17, 110);
    cairo_curve_to(cr, cx - 17, 40, cx - 14, 10, cx, 2);
    setColor(cr, hex(0x16161e));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, cx, 196, 9, 12);
    setLinear(cr, 0, 184, 0, 208, {{0, hex(0xffd8a0)}, {1, hex(0xb0603a)}});
    cairo_fill(cr);
    // Red stripes and lit gun blisters under the wings (the volley's two origins).
    for (double gx : {-18.0, 18.0}) {
        ellipse(cr, cx + gx, 92 + 8, 6, 6);
        setColor(cr, hex(0x30303c));
        cairo_fill(cr);
        ellipse(cr, cx + gx, 100, 3, 3);
        setColor(cr, frame ? hex(palette::amber) : hex(0xff6a30));
        cairo_fill(cr);
    }
    for (double sx : {-100.0, 92.0}) {
        cairo_rectangle(cr, cx + sx, 120, 8, 16);
        setColor(cr, trim);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, cx - 2, 40, 4, 60);
    setColor(cr, trim);
    cairo_fill(cr);
}

// ---- DarkLibel: a dragonfly --------------------------------------------
// Weapon A hurts it most: rose spots at its wing tips and the V on its
// thorax, on slate-blue wings and a dark body that point to no weapon.

void drawLibel(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 80;
    const double sweep[3] = {-0.22, 0.0, 0.22};
    // Four wings from the thorax, beating between the images.
    for (int pair = 0; pair < 2; ++pair) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, cx + side * 5, 62 + pair * 10);
            cairo_rotate(cr, side * (sweep[frame] + (pair ? 0.28 : -0.12)));
            ellipse(cr, side * 38, 0, 38, pair ? 8 : 9.5);
            setLinear(cr, 0, 0, side * 76, 0,
                      {{0, withAlpha(hex(0x96a4d4), 0.95)}, {1, withAlpha(hex(0x48528a), 0.95)}});
            cairo_fill(cr);
            // Veins.
            for (int k = 1; k <= 4; ++k) {
                cairo_move_to(cr, side * 4, 0);
                cairo_line_to(cr, side * 74, (k - 2.5) * 2.6);
            }
            setColor(cr, hex(0x1a1e3a));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            ellipse(cr, side * 62, -2, 5, 3);
            setColor(cr, weaponColour(Weapon::A));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    // Segmented tail up the screen, thorax and head toward the bottom.
    for (int k = 0; k < 8; ++k) {
        const double y = 6 + k * 6.5;
        ellipse(cr, cx, y + 3, 3.2 + k * 0.15, 3.6);
        setColor(cr, k % 2 ? hex(0x3a3e52) : hex(0x585c74));
        cairo_fill(cr);
    }
    ellipse(cr, cx, 72, 9, 13);
    fillShaded(cr, cx - 9, cx + 9, hex(0x5a5e78), 0.4);
    drawWeaponMarker(cr, cx, 72, 16, Weapon::A);
    ellipse(cr, cx, 90, 8, 6);
    fillShaded(cr, cx - 8, cx + 8, hex(0x40445a));
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * 6, 92, 5.5, 5.5);
        setRadial(cr, cx + side * 6 - 1, 90, 0, 6,
                  {{0, hex(0xe8eaf4)}, {0.5, hex(0x8a90b0)}, {1, hex(0x262a44)}});
        cairo_fill(cr);
    }
    // Mandibles where its shots leave.
    cairo_move_to(cr, cx - 4, 96);
    cairo_line_to(cr, cx - 1, 103);
    cairo_line_to(cr, cx + 1, 103);
    cairo_line_to(cr, cx + 4, 96);
    setColor(cr, hex(0xc8a060));
    cairo_fill(cr);
    // A pale rim lifts it off the cave's dark rock.
    c.outline(hex(0xa8b0d8));
}

// ---- DarkPlane: a twin-gun attack plane ---------------------------------
// Weapon A hurts it most: the V on each wing, on a brown hull whose lights
// are white, so nothing else on it points to a weapon.

void drawDarkPlane(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 82;
    const Color hull = hex(0x6a5a4a), ink = hex(0x1a1412);
    cairo_move_to(cr, cx - 12, 30);
    cairo_line_to(cr, cx - 80, 52);
    cairo_line_to(cr, cx - 78, 68);
    cairo_line_to(cr, cx - 12, 64);
    cairo_line_to(cr, cx + 12, 64);
    cairo_line_to(cr, cx + 78, 68);
    cairo_line_to(cr, cx + 80, 52);
    cairo_line_to(cr, cx + 12, 30);
    cairo_close_path(cr);
    setLinear(cr, 0, 30, 0, 68, {{0, mix(hull, hex(0xffffff), 0.25)}, {1, scaled(hull, 0.6)}});
    cairo_fill_preserve(cr);
    setColor(cr, ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 8, 6);
    cairo_line_to(cr, cx - 30, 2);
    cairo_line_to(cr, cx - 30, 12);
    cairo_line_to(cr, cx - 8, 20);
    cairo_line_to(cr, cx + 8, 20);
    cairo_line_to(cr, cx + 30, 12);
    cairo_line_to(cr, cx + 30, 2);
    cairo_line_to(cr, cx + 8, 6);
    cairo_close_path(cr);
    setColor(cr, hull);
    cairo_fill_preserve(cr);
    setColor(cr, ink);
    cairo_stroke(cr);
    // Engine nacelles carrying the two guns.
    for (double gx : {62.0 - cx, 99.0 - cx}) {
        cairo_rectangle(cr, cx + gx - 6, 40, 12, 52);
        fillShaded(cr, cx + gx - 6, cx + gx + 6, scaled(hull, 0.9));
        cairo_rectangle(cr, cx + gx - 6, 40, 12, 52);
        setColor(cr, ink);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx + gx - 1.5, 88, 3, 10);
        setColor(cr, hex(0x2a2a2a));
        cairo_fill(cr);
        ellipse(cr, cx + gx, 90, 3.5, 3.5);
        setColor(cr, frame ? hex(0xfff4e8) : hex(0x9a8c80));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx, 0);
    cairo_curve_to(cr, cx + 10, 6, cx + 11, 40, cx + 11, 70);
    cairo_curve_to(cr, cx + 11, 90, cx + 6, 102, cx, 106);
    cairo_curve_to(cr, cx - 6, 102, cx - 11, 90, cx - 11, 70);
    cairo_curve_to(cr, cx - 11, 40, cx - 10, 6, cx, 0);
    cairo_close_path(cr);
    fillShaded(cr, cx - 11, cx + 11, hull);
    ellipse(cr, cx, 78, 5, 9);
    setLinear(cr, 0, 69, 0, 87, {{0, hex(0xbfe8ff)}, {1, hex(0x3a6a9a)}});
    cairo_fill(cr);
    for (double sx : {-54.0, 54.0}) drawWeaponMarker(cr, cx + sx, 55, 18, Weapon::A);
    // Exhaust flicker at the tail.
    ellipse(cr, cx, 2, 3, frame ? 2.5 : 1.5);
    setColor(cr, hex(0xfff0dc));
    cairo_fill(cr);
    c.outline(hex(0x1a1412));
}

// ---- DarkCityPlane: small jets climbing from below ----------------------
// Weapon C hurts them most: amber trim and the three dots on the fuselage.

void drawCityPlane(Canvas& c, double bank, double flame) {
    FighterLook look;
    look.hullLight = hex(0xb0a0a8);
    look.hullDark = hex(0x3a2a34);
    look.outline = hex(0x180c14);
    look.trim = hex(palette::amber);
    look.canopy = hex(0xbfe8ff);
    look.wingLight = hex(palette::weaponC);
    look.trim = hex(palette::weaponC);
    look.flameCore = hex(0xfff0c8);
    look.flameOuter = hex(0xff8a2a);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, 1, 1.55);
    drawFighter(cr, 18, 14.5, 28, bank, flame, look);
    cairo_restore(cr);
    drawWeaponMarker(cr, 18, 30, 20, Weapon::C);
    // A pale rim lifts the small jets off the dark roofs.
    c.outline(hex(0xe0c4cc));
}

// ---- DarkRobot: a small walker -------------------------------------------

void drawRobot(Canvas& c, int step) {
    cairo_t* cr = c.cr();
    const double cx = 24, cy = 24;
    const double swing = step == 0 ? 0 : step == 1 ? 4 : -4;
    for (int side = -1; side <= 1; side += 2) {
        cairo_rectangle(cr, cx + side * 9 - 3, cy - 4 + side * swing, 6, 18);
        fillShaded(cr, cx + side * 9 - 3, cx + side * 9 + 3, hex(0x5a6a5a));
    }
    roundedRect(cr, cx - 12, cy - 10, 24, 20, 4);
    fillShaded(cr, cx - 12, cx + 12, hex(0x7a8a6a));
    ellipse(cr, cx, cy + 2, 5, 5);
    setColor(cr, hex(0x7aff5a));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_rectangle(cr, cx + side * 15 - 2.5, cy - 6, 5, 14);
        fillShaded(cr, cx + side * 15 - 2.5, cx + side * 15 + 2.5, hex(0x4a5a4a));
    }
    c.outline(hex(0x142014));
}

// ---- DarkAlien: blue drifters that turn red and charge ------------------

// Drawn facing down; `red` when it charges.
void drawAlien(Canvas& c, bool red, double facing) {
    cairo_t* cr = c.cr();
    const Color body = red ? hex(0xd8304a) : hex(0x3a7ae8);
    const Color dark = red ? hex(0x5a0c1c) : hex(0x142a6a);
    const Color glow = red ? hex(palette::gold) : hex(palette::ice);
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, facing);
    // Trailing tentacles behind (up, before turning).
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, k * 4, -4);
        cairo_curve_to(cr, k * 5 + 3, -12, k * 5 - 3, -16, k * 6, -22);
    }
    setColor(cr, dark);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Saucer rim and dome.
    ellipse(cr, 0, 2, 17, 12);
    setRadial(cr, -4, -2, 0, 18, {{0, mix(body, hex(0xffffff), 0.35)}, {0.6, body}, {1, dark}});
    cairo_fill(cr);
    for (int k = 0; k < 8; ++k) {
        const double a = k * pi / 4;
        ellipse(cr, std::cos(a) * 13, 2 + std::sin(a) * 8.5, 1.6, 1.6);
    }
    setColor(cr, glow);
    cairo_fill(cr);
    ellipse(cr, 0, 6, 8, 7);
    setColor(cr, dark);
    cairo_fill(cr);
    // One big eye looking where it flies.
    ellipse(cr, 0, 8, 5.5, 5);
    setRadial(cr, 0, 8, 0, 5.5, {{0, hex(0xffffff)}, {0.5, glow}, {1, body}});
    cairo_fill(cr);
    ellipse(cr, 0, 10, 2, 2.4);
    setColor(cr, hex(0x100818));
    cairo_fill(cr);
    cairo_restore(cr);
    c.outline(red ? hex(0x40081a) : hex(0x0c1a4a));
}

// ---- DarkFleche: arrows rising from below ---------------------------------

void drawFleche(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 32;
    // Arrowhead up, fletching at the bottom, a light running down the shaft.
    cairo_move_to(cr, cx, 1);
    cairo_line_to(cr, cx + 22, 30);
    cairo_line_to(cr, cx + 8, 26);
    cairo_line_to(cr, cx + 6, 58);
    cairo_line_to(cr, cx + 22, 76);
    cairo_line_to(cr, cx + 6, 72);
    cairo_line_to(cr, cx, 80);
    cairo_line_to(cr, cx - 6, 72);
    cairo_line_to(cr, cx - 22, 76);
    cairo_line_to(cr, cx - 6, 58);
    cairo_line_to(cr, cx - 8, 26);
    cairo_line_to(cr, cx - 22, 30);
    cairo_close_path(cr);
    setLinear(cr, cx - 22, 0, cx + 22, 0,
              {{0, hex(0x2a3a6a)}, {0.45, hex(0x8aa8e0)}, {0.55, hex(0x5a7ac0)}, {1, hex(0x1a2a5a)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x0e1638));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, 6);
    cairo_line_to(cr, cx, 74);
    setColor(cr, hex(0x20306a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
        const double y = 12 + k * 11;
        const int dist = std::abs(k - frame);
        const double lit = dist == 0 ? 1 : dist == 1 ? 0.45 : 0.12;
        cairo_rectangle(cr, cx - 2, y, 4, 6);
        setColor(cr, mix(hex(0x20306a), hex(palette::cyan), lit));
        cairo_fill(cr);
    }
    ellipse(cr, cx, 34, 4, 4);
    setColor(cr, hex(palette::ice));
    cairo_fill(cr);
    // A pale blue rim over the dark of space.
    c.outline(hex(0xa8dcff));
}

// ---- DarkBloc: an armoured falling block -------------------------------

void drawBloc(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 1, 1, 28, 28);
    setLinear(cr, 0, 1, 30, 29, {{0, hex(0x9a9ab0)}, {0.5, hex(0x5a5a70)}, {1, hex(0x2e2e3c)}});
    cairo_fill(cr);
    cairo_rectangle(cr, 1.5, 1.5, 27, 27);
    setColor(cr, hex(0x1a1a24));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 6, 6, 18, 18);
    cairo_clip(cr);
    setColor(cr, hex(0x2a2a36));
    cairo_paint(cr);
    for (double s = -18; s < 24; s += 6) {
        cairo_move_to(cr, 6 + s, 24);
        cairo_line_to(cr, 9 + s, 24);
        cairo_line_to(cr, 27 + s, 6);
        cairo_line_to(cr, 24 + s, 6);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0x8a90a8));  // grey, not amber: no weapon hurts a block
    cairo_fill(cr);
    cairo_restore(cr);
    for (double x : {3.5, 26.5})
        for (double y : {3.5, 26.5}) {
            cairo_arc(cr, x, y, 1.3, 0, 2 * pi);
            setColor(cr, hex(0xc8c8d8));
            cairo_fill(cr);
        }
    ellipse(cr, 15, 15, 4, 4);
    setColor(cr, hex(0x1a1a24));
    cairo_fill(cr);
    ellipse(cr, 15, 15, 2.6, 2.6);
    setColor(cr, frame ? hex(0xff3040) : hex(0x6a1820));
    cairo_fill(cr);
    // A pale steel rim over the dark of space.
    c.outline(hex(0xd4d4e6));
}

// ---- DarkMetroid: drifting jellyfish --------------------------------------

void drawMetroid(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 16, squash = frame ? 0.9 : 1.0;
    // Tentacles hang toward the bottom, the way it falls.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, cx + k * 3.5, 15);
        cairo_curve_to(cr, cx + k * 4 + (frame ? 2 : -2), 20, cx + k * 4 - (frame ? 2 : -2), 24,
                       cx + k * 4.5, 28);
    }
    setColor(cr, hex(0x5a4aa0));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    ellipse(cr, cx, 10, 13 * squash + (frame ? 1 : 0), 9 * squash);
    setRadial(cr, cx - 3, 7, 0, 14,
              {{0, hex(0xc8b8f8)}, {0.5, hex(0x7a58d8)}, {1, hex(0x3a2a8a)}});
    cairo_fill(cr);
    // Three nuclei glowing inside the bell.
    for (int k = -1; k <= 1; ++k) {
        ellipse(cr, cx + k * 4.5, 11 - std::abs(k) * 1.5, 2.4, 2.4);
        setColor(cr, frame ? hex(0xff5060) : hex(0xd02a48));
        cairo_fill(cr);
    }
    ellipse(cr, cx - 4, 6, 3, 1.6);
    setColor(cr, hex(0xf0d0f0));
    cairo_fill(cr);
    // A pale rim over the hive's dark cells.
    c.outline(hex(0xc8c0f4));  // violet-blue, away from weapon A's rose
}

// ---- DarkAvionDuo: twin-fuselage dive bombers -----------------------------

void drawAvionDuo(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const Color hull = hex(0x7a6a5a), dark = hex(0x3a2e28), ink = hex(0x160e0a);
    // Joined wing.
    cairo_move_to(cr, 4, 50);
    cairo_line_to(cr, 88, 50);
    cairo_line_to(cr, 90, 64);
    cairo_line_to(cr, 2, 64);
    cairo_close_path(cr);
    setLinear(cr, 0, 50, 0, 64, {{0, mix(hull, hex(0xffffff), 0.2)}, {1, dark}});
    cairo_fill_preserve(cr);
    setColor(cr, ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double fx : {22.0, 70.0}) {
        // Tail fins (top) and fuselage pointing down.
        cairo_move_to(cr, fx - 14, 10);
        cairo_line_to(cr, fx + 14, 10);
        cairo_line_to(cr, fx + 6, 22);
        cairo_line_to(cr, fx - 6, 22);
        cairo_close_path(cr);
        setColor(cr, hull);
        cairo_fill_preserve(cr);
        setColor(cr, ink);
        cairo_stroke(cr);
        cairo_move_to(cr, fx, 4);
        cairo_curve_to(cr, fx + 8, 10, fx + 9, 40, fx + 9, 80);
        cairo_curve_to(cr, fx + 9, 100, fx + 5, 114, fx, 120);
        cairo_curve_to(cr, fx - 5, 114, fx - 9, 100, fx - 9, 80);
        cairo_curve_to(cr, fx - 9, 40, fx - 8, 10, fx, 4);
        cairo_close_path(cr);
        fillShaded(cr, fx - 9, fx + 9, hull);
        ellipse(cr, fx, 96, 4, 8);
        setLinear(cr, 0, 88, 0, 104, {{0, hex(0xffe0b0)}, {1, hex(0xa0502a)}});
        cairo_fill(cr);
        // Propeller at the nose, turned between the images.
        const double a = frame ? 0.9 : 0.2;
        for (int b = 0; b < 3; ++b) {
            const double ang = a + b * 2 * pi / 3;
            cairo_move_to(cr, fx, 120);
            cairo_line_to(cr, fx + std::cos(ang) * 12, 120 + std::sin(ang) * 2.5);
        }
        setColor(cr, hex(0xc0b8b0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, fx - 9, 56, 18, 4);
        setColor(cr, hex(palette::red));
        cairo_fill(cr);
    }
    // Centre gun pod, where the shots leave.
    roundedRect(cr, 40, 56, 12, 20, 4);
    setColor(cr, dark);
    cairo_fill(cr);
    ellipse(cr, 46, 74, 3, 3);
    setColor(cr, frame ? hex(palette::amber) : hex(0xd05a28));
    cairo_fill(cr);
    // A sand-coloured rim over the dark works.
    c.outline(hex(0xd8c4a0));
}

// ---- DarkSoldat: armoured troopers walking across ----------------------

void drawSoldat(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = 37, cy = 36;
    const double stride = frame ? 9 : -9;
    const Color armour = hex(0x5a7a5a), dark = hex(0x243424);
    // Legs, one forward and one back, seen from above.
    for (int side = -1; side <= 1; side += 2) {
        roundedRect(cr, cx + side * 10 - 5, cy + side * stride - 15, 10, 30, 3);
        fillShaded(cr, cx + side * 10 - 5, cx + side * 10 + 5, scaled(armour, 0.8));
        roundedRect(cr, cx + side * 10 - 6, cy + side * stride + 10, 12, 7, 2);
        setColor(cr, dark);
        cairo_fill(cr);
    }
    // Backpack, shoulders and helmet.
    roundedRect(cr, cx - 11, cy - 24, 22, 14, 3);
    fillShaded(cr, cx - 11, cx + 11, scaled(armour, 0.7));
    ellipse(cr, cx, cy, 22, 12);
    fillShaded(cr, cx - 22, cx + 22, armour);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * 20, cy, 8, 9);
        fillShaded(cr, cx + side * 20 - 8, cx + side * 20 + 8, mix(armour, hex(0xffffff), 0.1));
    }
    ellipse(cr, cx, cy + 2, 9, 9);
    setRadial(cr, cx - 3, cy - 1, 0, 10, {{0, hex(0x9ab89a)}, {1, dark}});
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 6, cy + 6, 12, 3);
    setColor(cr, hex(0xff3040));
    cairo_fill(cr);
    // Rifle held forward, down the screen, where its shots leave.
    cairo_rectangle(cr, cx - 10, cy + 4, 5, 28);
    setColor(cr, hex(0x2a2a30));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 9, cy + 28, 3, 8);
    setColor(cr, hex(0x4a4a52));
    cairo_fill(cr);
    // A pale green rim over the dark works.
    c.outline(hex(0xa8dc98));
}

void stageTwoToFour(const std::string& root) {
    const Rgb ghostKey{255, 99, 255};
    for (int f = 0; f < 2; ++f) {
        const std::string n = f ? "DarkDiable1" : "DarkDiable";
        Canvas c(41, 40);
        drawDiable(c, f);
        writeWithFlash(c, root, "Images/DarkDiable/" + n + ".png", magentaKey,
                       "Images/DarkDiable/" + n + "_Touche.png", ghostKey);
    }
    {
        // Each image of this bomber has colour keys of its own.
        const Rgb keys[2] = {{34, 102, 221}, {35, 0, 7}};
        const Rgb flashKeys[2] = {{98, 178, 255}, {99, 58, 66}};
        for (int f = 0; f < 2; ++f) {
            const std::string n = f ? "Volta_Plane1" : "Volta_Plane";
            Canvas c(234, 217);
            drawVoltaPlane(c, f);
            writeWithFlash(c, root, "Images/DarkVoltaPlane/" + n + ".png", keys[f],
                           "Images/DarkVoltaPlane/" + n + "_Flash.png", flashKeys[f]);
        }
    }
    for (int f = 0; f < 3; ++f) {
        const std::string n = "DarkLibel" + std::to_string(f + 1);
        Canvas c(160, 120);
        drawLibel(c, f);
        writeWithFlash(c, root, "Images/DarkLibel/" + n + ".png", magentaKey,
                       "Images/DarkLibel/" + n + "_Touche.png", ghostKey);
    }
    for (int f = 0; f < 2; ++f) {
        const std::string n = "DarkPlane" + std::to_string(f + 1);
        Canvas c(164, 107);
        drawDarkPlane(c, f);
        writeWithFlash(c, root, "Images/DarkPlane1/" + n + ".png", Rgb{0, 255, 0},
                       "Images/DarkPlane1/" + n + "_Flash.png", Rgb{59, 255, 59});
    }
    {
        // Level flight (N), banking right (D) and left (G), two afterburner images each.
        const char* names[3] = {"N", "D", "G"};
        const double banks[3] = {0, 0.7, -0.7};
        for (int i = 0; i < 3; ++i)
            for (int f = 0; f < 2; ++f) {
                Canvas c(36, 72);
                drawCityPlane(c, banks[i], f ? 0.55 : 0.85);
                writeKeyedPng(c, root,
                              std::string("Images/DarkCityPlane/DarkCityPlane") + names[i] +
                                  (f ? "1" : "") + ".png",
                              magentaKey);
            }
    }
    {
        const char* names[3] = {"DarkRobot", "DarkRobot1", "DarkRobot2"};
        for (int f = 0; f < 3; ++f) {
            Canvas c(48, 48);
            drawRobot(c, f);
            writeWithFlash(c, root, std::string("Images/DarkRobot/") + names[f] + ".png",
                           magentaKey, std::string("Images/DarkRobot/") + names[f] + "_Touche.png",
                           ghostKey);
        }
    }
}

void stageFiveToSeven(const std::string& root) {
    // Aliens: facing up (from the bottom), down (from the top), left (from
    // the right) and right (from the left); blue while drifting, red when
    // they charge.
    const char* from[4] = {"B", "H", "D", "G"};
    const double facing[4] = {pi, 0, pi / 2, -pi / 2};
    for (int i = 0; i < 4; ++i) {
        for (int red = 0; red < 2; ++red) {
            Canvas c(48, 48);
            drawAlien(c, red, facing[i]);
            writeKeyedPng(c, root,
                          std::string("Images/DarkAlien/DarkAlien_") + (red ? "R" : "B") + from[i] +
                              ".png",
                          blackKey);
            if (red) {
                lightUp(c, hex(0xfff0f0), 0.7);
                writeKeyedPng(c, root, std::string("Images/DarkAlien/DarkAlien_Touche") + from[i] + ".png",
                              Rgb{59, 59, 59});
            }
        }
    }
    for (int f = 0; f < 6; ++f) {
        Canvas c(64, 81);
        drawFleche(c, f);
        writeKeyedPng(c, root,
                      "Images/DarkFleche/DarkFleche" + (f ? std::to_string(f - 1) : std::string()) +
                          ".png",
                      blackKey);
    }
    for (int f = 0; f < 2; ++f) {
        Canvas c(30, 30);
        drawBloc(c, f);
        writeKeyedPng(c, root, std::string("Images/DarkBloc/DarkBloc") + (f ? "1" : "") + ".png",
                      blackKey);
    }
    for (int f = 0; f < 2; ++f) {
        Canvas c(32, 29);
        drawMetroid(c, f);
        writeKeyedPng(c, root, std::string("Images/DarkMetroid/DarkMetroid") + (f ? "1" : "") + ".png",
                      Rgb{255, 255, 255});
    }
    for (int f = 0; f < 2; ++f) {
        const std::string n = f ? "Dark_Avion_Duo1" : "Dark_Avion_Duo";
        Canvas c(92, 124);
        drawAvionDuo(c, f);
        writeWithFlash(c, root, "Images/DarkAvionDuo/" + n + ".png", Rgb{33, 101, 220},
                       "Images/DarkAvionDuo/" + n + "_Flash.png", Rgb{74, 153, 255});
    }
    for (int f = 0; f < 2; ++f) {
        Canvas c(74, 75);
        drawSoldat(c, f);
        writeKeyedPng(c, root, "Images/DarkSoldat/Dark_Soldat" + std::to_string(f + 1) + ".png",
                      blackKey);
        if (f == 0) {
            lightUp(c, hex(0xffffff), 0.7);
            writeKeyedPng(c, root, "Images/DarkSoldat/Dark_Soldat_Flash.png", Rgb{124, 124, 124});
        }
    }
}

}  // namespace

void generateEnemyArt(const std::string& root) {
    darkBirds(root);
    stageTwoToFour(root);
    stageFiveToSeven(root);
}
