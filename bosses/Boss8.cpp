#include "bosses/Boss8.h"

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Random.h"

namespace {

const BossConstants constants = {
    .points = 2500,
    .hitPoints = 4000,
    .bulletCapacity = 500,
    .explosion = largeExplosion,
    .voiceSound = "Sound/Boss7.wav",
    .colourAware = true,  // hurt only by shots of its colour: `None` while armoured, `Any` once open
    .leavesField = true,  // gone at once, without explosion or points, once entirely off the field
};

// Images 0-2 are the armoured look, 3-5 the open look; each cycles every 4 frames.
enum Image { ArmouredFirst = 0, ArmouredLast = 2, OpenFirst = 3, OpenLast = 5 };
const int animateEvery = 4;

// The boss's own row codes, combined as bits.
enum Special {
    ArmouredLook = 1,  // the armoured animation
    OpenLook = 2,      // the open animation
    Opens = 4,         // at the end: every colour hurts it, and the stage gets its cue
    Patterned = 8,     // volleys (and the late sway) from the phase's pattern below
};

// The sways of phases 14 and 17, and of phases 15 and 16 once switched:
// (dx, dy) on the phase frames `from` to `to`. Each ends where it began.
const Path sway14 = {{500, 575, -2, 0}, {576, 651, 2, 0}, {652, 727, -2, 0}, {728, 803, 2, 0}};
const Path lateSway = {{250, 350, -1, 0}, {351, 451, 1, 0}};

using P = PhaseRow;
const std::vector<PhaseRow> phaseTable = {
    // Entry: descends 400 pixels, to y 11.
    {.phase = 0, .length = 200, .voiceFirst = true, .dy = 2, .next = 3},
    {.phase = 3, .length = 50, .next = 6, .atEnd = P::Engage},
    // Engaged but armoured: its colour stays `None` until this phase ends. Volleys
    // while the phase frame is below 900 only, so the last one leaves at 880.
    {.phase = 6, .length = 1300, .whileAtMost = 2000, .attackMode = 3, .fireEvery = 20, .fireUntil = 900 - 1, .next = 12, .image = OpenFirst, .special = ArmouredLook | Opens},
    {.phase = 6, .length = 1300, .attackMode = 0, .fireEvery = 20, .fireUntil = 900 - 1, .next = 12, .image = OpenFirst, .special = ArmouredLook | Opens},
    // Open: 12, then 13 to 17 and back to 13.
    {.phase = 12, .length = 200, .next = 13, .nextMode = 1, .special = OpenLook},
    {.phase = 13, .length = 276, .fireEvery = 25, .next = 14, .nextMode = 2, .special = OpenLook},
    {.phase = 14, .length = 1000, .path = &sway14, .next = 15, .nextMode = 0, .special = OpenLook | Patterned},
    {.phase = 15, .length = 500, .next = 16, .nextMode = 1, .special = OpenLook | Patterned},
    {.phase = 16, .length = 500, .next = 17, .nextMode = 4, .special = OpenLook | Patterned},
    {.phase = 17, .length = 600, .path = &lateSway, .next = 13, .nextMode = 1, .special = OpenLook | Patterned},
};

// What the phase table's columns cannot say: volleys on the multiples of
// `every` while `after` < phase frame < `before`, and for phases 15 and 16
// the frame from which the late pattern takes over.
const int toTheEnd = -1;
const int noSwitch = -1;
struct Pattern {
    int phase;
    int every, after, before;
    int lateFrom;
};
const Pattern patterns[] = {
    {14, 10, 250, toTheEnd, noSwitch},
    {15, 25, 50, toTheEnd, 200},
    {16, 20, 50, toTheEnd, 200},
    {17, 10, 50, 500, noSwitch},
};
// Phases 15 and 16 once switched, with `attackMode` 3 and the late sway to
// the end of the phase.
const Pattern latePattern = {0, 10, 240, toTheEnd, noSwitch};
const int lateMode = 3;

const Pattern& patternFor(int phase) {
    for (const Pattern& pattern : patterns)
        if (pattern.phase == phase) return pattern;
    return patterns[0];  // only the patterned phases ask
}

bool firesOn(const Pattern& pattern, int phaseFrame) {
    return phaseFrame % pattern.every == 0 && phaseFrame > pattern.after &&
           (pattern.before == toTheEnd || phaseFrame < pattern.before);
}

enum Pair { Red = 0, Blue = 1, Green = 2 };

// Gun points from the boss position, guns 1 to 14 in firing order; every bullet is 16 x 16.
struct Point {
    int x, y;
};
const Point guns[14] = {{68, 153}, {279, 153}, {4, 165},   {110, 180}, {237, 180}, {344, 165}, {30, 184},
                        {318, 184}, {69, 194}, {277, 194}, {7, 238},   {340, 238}, {55, 249},  {292, 249}};
const int gunCount = 14;

// Unless a first leg is given, a bullet keeps one (dx, dy) for 30, 30, 30 and 300 frames.
const int legFrames = 30;
const int lastLegFrames = 300;

// Mode 0: blue, one (dx, dy) per volley, drawn: dx = 2 - randomBelow(5), dy = randomBelow(2) + 1.
// Mode 1: green, aimed at the hero.
// Mode 2: red, dy 5, dx by gun.
const int mode2Dx[14] = {4, -4, 0, 4, -4, 0, 0, 0, 0, 0, 3, -3, 3, -3};
const int mode2Dy = 5;
// Mode 3: red, a straight fast curtain.
const int mode3Dx = 0, mode3Dy = 6;
// Mode 4: sixteen bullets: green aimed ones from guns 1 and 2, then the seven
// red paths from gun 4 and again from gun 5. Each path drops, then turns
// sideways at one of three heights; legs 2 to 4 keep (dx, dy).
const int mode4Size = 16;
const int mode4AimedGuns[2] = {1, 2};
const int mode4PathGuns[2] = {4, 5};
struct DropPath {
    Bullet::Leg first;
    int dx, dy;
};
const DropPath mode4Paths[7] = {
    {{0, 4, 15}, 0, 4}, {{0, 4, 15}, 4, 0}, {{0, 4, 15}, -4, 0}, {{0, 4, 30}, 4, 0},
    {{0, 4, 30}, -4, 0}, {{0, 4, 45}, 4, 0}, {{0, 4, 45}, -4, 0},
};

const Uint8 black[3] = {0, 0, 0};
const Uint8 openFlashKey[3] = {29, 29, 29};

}  // namespace

