#include "bosses/Boss9.h"

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Random.h"

namespace {

const BossConstants constants = {
    .points = 3000,
    .hitPoints = 4000,
    .bulletCapacity = 800,
    .explosion = largeExplosion,
    .voiceSound = "Sound/Boss9.wav",
    .colourAware = true,  // hurt only by shots of its colour: `None` during its entry, `Any` after
    .leavesField = true,  // gone at once, without explosion or points, once entirely off the field
};

// One fourteen-frame animation, running in every phase.
const int imageCount = 14;
const int animateEvery = 4;

// The boss's own row codes, combined as bits.
enum Special {
    Opens = 1,  // at the end: every colour hurts it, and the stage gets its cue
    Sweep = 2,  // phase 13's volleys, below
    // What each volley does to `baseAngle` after it has left.
    Swing90 = 4,  // swings within [0, 90]
    Swing24 = 8,  // swings within [0, 24]
    Turn = 16,    // turns on by 4 degrees
};

// The paths of phases 13 and 17: (dx, dy) on the phase frames `from` to `to`.
// Phase 13 rises 100 pixels, sweeps 100 to each side and comes back down to
// where it started; phase 17 bobs down and up 150 pixels twice.
const Path riseAndSweep = {
    {0, 49, 0, -2},    {75, 124, -2, 0},  {125, 224, 2, 0}, {225, 324, -2, 0},
    {325, 424, 2, 0},  {425, 524, -2, 0}, {525, 624, 2, 0}, {625, 674, -2, 0},
    {700, 749, 0, 2},
};
const Path bob = {{0, 149, 0, 1}, {150, 299, 0, -1}, {300, 449, 0, 1}, {450, 599, 0, -1}};

using P = PhaseRow;
// Every phase end also starts `baseAngle` over from 0, swinging upwards.
const std::vector<PhaseRow> phaseTable = {
    // Entry, in place.
    {.phase = 0, .length = 200, .voiceFirst = true, .next = 3, .atEnd = P::Engage, .special = Opens},
    {.phase = 3, .length = 250, .next = 6},
    // Fight: 6, 13, 14, 15, 16, 17, back to 6; phases 13 and 17 move it along the paths above.
    {.phase = 6, .length = 900, .attackMode = 0, .fireEvery = 20, .next = 13, .special = Swing90},
    {.phase = 13, .length = 750, .path = &riseAndSweep, .attackMode = 0, .next = 14, .special = Sweep | Swing90},
    {.phase = 14, .length = 750, .attackMode = 1, .fireEvery = 20, .next = 15, .special = Turn},
    {.phase = 15, .length = 600, .attackMode = 2, .fireEvery = 10, .fireUntil = 351 - 1, .next = 16, .special = Turn},
    {.phase = 16, .length = 700, .attackMode = 3, .fireEvery = 10, .next = 17, .special = Swing24},
    {.phase = 17, .length = 600, .path = &bob, .attackMode = 3, .fireEvery = 10, .next = 6, .special = Swing90},
};

// Phase 13's volleys: on the multiples of 15 with 75 < phase frame < 675.
const int sweepEvery = 15;
const int sweepAfter = 75, sweepBefore = 675;

const int swingStep = 4;
const int turnStep = 4;

enum Pair { Red = 0, Blue = 1, Green = 2, Violet = 3 };

// Every volley leaves from (x + 16, y + 14), bullets 16 x 16, on orbits of
// radius 0 around that point.
const int spawnX = 16, spawnY = 14;

// A ring: bullet k flies by `kind` from `baseAngle` + spread * k; it takes
// colours[(k / run) % colours.size()].
const int drawnLength = -1;  // the angle step is p = randomBelow(100) + 50, drawn once per volley
struct Ring {
    int bullets;
    BulletKind kind;
    int spread;
    int angleStep, radiusStep;
    int run;
    std::vector<int> colours;
};
// mode | bullets | kind | spread | angle step | radius step | run | colours
const Ring rings[4] = {
    {20, BulletKind::Ray, 18, 5, 2, 1, {Green, Blue}},
    {14, BulletKind::Spiral, 25, 1, 2, 1, {Violet}},  // then the ray below
    {20, BulletKind::OutAndBack, 18, drawnLength, 1, 1, {Red, Blue, Green, Violet}},  // over p frames
    {20, BulletKind::Spiral, 18, 18, 2, 10, {Red, Blue}},  // ten red then ten blue
};
// Mode 1's fifteenth bullet: a red ray at `baseAngle` + 25.
const int rayMode = 1;
const int rayAngle = 25;

const Uint8 normalKey[3] = {0, 0, 0};
const Uint8 flashKey[3] = {59, 59, 59};

}  // namespace

