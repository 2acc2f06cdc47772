#include "bosses/Boss7.h"

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Random.h"

namespace {

const BossConstants constants = {
    .points = 1750,
    .hitPoints = 2500,
    .bulletCapacity = 1000,
    // The large explosion, played slower than the others.
    .explosion = {.strip = largeExplosion.strip,
                  .key = {0, 1, 1},
                  .frameW = largeExplosion.frameW,
                  .frameH = largeExplosion.frameH,
                  .steps = largeExplosion.steps,
                  .periodMs = 80},
    .voiceSound = "Sound/Boss2.wav",
    .colourAware = true,  // but its colour stays `Any`: every shot hurts it
    .leavesField = true,  // gone at once, without explosion or points, once entirely off the field
};

// Three two-frame animations: Boss7A with Boss7B (0, 1), with Boss7C (2, 3),
// with Boss7D (4, 5); each named by its first image.
enum Image { WithB = 0, WithC = 2, WithD = 4 };

// The boss's own row codes, combined as bits.
enum Special {
    Fight = 1,      // the phase's image pair and volleys (the attacks below)
    OpenFans = 2,   // at the end: both fans start at 45 degrees
    ResetFans = 4,  // at the end: `angleA` 18, `angleB` 0
};

using P = PhaseRow;
const std::vector<PhaseRow> phaseTable = {
    // Entry: slides 332 pixels right, to x 170, and waits; can be hurt from phase 6 on.
    {.phase = 0, .length = 83, .voiceFirst = true, .dx = 4, .next = 3},
    {.phase = 3, .length = 50, .next = 6, .atEnd = P::Engage},
    // Fight, standing still: 6, 7, 8, back to 6; any of them ending at 1250
    // hit points or fewer leads to 9, then 9 and 10 in turn for good. The
    // first phase 6 lasts 1000 frames, every later phase 900.
    {.phase = 6, .length = 900, .firstLength = 1000, .whileAtMost = 1250, .attackMode = 0, .next = 9, .image = WithB, .special = Fight},
    {.phase = 6, .length = 900, .firstLength = 1000, .attackMode = 0, .next = 7, .image = WithD, .special = Fight},
    {.phase = 7, .length = 900, .whileAtMost = 1250, .attackMode = 1, .next = 9, .image = WithB, .special = Fight},
    {.phase = 7, .length = 900, .attackMode = 1, .next = 8, .image = WithC, .special = Fight | OpenFans},
    {.phase = 8, .length = 900, .whileAtMost = 1250, .attackMode = 2, .next = 9, .image = WithB, .special = Fight},
    {.phase = 8, .length = 900, .attackMode = 2, .next = 6, .image = WithB, .special = Fight | ResetFans},
    {.phase = 9, .length = 900, .attackMode = 3, .next = 10, .image = WithC, .special = Fight | ResetFans},
    {.phase = 10, .length = 900, .attackMode = 4, .next = 9, .image = WithB, .special = Fight | ResetFans},
};

// The fight: the image pair turns every 4 frames; from phase frame 51 on, on
// the multiples of `every`, the fans turn and a volley goes out.
const int animateEvery = 4;
const int holdFire = 50;
enum Turn {
    Hold,   // the fans stay as they are
    Drift,  // `angleA` - 1 (at -32 or below: 18), `angleB` + 1 (at 50 or above: 0)
    Swing,  // both + `fanStep`, which changes sign once either is outside 15 ... 75
};
struct Attack {
    int phase, every;
    Turn turn;
};
const Attack attacks[] = {
    {6, 15, Drift},
    {7, 20, Drift},
    {8, 5, Swing},
    {9, 20, Hold},
    {10, 20, Hold},
};

enum Pair { Red = 0, Blue = 1, Green = 2 };

// Guns from the boss position: the first half of every volley leaves the
// left one, around `angleA`, the second half the right one, around `angleB`.
struct Point {
    int x, y;
};
const Point guns[2] = {{125, 20}, {159, 20}};

// Each bullet flies from its gun's point by the polar kind, radius 0 at the start.
struct Fan {
    int perGun, imagePair;
    BulletKind kind;
    const int* angles;  // added to the gun's start angle
    int angleStep, radiusStep;
};
const int eighteenApart[10] = {0, 18, 36, 54, 72, 90, 108, 126, 144, 162};
const int fivePoints[5] = {0, 22, 45, 67, 90};
// mode | per gun | image | kind | angles | angle step | radius step
const Fan fans[5] = {
    {10, Red, BulletKind::Ray, eighteenApart, 10, 6},
    {10, Blue, BulletKind::RayThenFall, eighteenApart, 10, 3},
    {5, Green, BulletKind::Ray, fivePoints, 1, 6},
    {10, Red, BulletKind::Ray, nullptr, 10, 0},  // angles and radius steps drawn slot by slot: fireSpray
    {10, Blue, BulletKind::BreathingSpiral, eighteenApart, 3, 3},
};
// Mode 3: a = randomBelow(130) + 15 for the left gun, b for the right,
// s = randomBelow(4) + 2; bullet 6 (the left gun's sixth) turns 90 degrees further.
const int spray = 3;
const int turnedBullet = 6;

const Uint8 normalKey[3] = {0, 255, 0};
const Uint8 flashKey[3] = {59, 255, 59};

const Attack& attackFor(int phase) {
    for (const Attack& attack : attacks)
        if (attack.phase == phase) return attack;
    return attacks[0];  // only the fight phases carry Fight
}

}  // namespace

