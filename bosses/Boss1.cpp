#include "bosses/Boss1.h"

namespace {

enum Image { Stand = 0, Left = 1, Right = 2, DiveRight = 3, DiveLeft = 4, Charge = 5, Stand1 = 6 };

const BossConstants constants = {
    250,  // points
    500,  // hit points
    200,  // bullet slots
    "./Images/Explosions/Explosion_78.png", {0, 0, 0},
    78, 121,  // explosion frame
    27,       // explosion steps
    60,       // ms per explosion step
    "Sound/Rire1.wav",
    false,  // every colour hurts it
};

using P = PhaseRow;
// phase, length | idle, dx, dy, attackMode, fire every, fire while frame <= | next, length, image, flags
const std::vector<PhaseRow> phaseTable = {
    // Entry: cannot be hurt until the end of phase 5.
    {0, 60, true, 0, 2, -1, 0, -1, 1, 50, -1, P::Voice},
    {1, 50, true, 0, 0, -1, 0, -1, 2, 80, Right, P::None},
    {2, 80, false, 3, 0, -1, 0, -1, 3, 950, -1, P::None},
    {3, 950, false, 0, 0, -1, 0, -1, 4, 80, Left, P::None},
    {4, 80, false, -3, 0, -1, 0, -1, 5, 210, Stand, P::None},
    {5, 210, true, 0, 0, -1, 0, -1, 6, 350, -1, P::Voice | P::Engage},
    // Fight, looping back to 6.
    {6, 350, true, 0, 0, 0, 20, 300, 10, 60, Right, P::None},
    {10, 60, false, 3, 0, -1, 0, -1, 9, 69, Left, P::None},
    {9, 69, false, -5, 0, 1, 10, -1, 12, 69, Right, P::None},
    // Sweeps left and right three times, then moves on to 11.
    {12, 69, false, 5, 0, -1, 10, -1, 11, 60, Left, P::None, 2, 9, 69, Left},
    {11, 60, false, -3, 0, -1, 0, -1, 13, 70, Stand, P::None},
    {13, 70, true, 0, 0, -1, 0, -1, 14, 50, Charge, P::None},
    {14, 50, false, 0, 4, -1, 0, -1, 15, 50, -1, P::None},
    {15, 50, false, 0, -4, 2, 5, -1, 16, 150, Stand, P::None},
    {16, 150, true, 0, 0, -1, 0, -1, 17, 60, Right, P::None},
    {17, 60, false, 3, 0, -1, 0, -1, 18, 69, DiveRight, P::None},
    {18, 69, false, -5, 4, 1, 10, -1, 19, 69, Stand, P::None},
    {19, 69, true, 0, -4, -1, 0, -1, 20, 69, DiveLeft, P::None},
    {20, 69, false, 5, 4, 1, 10, -1, 21, 69, Stand, P::None},
    {21, 69, true, 0, -4, -1, 0, -1, 22, 60, Left, P::None},
    {22, 60, false, -3, 0, -1, 0, -1, 6, 350, Stand, P::None},
};

enum Pair { Red = 0, Blue = 1 };

// Mode 0: seven red bullets that drop, pause and fan out.
const Volley mode0 = {12, 15, 16, 16, Red, {
    {{0, 3, 30}, {0, 0, 5}, {0, 3, 30}, {0, 3, 300}},
    {{0, 3, 30}, {3, 3, 30}, {0, 0, 5}, {3, 3, 300}},
    {{0, 3, 30}, {-3, 3, 30}, {0, 0, 5}, {-3, 3, 300}},
    {{0, 3, 30}, {3, 3, 30}, {3, 3, 30}, {3, 3, 300}},
    {{0, 3, 30}, {3, 3, 30}, {-3, 3, 30}, {-3, 3, 300}},
    {{0, 3, 30}, {-3, 3, 30}, {3, 3, 30}, {3, 3, 300}},
    {{0, 3, 30}, {-3, 3, 30}, {-3, 3, 30}, {-3, 3, 300}},
}};

// Mode 1: five blue bullets that drop, stop for 30 frames, then spread into lanes s = 0, 1, 2, -1, -2.
const Volley mode1 = {12, 15, 16, 16, Blue, {
    {{0, 2, 40}, {0, 0, 30}, {0, 2, 30}, {0, 2, 300}},
    {{0, 2, 40}, {0, 0, 30}, {1, 2, 30}, {1, 2, 300}},
    {{0, 2, 40}, {0, 0, 30}, {2, 2, 30}, {2, 2, 300}},
    {{0, 2, 40}, {0, 0, 30}, {-1, 2, 30}, {-1, 2, 300}},
    {{0, 2, 40}, {0, 0, 30}, {-2, 2, 30}, {-2, 2, 300}},
}};

// Mode 2: two red bullets that part sideways, then cross.
const Volley mode2 = {13, 39, 16, 16, Red, {
    {{2, 1, 40}, {-2, 3, 30}, {-2, 3, 30}, {-2, 3, 300}},
    {{-2, 1, 40}, {2, 3, 30}, {2, 3, 30}, {2, 3, 300}},
}};

const Uint8 normalKey[3] = {255, 0, 255};
const Uint8 flashKey[3] = {255, 49, 255};

}  // namespace

Boss1::Boss1(SDL_Surface* screen, int x, int y, int w, int h, int marginX, int marginY, Uint32 startTicks)
    : Boss(screen, x, y, w, h, marginX, marginY, startTicks, constants, phaseTable, 60, Stand, Stand1) {
    const char* names[7] = {"Stand", "Gauche", "Droite", "Faucon_Droite", "Faucon_Gauche", "Tir", "Stand1"};
    std::vector<std::string> normal, flash;
    for (const char* name : names) {
        normal.push_back(std::string("./Images/Boss1/Boss1_") + name + ".png");
        flash.push_back(std::string("./Images/Boss1/Boss1_") + name + "_Touche.png");
    }
    loadImages(normal, normalKey, flash, flashKey);
    // In the order of the Pair names above.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
}

void Boss1::fire() {
    switch (attackMode) {
    case 0: fireVolley(mode0); break;
    case 1: fireVolley(mode1); break;
    case 2: fireVolley(mode2); break;
    }
}