Boss8::Boss8(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, 0, 0) {
    const std::string dir = "./Images/Boss8/";
    // The armoured look, then the open look; only the open flashes are keyed grey.
    loadImages({dir + "Boss81a.png", dir + "Boss82a.png", dir + "Boss83a.png"}, black,
               {dir + "Boss81a_Flash.png", dir + "Boss82a_Flash.png", dir + "Boss83a_Flash.png"}, black);
    loadImages({dir + "Boss81.png", dir + "Boss82.png", dir + "Boss83.png"}, black,
               {dir + "Boss81_Flash.png", dir + "Boss82_Flash.png", dir + "Boss83_Flash.png"}, openFlashKey);
    // In the order of the Pair names above.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Vert_Ennemi.bmp", "./Images/Tirs/Tir1a_Vert_Ennemi.bmp");
}

void Boss8::phaseExtras(const PhaseRow& row, int& dx, int& dy) {
    if (phaseFrame % animateEvery == 0) {
        if (row.special & ArmouredLook) imageIndex = imageIndex == ArmouredLast ? ArmouredFirst : imageIndex + 1;
        if (row.special & OpenLook) imageIndex = imageIndex == OpenLast ? OpenFirst : imageIndex + 1;
    }
    if (!(row.special & Patterned)) return;
    const Pattern& own = patternFor(phase);
    const bool late = own.lateFrom != noSwitch && attackMode == lateMode;
    const Pattern& now = late ? latePattern : own;
    if (firesOn(now, phaseFrame)) fire();  // from where the boss stood at the start of the frame
    if (late) stepAlong(lateSway, phaseFrame, dx, dy);
    // The switch frame still fires the early volley if it falls on one.
    if (phaseFrame == own.lateFrom) attackMode = lateMode;
}

void Boss8::endExtras(const PhaseRow& row) {
    if (row.special & Opens) {
        colour = ShotColour::Any;
        cue = true;
    }
}

void Boss8::fire() {
    // Mode 0 draws once per volley, in this order, even for a volley that will not fit.
    int drawnDx = 0, drawnDy = 0;
    if (attackMode == 0) {
        drawnDx = 2 - randomBelow(5);
        drawnDy = randomBelow(2) + 1;
    }
    const int size = attackMode == 4 ? mode4Size : gunCount;
    int slot = 0;
    for (int k = 0; k < size; ++k) {
        slot = freeSlot(slot);
        if (slot < 0) return;  // out of slots: the rest is dropped, silently
        bullets.place(slot, volleyBullet(k, drawnDx, drawnDy));
    }
    playShotSound();
}

Bullet Boss8::volleyBullet(int k, int drawnDx, int drawnDy) {
    switch (attackMode) {
    case 0: return pathBullet(k, Blue, {drawnDx, drawnDy, legFrames}, drawnDx, drawnDy);
    case 1: return aimedBullet(k);
    case 2: return pathBullet(k, Red, {mode2Dx[k], mode2Dy, legFrames}, mode2Dx[k], mode2Dy);
    case 3: return pathBullet(k, Red, {mode3Dx, mode3Dy, legFrames}, mode3Dx, mode3Dy);
    default:
        if (k < 2) return aimedBullet(mode4AimedGuns[k] - 1);
        const DropPath& path = mode4Paths[(k - 2) % 7];
        return pathBullet(mode4PathGuns[(k - 2) / 7] - 1, Red, path.first, path.dx, path.dy);
    }
}

Bullet Boss8::pathBullet(int gun, int imagePair, Bullet::Leg first, int dx, int dy) {
    SDL_Rect from = makeRect(rect.x + guns[gun].x, rect.y + guns[gun].y, 16, 16);
    return Bullet(screen, bulletImages[2 * imagePair], bulletImages[2 * imagePair + 1], from,
                  {.first = first,
                   .second = {dx, dy, legFrames},
                   .third = {dx, dy, legFrames},
                   .fourth = {dx, dy, lastLegFrames}});
}

Bullet Boss8::aimedBullet(int gun) {
    SDL_Rect from = makeRect(rect.x + guns[gun].x, rect.y + guns[gun].y, 16, 16);
    Bullet bullet(screen, bulletImages[2 * Green], bulletImages[2 * Green + 1], from, BulletKind::Aimed);
    // `heroX`, `heroY`: where the stage last saw the hero.
    bullet.aimAt(heroX, heroY);
    return bullet;
}