Boss7::Boss7(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, 0, 0) {
    const char* names[6] = {"Boss7A", "Boss7B", "Boss7A", "Boss7C", "Boss7A", "Boss7D"};
    std::vector<std::string> normal, flash;
    for (const char* name : names) {
        normal.push_back(std::string("./Images/Boss7/") + name + ".png");
        flash.push_back(std::string("./Images/Boss7/") + name + "_Flash.png");
    }
    loadImages(normal, normalKey, flash, flashKey);
    // In the order of the Pair names above.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Vert_Ennemi.bmp", "./Images/Tirs/Tir1a_Vert_Ennemi.bmp");
}

void Boss7::phaseExtras(const PhaseRow& row, int& /*dx*/, int& /*dy*/) {
    if (!(row.special & Fight)) return;
    if (phaseFrame % animateEvery == 0) imageIndex ^= 1;  // the other image of the pair
    const Attack& attack = attackFor(phase);
    if (phaseFrame <= holdFire || phaseFrame % attack.every != 0) return;
    switch (attack.turn) {
    case Hold: break;
    case Drift:
        if (--angleA <= -32) angleA = 18;
        if (++angleB >= 50) angleB = 0;
        break;
    case Swing:
        angleA += fanStep;
        angleB += fanStep;
        if (angleA < 15 || angleA > 75 || angleB < 15 || angleB > 75) fanStep = -fanStep;
        break;
    }
    fire();
}

void Boss7::endExtras(const PhaseRow& row) {
    if (row.special & OpenFans) angleA = angleB = 45;
    if (row.special & ResetFans) {
        angleA = 18;
        angleB = 0;
    }
}

void Boss7::fire() {
    if (attackMode == spray) {
        fireSpray();
        return;
    }
    const Fan& fan = fans[attackMode];
    int slot = 0;
    for (int gun = 0; gun < 2; ++gun) {
        int start = gun == 0 ? angleA : angleB;
        for (int k = 0; k < fan.perGun; ++k) {
            slot = freeSlot(slot);
            if (slot < 0) return;  // out of slots: the rest is dropped, silently
            bullets.place(slot, gunBullet(gun, fan.imagePair, fan.kind, start + fan.angles[k], fan.angleStep,
                                          fan.radiusStep));
        }
    }
    playShotSound();
}

void Boss7::fireSpray() {
    const Fan& fan = fans[spray];
    const int total = 2 * fan.perGun;
    int placed = 0;
    // Every slot looked at draws its three numbers, taken or not.
    for (int slot = 0; slot < bullets.capacity() && placed < total; ++slot) {
        int s = randomBelow(4) + 2;
        int a = randomBelow(130) + 15;
        int b = randomBelow(130) + 15;
        if (!bullets.isFree(slot)) continue;
        int gun = placed < fan.perGun ? 0 : 1;
        int angle = gun == 1 ? b : placed + 1 == turnedBullet ? a + 90 : a;
        bullets.place(slot, gunBullet(gun, fan.imagePair, fan.kind, angle, fan.angleStep, s));
        ++placed;
    }
    if (placed == total) playShotSound();  // cut short: silent
}

Bullet Boss7::gunBullet(int gun, int imagePair, BulletKind kind, int angle, int angleStep, int radiusStep) {
    int centreX = rect.x + guns[gun].x, centreY = rect.y + guns[gun].y;
    Bullet bullet(screen, bulletImages[2 * imagePair], bulletImages[2 * imagePair + 1],
                  makeRect(centreX, centreY, 16, 16), kind);
    bullet.setOrbit(centreX, centreY, 0, angle, angleStep, radiusStep);
    return bullet;
}
