#include "bosses/Boss3.h"

#include "engine/Graphics.h"

namespace {

const int halfHitPoints = 1500;

const BossConstants constants = {
    .points = 750,
    .hitPoints = 3000,
    .bulletCapacity = 300,
    .explosion = largeExplosion,
    .voiceSound = "Sound/Boss3.wav",
    .colourAware = false,  // every colour hurts it
};

// The boss's own row code.
enum Special {
    Fight = 1,  // the fight step below fires the phase's volleys
};

using P = PhaseRow;
// It animates in every phase and never moves.
const std::vector<PhaseRow> phaseTable = {
    // Entry.
    {.phase = 0, .length = 50, .next = 3, .atEnd = P::Engage | P::Voice},
    {.phase = 3, .length = 350, .next = 6},
    // Fight, looping back to 6; its volleys come from the fight step.
    {.phase = 6, .length = 300, .next = 7, .special = Fight},
    {.phase = 7, .length = 300, .next = 8, .special = Fight},
    {.phase = 8, .length = 900, .next = 6, .special = Fight},
};

// The fight step: at half its hit points or below, a cross burst (mode B)
// every 10 frames; then a ring (mode R) every 20 frames, in phase 8 only
// while the phase frame is below 800.
struct FightModes {
    int phase;
    int ring, burst;
    int ringsBefore;  // -1: the whole phase
};
const FightModes fightModes[] = {
    {6, 0, 3, -1},
    {7, 1, 4, -1},
    {8, 2, 3, 800},
};
const int burstEvery = 10;
const int ringEvery = 20;
const int animateEvery = 6;
const int lastImage = 3;

enum Pair { Red = 0, Blue = 1, Green = 2 };

// Ring modes 0, 1, 2: the bullet kind and colour, and whether it is aimed at the hero.
struct Ring {
    BulletKind kind;
    int imagePair;
    bool aimed;
};
const Ring rings[] = {
    {BulletKind::DriftLeft, Red, false},
    {BulletKind::DriftRight, Blue, false},
    {BulletKind::DelayedDiagonal, Green, true},  // toward the hero's side
};

// Ring points in firing order, each a 16 x 16 bullet.
struct Point {
    int x, y;
};
const Point ringPoints[12] = {
    {286, 357}, {228, 330}, {191, 276}, {186, 213}, {215, 156}, {269, 120},
    {333, 114}, {391, 142}, {428, 195}, {432, 260}, {405, 318}, {351, 354},
};

// Mode 3: four red bullets burst out diagonally, straighten, then curl back.
const Volley burst3 = {26, 17, 16, 16, Red, {
    {{2, 2, 20}, {0, 2, 15}, {-2, 2, 30}, {-2, 2, 300}},
    {{-2, 2, 20}, {0, 2, 15}, {2, 2, 30}, {2, 2, 300}},
    {{2, -2, 20}, {0, -2, 15}, {-2, -2, 30}, {-2, -2, 300}},
    {{-2, -2, 20}, {0, -2, 15}, {2, -2, 30}, {2, -2, 300}},
}};

// Mode 4: the same paths with 30 frames in the first leg, in blue.
const Volley burst4 = {26, 17, 16, 16, Blue, {
    {{2, 2, 30}, {0, 2, 15}, {-2, 2, 30}, {-2, 2, 300}},
    {{-2, 2, 30}, {0, 2, 15}, {2, 2, 30}, {2, 2, 300}},
    {{2, -2, 30}, {0, -2, 15}, {-2, -2, 30}, {-2, -2, 300}},
    {{-2, -2, 30}, {0, -2, 15}, {2, -2, 30}, {2, -2, 300}},
}};

const Uint8 normalKey[3] = {255, 0, 255};
const Uint8 flashKey[3] = {255, 49, 255};

const FightModes& fightModesFor(int phase) {
    for (const FightModes& modes : fightModes)
        if (modes.phase == phase) return modes;
    return fightModes[0];  // only the fight phases carry Fight
}

}  // namespace

Boss3::Boss3(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, 0, 0) {
    const char* names[4] = {"Boss3", "Boss31", "Boss32", "Boss33"};
    std::vector<std::string> normal, flash;
    for (const char* name : names) {
        normal.push_back(std::string("./Images/Boss3/") + name + ".png");
        flash.push_back(std::string("./Images/Boss3/") + name + "_Touche.png");
    }
    loadImages(normal, normalKey, flash, flashKey);
    // In the order of the Pair names above.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Vert_Ennemi.bmp", "./Images/Tirs/Tir1a_Vert_Ennemi.bmp");
}

void Boss3::phaseExtras(const PhaseRow& row, int& /*dx*/, int& /*dy*/) {
    const FightModes* modes = row.special == Fight ? &fightModesFor(phase) : nullptr;
    if (modes) {
        if (hitPoints > halfHitPoints) {
            attackMode = modes->ring;
        } else if (phaseFrame % burstEvery == 0) {
            attackMode = modes->burst;
            fire();
            attackMode = modes->ring;
        }
    }
    if (phaseFrame % animateEvery == 0) imageIndex = imageIndex == lastImage ? 0 : imageIndex + 1;
    if (modes && phaseFrame % ringEvery == 0 && (modes->ringsBefore < 0 || phaseFrame < modes->ringsBefore))
        fire();
}

void Boss3::fire() {
    switch (attackMode) {
    case 0:
    case 1:
    case 2: fireRing(rings[attackMode].kind, rings[attackMode].imagePair, rings[attackMode].aimed); break;
    case 3: fireBurst(burst3); break;
    case 4: fireBurst(burst4); break;
    }
}

void Boss3::fireRing(BulletKind kind, int imagePair, bool aimed) {
    int slot = 0;
    for (const Point& point : ringPoints) {
        slot = freeSlot(slot);
        if (slot < 0) return;  // out of slots: the rest is dropped, silently
        Bullet& bullet = bullets.place(slot, Bullet(screen, bulletImages[2 * imagePair],
                                                    bulletImages[2 * imagePair + 1], makeRect(point.x, point.y, 16, 16),
                                                    kind));
        // `heroX`, `heroY`: where the stage last saw the hero, a frame ago.
        if (aimed) bullet.setTarget(heroX, heroY);
    }
    playShotSound();
}

void Boss3::fireBurst(const Volley& burst) {
    // Bursts are silent; the shared volley would play the shot sound, so hold it back.
    OwnedChunk sound = std::move(shotSound);
    fireVolley(burst);
    shotSound = std::move(sound);
}
