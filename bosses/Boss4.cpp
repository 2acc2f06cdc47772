#include "bosses/Boss4.h"

#include <initializer_list>

namespace {

const BossConstants constants = {
    .points = 1000,
    .hitPoints = 2000,
    .bulletCapacity = 200,
    .explosion = largeExplosion,
    .voiceSound = "Sound/Boss4.wav",
    .colourAware = true,  // but its colour stays `Any`: every shot hurts it
};

// The sways left and right of phases 5 and 7 (over 300 frames) and 9 (over
// 420): (dx, dy) on the phase frames `from` to `to`. Each ends where it began.
const Path sway = {{0, 49, -2, 0}, {50, 149, 2, 0}, {150, 249, -2, 0}, {250, 299, 2, 0}};
const Path longSway = {{0, 69, -2, 0}, {70, 209, 2, 0}, {210, 349, -2, 0}, {350, 419, 2, 0}};

using P = PhaseRow;
const std::vector<PhaseRow> phaseTable = {
    // Entry, in place: the fade-in, then a wait, already engaged.
    {.phase = 0, .length = 1000, .next = 3, .image = 0, .atEnd = P::Engage | P::Transform},
    {.phase = 3, .length = 250, .next = 4},
    // Fight: 4, 5, 6, 7, back to 4; once low, 7 goes on to 8 and 9.
    {.phase = 4, .length = 200, .whileAtMost = 1000, .idle = true, .attackMode = 2, .fireEvery = 20, .next = 5},
    {.phase = 4, .length = 200, .idle = true, .attackMode = 0, .fireEvery = 20, .next = 5},
    {.phase = 5, .length = 300, .whileAtMost = 1000, .idle = true, .path = &sway, .attackMode = 2, .fireEvery = 20, .next = 6, .image = 0},
    {.phase = 5, .length = 300, .idle = true, .path = &sway, .attackMode = 0, .fireEvery = 20, .next = 6, .image = 0},
    {.phase = 6, .length = 200, .whileAtMost = 1000, .idle = true, .attackMode = 3, .fireEvery = 20, .next = 7},
    {.phase = 6, .length = 200, .idle = true, .attackMode = 1, .fireEvery = 20, .next = 7},
    {.phase = 7, .length = 300, .whileAtMost = 1000, .idle = true, .path = &sway, .attackMode = 3, .fireEvery = 10, .next = 8, .image = 0},
    {.phase = 7, .length = 300, .idle = true, .path = &sway, .attackMode = 1, .fireEvery = 20, .next = 4, .image = 0},
    {.phase = 8, .length = 200, .idle = true, .attackMode = 4, .fireEvery = 5, .next = 9},
    {.phase = 9, .length = 420, .idle = true, .path = &longSway, .attackMode = 4, .fireEvery = 5, .next = 4, .image = 0},
};


enum Pair { Red = 0, Blue = 1 };
using Legs = std::vector<Bullet::Legs>;

// Guns, from the boss position: left gun (99, 146), right gun (133, 146),
// side pods (50, 100) and (180, 100), centre (116, 78).

// Mode 0: each gun drops a bullet, holds it, then sends it down lane s = 0, 2, -2.
const Legs mode0Legs = {
    {{0, 4, 30}, {0, 0, 30}, {0, 2, 50}, {0, 2, 50}},
    {{0, 4, 30}, {0, 0, 30}, {2, 2, 50}, {2, 2, 50}},
    {{0, 4, 30}, {0, 0, 30}, {-2, 2, 50}, {-2, 2, 50}},
};
const Volley mode0[] = {{99, 146, 16, 16, Red, mode0Legs}, {133, 146, 16, 16, Red, mode0Legs}};

// Mode 2: as mode 0, faster and wider after the hold: s = 0, 4, -4.
const Legs mode2Legs = {
    {{0, 4, 30}, {0, 0, 30}, {0, 4, 50}, {0, 4, 50}},
    {{0, 4, 30}, {0, 0, 30}, {4, 4, 50}, {4, 4, 50}},
    {{0, 4, 30}, {0, 0, 30}, {-4, 4, 50}, {-4, 4, 50}},
};
const Volley mode2[] = {{99, 146, 16, 16, Red, mode2Legs}, {133, 146, 16, 16, Red, mode2Legs}};

// Mode 1: each side pod drops a short burst that pauses a frame, then fans out with s = 0, 1, -1.
const Legs mode1Legs = {
    {{0, 6, 10}, {0, 0, 1}, {0, 2, 50}, {0, 2, 50}},
    {{0, 6, 10}, {0, 0, 1}, {1, 2, 50}, {1, 2, 50}},
    {{0, 6, 10}, {0, 0, 1}, {-1, 2, 50}, {-1, 2, 50}},
};
const Volley mode1[] = {{50, 100, 16, 16, Blue, mode1Legs}, {180, 100, 16, 16, Blue, mode1Legs}};

// Mode 3: a seven-lane fan from the centre, s = 0, 1, -1, 2, -2, 3, -3.
const Volley mode3 = {116, 78, 16, 16, Blue, {
    {{0, 4, 40}, {0, 4, 30}, {0, 4, 30}, {0, 4, 300}},
    {{1, 4, 40}, {1, 4, 30}, {1, 4, 30}, {1, 4, 300}},
    {{-1, 4, 40}, {-1, 4, 30}, {-1, 4, 30}, {-1, 4, 300}},
    {{2, 4, 40}, {2, 4, 30}, {2, 4, 30}, {2, 4, 300}},
    {{-2, 4, 40}, {-2, 4, 30}, {-2, 4, 30}, {-2, 4, 300}},
    {{3, 4, 40}, {3, 4, 30}, {3, 4, 30}, {3, 4, 300}},
    {{-3, 4, 40}, {-3, 4, 30}, {-3, 4, 30}, {-3, 4, 300}},
}};

// Mode 4: a fast pair from each gun, s = 1, -1.
const Legs mode4Legs = {
    {{1, 6, 30}, {1, 6, 30}, {1, 6, 50}, {1, 6, 50}},
    {{-1, 6, 30}, {-1, 6, 30}, {-1, 6, 50}, {-1, 6, 50}},
};
const Volley mode4[] = {{99, 146, 16, 16, Red, mode4Legs}, {133, 146, 16, 16, Red, mode4Legs}};

const Uint8 key[3] = {0, 255, 0};

std::vector<std::string> inBoss4(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(std::string("./Images/Boss4/") + name + ".png");
    return paths;
}

}  // namespace

Boss4::Boss4(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, FourStates{10, 4}) {
    loadImages(inBoss4({"Boss4_20", "Boss4_30", "Boss4_40", "Boss4_50", "Boss4_60", "Boss4_70", "Boss4_80",
                        "Boss4_90", "Boss4"}), key,
               inBoss4({"Boss4", "Boss4a", "Boss4b", "Boss4c", "Boss4d", "Boss4c", "Boss4b", "Boss4a"}), key,
               inBoss4({"Boss4_Flash", "Boss4a_Flash", "Boss4b_Flash", "Boss4c_Flash", "Boss4d_Flash",
                        "Boss4c_Flash", "Boss4b_Flash", "Boss4a_Flash"}), key);
    // In the order of the Pair names above.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
}

void Boss4::fire() {
    switch (attackMode) {
    case 0: fireVolley(mode0); break;
    case 2: fireVolley(mode2); break;
    case 1: fireVolley(mode1); break;
    case 3: fireVolley(mode3); break;
    case 4: fireVolley(mode4); break;
    }
}
