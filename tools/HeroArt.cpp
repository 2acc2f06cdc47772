// The hero's ship in its five poses, the same poses lit while it cannot
// be hit, and the life icon of the status panel.
#include <string>

#include "Canvas.h"
#include "Generator.h"
#include "Palette.h"
#include "SpriteKit.h"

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

void drawShip(Canvas& c, const Pose& pose) {
    FighterLook look;
    look.outline = hex(0x141848);
    // Stretched a little to fill the tall sprite: nose on row 0, the
    // longest plume ending on the last row.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, 1, 1.1);
    drawFighter(cr, 14, 14.7, 28.5, pose.bank, pose.flame, look);
    cairo_restore(cr);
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
    FighterLook look;
    look.outline = hex(0x141848);
    drawFighter(life.cr(), 7.5, 9.5, 15, 0, 0.35, look);
    writeKeyedPng(life, root, "Images/Heros/Life.png", magentaKey);
}