Boss9::Boss9(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, 0, 0) {
    const char* names[imageCount] = {"Boss91", "Boss92", "Boss93", "Boss94",  "Boss95",  "Boss96",  "Boss97",
                                     "Boss98", "Boss99", "Boss99A", "Boss99B", "Boss99C", "Boss99D", "Boss99E"};
    std::vector<std::string> normal, flash;
    for (const char* name : names) {
        normal.push_back(std::string("./Images/Boss9/") + name + ".png");
        flash.push_back(std::string("./Images/Boss9/") + name + "_Flash.png");
    }
    loadImages(normal, normalKey, flash, flashKey);
    // In the order of the Pair names above.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Vert_Ennemi.bmp", "./Images/Tirs/Tir1a_Vert_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Violet_Ennemi.bmp", "./Images/Tirs/Tir1a_Violet_Ennemi.bmp");
}

void Boss9::phaseExtras(const PhaseRow& row, int& /*dx*/, int& /*dy*/) {
    if (phaseFrame % animateEvery == 0) imageIndex = (imageIndex + 1) % imageCount;
    if ((row.special & Sweep) && phaseFrame % sweepEvery == 0 && phaseFrame > sweepAfter &&
        phaseFrame < sweepBefore)
        fire();  // from where the boss stood at the start of the frame
}

void Boss9::endExtras(const PhaseRow& row) {
    if (row.special & Opens) {
        colour = ShotColour::Any;
        cue = true;
    }
    // Each fight phase's swing runs 0, 4, ... from the start, whichever way
    // the last phase left it going.
    baseAngle = 0;
    swingDir = 1;
}

void Boss9::fire() {
    placeRing();
    // The angle moves on whether or not the volley found its slots.
    const int special = currentRow().special;
    if (special & Swing90) swingWithin(90);
    if (special & Swing24) swingWithin(24);
    if (special & Turn) turn();
}

void Boss9::placeRing() {
    const Ring& ring = rings[attackMode];
    int angleStep = ring.angleStep;
    if (angleStep == drawnLength) angleStep = randomBelow(100) + 50;  // even for a volley that will not fit
    int slot = 0;
    for (int k = 0; k < ring.bullets; ++k) {
        slot = freeSlot(slot);
        if (slot < 0) return;  // out of slots: the rest is dropped, silently
        int pair = ring.colours[(k / ring.run) % ring.colours.size()];
        bullets.place(slot, ringBullet(ring.kind, baseAngle + ring.spread * k, angleStep, ring.radiusStep, pair));
    }
    if (attackMode == rayMode) {
        slot = freeSlot(slot);
        if (slot < 0) return;
        bullets.place(slot, ringBullet(BulletKind::Ray, baseAngle + rayAngle, angleStep, ring.radiusStep, Red));
    }
    playShotSound();
}

Bullet Boss9::ringBullet(BulletKind kind, int angle, int angleStep, int radiusStep, int imagePair) {
    int centreX = rect.x + spawnX, centreY = rect.y + spawnY;
    Bullet bullet(screen, bulletImages[2 * imagePair], bulletImages[2 * imagePair + 1],
                  makeRect(centreX, centreY, 16, 16), kind);
    bullet.setOrbit(centreX, centreY, 0, angle, angleStep, radiusStep);
    return bullet;
}

void Boss9::swingWithin(int limit) {
    baseAngle += swingStep * swingDir;
    // The angle keeps its value, one step past the end, and comes back from there.
    if (baseAngle > limit || baseAngle < 0) swingDir = -swingDir;
}

void Boss9::turn() {
    // Past a full turn the angle starts over from what it overshot (not 360
    // minus it, which would jump backwards); no phase fires long enough to get there.
    if (baseAngle > 360) baseAngle = baseAngle - 360;
    baseAngle += turnStep;
}
