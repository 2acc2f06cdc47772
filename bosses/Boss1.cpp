/*
 * Supplies the stage 1 boss: its constants, its images, three volleys, and a phase table. The
 * table's entry ends by engaging the boss, and its fight loops from phase 22 back to 6. fire turns
 * the mode that the table sets into one of the volleys.
 */
#include "bosses/Boss1.h"

namespace {

// Indices into the image lists built in the constructor, in the order of its names array; Stand
// and Stand1 are the idle pair.
enum Image { Stand = 0, Left = 1, Right = 2, DiveRight = 3, DiveLeft = 4, Charge = 5, Stand1 = 6 };

// Not colour aware, so once engaged every shot hurts it. The explosion runs 27 steps of 60 ms,
// 1620 ms in all.
const BossConstants constants = {
    .points = 250,
    .hitPoints = 500,
    .bulletCapacity = 200,
    .explosion = {.strip = "./Images/Explosions/Explosion_78.png",
                  .key = {0, 0, 0},
                  .frameW = 78,
                  .frameH = 121,
                  .steps = 27,
                  .periodMs = 60},
    .voiceSound = "Sound/Rire1.wav",
    .colourAware = false,  // every colour hurts it
};

using P = PhaseRow;
// Each fight loop brings the boss back to where phase 6 began. Phase 10 goes 180 pixels right,
// each of the three 9 and 12 sweeps goes 345 left and back, and 11 returns 180 left. Phases 14 and
// 15 go 200 down and up, and the dives of 17 to 22 also add up to zero both ways. Phase 12 sets no
// attackMode and keeps mode 1 from 9; each 69-frame sweep fires on frames 0 to 60, seven volleys.
const std::vector<PhaseRow> phaseTable = {
    // Entry: cannot be hurt until the end of phase 5.
    {.phase = 0, .length = 60, .idle = true, .dy = 2, .next = 1, .atEnd = P::Voice},
    {.phase = 1, .length = 50, .idle = true, .next = 2, .image = Right},
    {.phase = 2, .length = 80, .dx = 3, .next = 3},
    {.phase = 3, .length = 950, .next = 4, .image = Left},
    {.phase = 4, .length = 80, .dx = -3, .next = 5, .image = Stand},
    {.phase = 5, .length = 210, .idle = true, .next = 6, .atEnd = P::Voice | P::Engage},
    // Fight, looping back to 6.
    {.phase = 6, .length = 350, .idle = true, .attackMode = 0, .fireEvery = 20, .fireUntil = 300, .next = 10, .image = Right},
    {.phase = 10, .length = 60, .dx = 3, .next = 9, .image = Left},
    {.phase = 9, .length = 69, .dx = -5, .attackMode = 1, .fireEvery = 10, .next = 12, .image = Right},
    // Sweeps left and right three times, then moves on to 11.
    {.phase = 12, .length = 69, .dx = 5, .fireEvery = 10, .next = 11, .image = Left, .repeatTimes = 2, .repeatPhase = 9, .repeatImage = Left},
    {.phase = 11, .length = 60, .dx = -3, .next = 13, .image = Stand},
    {.phase = 13, .length = 70, .idle = true, .next = 14, .image = Charge},
    {.phase = 14, .length = 50, .dy = 4, .next = 15},
    {.phase = 15, .length = 50, .dy = -4, .attackMode = 2, .fireEvery = 5, .next = 16, .image = Stand},
    {.phase = 16, .length = 150, .idle = true, .next = 17, .image = Right},
    {.phase = 17, .length = 60, .dx = 3, .next = 18, .image = DiveRight},
    {.phase = 18, .length = 69, .dx = -5, .dy = 4, .attackMode = 1, .fireEvery = 10, .next = 19, .image = Stand},
    {.phase = 19, .length = 69, .idle = true, .dy = -4, .next = 20, .image = DiveLeft},
    {.phase = 20, .length = 69, .dx = 5, .dy = 4, .attackMode = 1, .fireEvery = 10, .next = 21, .image = Stand},
    {.phase = 21, .length = 69, .idle = true, .dy = -4, .next = 22, .image = Left},
    {.phase = 22, .length = 60, .dx = -3, .next = 6, .image = Stand},
};

// Must follow the order of the addBulletImages calls, which return 0 and then 1.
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

// The flash file of each pose sits at the same index as its normal one, so a hit flashes the pose
// currently shown.
Boss1::Boss1(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, Stand, Stand1) {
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

// A mode other than 0, 1 or 2 fires nothing and plays no sound.
void Boss1::fire() {
    switch (attackMode) {
    case 0: fireVolley(mode0); break;
    case 1: fireVolley(mode1); break;
    case 2: fireVolley(mode2); break;
    }
}
