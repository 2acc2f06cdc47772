#include "bosses/Boss5.h"

#include <initializer_list>

#include "engine/Graphics.h"
#include "engine/Random.h"

namespace {

const BossConstants constants = {
    .points = 1250,
    .hitPoints = 2000,
    .bulletCapacity = 400,
    .explosion = largeExplosion,
    .voiceSound = "Sound/Boss5.wav",
    .colourAware = true,  // but its colour stays `Any`: every shot hurts it
};

// The boss's own row code.
enum Special {
    Spirals = 1,  // from phase frame 51 on: the red spiral every 25 frames, then the blue one every 10
};

using P = PhaseRow;
const std::vector<PhaseRow> phaseTable = {
    // Entry, in place: the build-up, then a wait, already engaged.
    {.phase = 0, .length = 1000, .next = 3, .image = 0, .atEnd = P::Engage | P::Transform},
    {.phase = 3, .length = 200, .next = 4},
    // Fight: 4, 6, back to 4; once a third is lost, 6 goes on to 8. Phase 6 decides at its end.
    {.phase = 4, .length = 300, .idle = true, .attackMode = 0, .fireEvery = 20, .next = 6},
    {.phase = 6, .length = 300, .whileAbove = 1334, .idle = true, .attackMode = 1, .fireEvery = 20, .next = 4, .image = 0},
    {.phase = 6, .length = 300, .idle = true, .attackMode = 1, .fireEvery = 20, .next = 8, .image = 0},
    {.phase = 8, .length = 500, .idle = true, .attackMode = 2, .next = 4, .image = 0, .special = Spirals},
};

enum Pair { Red = 0, Blue = 1 };

// Gun points from the boss position, in firing order; every bullet is 16 x 16.
struct Point {
    int x, y;
};
const Point guns[8] = {{37, 94}, {263, 94}, {46, 146}, {251, 146}, {14, 224}, {281, 224}, {16, 311}, {282, 311}};
const Point spiralCentre = {150, 94};

// Modes 0 and 1: one bullet per gun, each on legs of its own four draws:
// (2 - r4, firstDy, 30), (1 - r3, 1, 30), (1 - r2, 1, 30), (1 - r1, 1, 300).
struct GunVolley {
    int imagePair, firstDy;
};
const GunVolley gunVolleys[2] = {{Red, 4}, {Blue, 1}};

// Modes 2 and 3: eight spiral bullets (kind 5) from the centre, radius 0,
// start angles 0, 45, ..., 315.
struct SpiralVolley {
    int imagePair, angleStep, radiusStep;
};
const SpiralVolley spirals[2] = {{Blue, 1, 2}, {Red, -2, 2}};

const Uint8 key[3] = {0, 0, 0};

std::vector<std::string> inBoss5(std::initializer_list<const char*> names, const char* suffix) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(std::string("./Images/Boss5/") + name + suffix + ".png");
    return paths;
}

}  // namespace

Boss5::Boss5(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, FourStates{5, 4}) {
    std::vector<std::string> buildUp;
    for (int k = 0; k < 19; ++k) buildUp.push_back("./Images/Boss5/Boss5_Anim" + std::to_string(k + 1) + ".png");
    const std::initializer_list<const char*> bodyImages = {"Boss5", "Boss5a", "Boss5b", "Boss5c", "Boss5d",
                                                           "Boss5e", "Boss5d", "Boss5c", "Boss5b", "Boss5a"};
    loadImages(buildUp, key, inBoss5(bodyImages, ""), key, inBoss5(bodyImages, "_Flash"), key);
    // In the order of the Pair names above.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
}

void Boss5::phaseExtras(const PhaseRow& row, int&, int&) {
    if (!(row.special & Spirals) || phaseFrame <= 50) return;
    if (phaseFrame % 25 == 0) {
        attackMode = 3;
        fire();
    }
    attackMode = 2;
    if (phaseFrame % 10 == 0) fire();
}

void Boss5::fire() {
    int slot = 0;
    for (int k = 0; k < 8; ++k) {  // one bullet per gun, or per spiral arm
        slot = freeSlot(slot);
        if (slot < 0) return;  // out of slots: the rest is dropped, silently
        bullets.place(slot, attackMode < 2 ? gunBullet(k) : spiralBullet(k));
    }
    playShotSound();
}

Bullet Boss5::gunBullet(int gun) {
    const GunVolley& volley = gunVolleys[attackMode];
    // Drawn in this order, one statement each: the paths must repeat run after run.
    int r1 = randomBelow(3);
    int r2 = randomBelow(3);
    int r3 = randomBelow(3);
    int r4 = randomBelow(5);
    SDL_Rect from = makeRect(rect.x + guns[gun].x, rect.y + guns[gun].y, 16, 16);
    return Bullet(screen, bulletImages[2 * volley.imagePair], bulletImages[2 * volley.imagePair + 1], from,
                  {.first = {2 - r4, volley.firstDy, 30},
                   .second = {1 - r3, 1, 30},
                   .third = {1 - r2, 1, 30},
                   .fourth = {1 - r1, 1, 300}});
}

Bullet Boss5::spiralBullet(int arm) {
    const SpiralVolley& volley = spirals[attackMode - 2];
    int centreX = rect.x + spiralCentre.x, centreY = rect.y + spiralCentre.y;
    Bullet bullet(screen, bulletImages[2 * volley.imagePair], bulletImages[2 * volley.imagePair + 1],
                  makeRect(centreX, centreY, 16, 16), BulletKind::Spiral);
    bullet.setOrbit(centreX, centreY, 0, 45 * arm, volley.angleStep, volley.radiusStep);
    return bullet;
}
