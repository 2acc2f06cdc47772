// The hero's ship in its five poses, the same poses lit while it cannot
// be hit, and the life icon of the status panel.
#include <string>

#include "kit/Canvas.h"
#include "Generator.h"
#include "kit/Palette.h"
#include "kit/SpriteKit.h"

using namespace art;
using namespace sprites;

namespace {

const Rgb magentaKey{255, 0, 255};
const Rgb ghostKey{255, 99, 255};

struct Pose {
    const char* name;
    double bank;
    double flame;
};

// Two images per pose: stand, up (full thrust) and down (throttled back)
// flicker their engines; left and right bank a little, then fully.
const Pose poses[] = {
    {"Heros_Stand1", 0, 0.5},      {"Heros_Stand2", 0, 0.34},   {"Heros_Haut1", 0, 0.8},
    {"Heros_Haut2", 0, 0.64},      {"Heros_Bas1", 0, 0.14},     {"Heros_Bas2", 0, 0.02},
    {"Heros_Gauche1", -0.45, 0.5}, {"Heros_Gauche2", -1, 0.45}, {"Heros_Droite1", 0.45, 0.5},
    {"Heros_Droite2", 1, 0.45},
};

// A light ship with a warm cockpit and engine, edged dark and then light,
// so it reads over dark and bright scenery alike and never looks like the
// blue, red, green or violet of the bullets around it.
FighterLook heroLook() {
    FighterLook look;
    look.hullLight = hex(0xffffff);
    look.hullDark = hex(0x9ea9d2);
    look.outline = hex(0x242a66);
    look.trim = hex(0x6ae8ff);
    look.canopy = hex(0xffa62a);
    look.wingLight = hex(0xff8a2a);
    look.flameCore = hex(0xfff6c8);
    look.flameOuter = hex(0xff7a1e);
    return look;
}

const Color halo = hex(0xe4f2ff);

// The ship with a one-pixel light edge around its hull (not its flame).
void drawOutlined(Canvas& c, double cx, double cy, double length, double scaleY, double bank, double flame) {
    const FighterLook look = heroLook();
    auto ship = [&](Canvas& on, double plume) {
        cairo_t* cr = on.cr();
        cairo_save(cr);
        cairo_scale(cr, 1, scaleY);
        drawFighter(cr, cx, cy, length, bank, plume, look);
        cairo_restore(cr);
    };
    Canvas hull(c.width(), c.height());
    ship(hull, 0);
    hull.outline(halo);
    c.paintCanvas(hull, 0, 0);
    ship(c, flame);
}

void drawShip(Canvas& c, const Pose& pose) {
    // Stretched a little to fill the tall sprite, with a row and a column
    // left around the hull for its light edge.
    drawOutlined(c, 14, 14.2, 26, 1.1, pose.bank, pose.flame);
}

}  // namespace

void generateHeroArt(const std::string& root) {
    for (const Pose& pose : poses) {
        Canvas c(28, 41);
        drawShip(c, pose);
        writeKeyedPng(c, root, std::string("Images/Heros/") + pose.name + ".png", magentaKey);

        // While invulnerable the stand, up and down poses blink between a
        // lit ship and a see-through ghost; banked poses stay lit.
        Canvas hit(28, 41);
        drawShip(hit, pose);
        const std::string name = pose.name;
        const bool second = name.back() == '2';
        const bool banked = pose.bank != 0;
        ghost(hit, second ? 1 : 0, second && !banked);
        writeKeyedPng(hit, root, "Images/Heros/" + name + "_Touche.png", ghostKey);
    }

    Canvas life(15, 22);
    drawOutlined(life, 7.5, 9.2, 13.4, 1, 0, 0.35);
    writeKeyedPng(life, root, "Images/Heros/Life.png", magentaKey);
}
