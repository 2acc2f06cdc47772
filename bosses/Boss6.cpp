#include "bosses/Boss6.h"

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Random.h"

namespace {

const BossConstants constants = {
    .points = 1500,
    .hitPoints = 3000,
    .bulletCapacity = 500,
    .explosion = largeExplosion,
    .voiceSound = "Sound/Boss6.wav",
    .colourAware = false,  // every colour hurts it
};

// Three forms of four images each: 0-3, 4-7, 8-11.
enum Image { FormOne = 0, FormTwo = 4, FormThree = 8 };
const int imagesPerForm = 4;
const int animateEvery = 5;

// The boss's own row codes, combined as bits.
enum Special {
    RingUp = 1,        // after each of the row's volleys the rings turn 4 degrees on
    RingDown = 2,      // the same, 4 degrees back
    Interleave = 4,    // the two rings of phase 4 (below)
    RingFromZero = 8,  // at the end: the next ring starts at 0 degrees
    GrowToTwo = 16,    // at the end: grows to form 2 around its centre
    GrowToThree = 32,  // at the end: grows to form 3 around its centre
};

// Form 3's sway: (dx, dy) on the phase frames `from` to `to`. It ends where it began.
const Path sway = {{300, 359, -1, 0}, {360, 479, 1, 0}, {480, 599, -1, 0}, {600, 659, 1, 0}};

using P = PhaseRow;
// It animates in every phase, within the images of its form. Growth is
// decided at a phase's end, by the hit points of that moment.
const std::vector<PhaseRow> phaseTable = {
    // Entry: descends 280 pixels and can be hurt from the end of phase 0.
    {.phase = 0, .length = 140, .voiceFirst = true, .dy = 2, .next = 1, .image = FormOne, .atEnd = P::Engage},
    {.phase = 1, .length = 200, .next = 2},
    // Fight, form 1: 2, 3, 4, back to 2, until a phase ends at 2000 hit points or fewer.
    {.phase = 2, .length = 200, .whileAbove = 2000, .attackMode = 0, .fireEvery = 10, .next = 3, .special = RingUp | RingFromZero},
    {.phase = 2, .length = 200, .attackMode = 0, .fireEvery = 10, .next = 6, .special = RingUp | GrowToTwo},
    {.phase = 3, .length = 200, .whileAbove = 2000, .attackMode = 1, .fireEvery = 10, .next = 4, .special = RingDown},
    {.phase = 3, .length = 200, .attackMode = 1, .fireEvery = 10, .next = 6, .special = RingDown | GrowToTwo},
    {.phase = 4, .length = 300, .whileAbove = 2000, .next = 2, .special = Interleave},
    {.phase = 4, .length = 300, .next = 6, .special = Interleave | GrowToTwo},
    // Form 2: a pause, then phase 5 again and again until it ends at 1000 or fewer.
    {.phase = 6, .length = 200, .voiceFirst = true, .next = 5, .special = RingFromZero},
    {.phase = 5, .length = 300, .whileAbove = 1000, .attackMode = 2, .fireEvery = 10, .next = 5, .special = RingUp},
    {.phase = 5, .length = 300, .attackMode = 2, .fireEvery = 10, .next = 7, .special = RingUp | GrowToThree},
    // Form 3, for good: a pause, then phase 8 until it dies.
    {.phase = 7, .length = 200, .voiceFirst = true, .next = 8},
    {.phase = 8, .length = 900, .path = &sway, .attackMode = 4, .fireEvery = 10, .next = 8},
};

// Degrees a ring turns from one volley to the next.
const int ringTurn = 4;

// Phase 4, every 20 frames: a red ring from 0 degrees, then a blue one from 9,
// filling the gaps of the red one.
struct RingShot {
    int attackMode, ringAngle;
};
const RingShot interleaved[2] = {{0, 0}, {1, 9}};
const int interleaveEvery = 20;

enum Pair { Red = 0, Blue = 1, Green = 2 };

// A ring: twenty bullets of kind 6 flying straight out of one point, at
// `ringAngle` + 18 k degrees for k = 0 ... 19, angle step 5, radius step 2.
const int ringBullets = 20;
const int ringSpacing = 18;
const int ringAngleStep = 5;
const int ringRadiusStep = 2;

// Mode 4: seven blue drops from drawn points on the body, each on legs
// (s, 2, 30), (s, 2, 30), (s, 2, 50), (s, 2, 50).
const int drops = 7;

const Uint8 normalKey[3] = {33, 90, 90};
const Uint8 flashKey[3] = {92, 149, 149};

}  // namespace

Boss6::Boss6(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, 0, 0) {
    const char* frames[imagesPerForm] = {"Metroid", "Metroid1", "Metroid2", "Metroid1"};
    const char* forms[3] = {"", "_G", "_G1"};
    std::vector<std::string> normal, flash;
    for (const char* form : forms) {
        for (const char* frame : frames) {
            normal.push_back(std::string("./Images/Boss6/") + frame + form + ".png");
            flash.push_back(std::string("./Images/Boss6/") + frame + form + "_Touche.png");
        }
    }
    loadImages(normal, normalKey, flash, flashKey);
    // In the order of the Pair names above; green is loaded but no attack uses it.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Vert_Ennemi.bmp", "./Images/Tirs/Tir1a_Vert_Ennemi.bmp");
}

void Boss6::phaseExtras(const PhaseRow& row, int& /*dx*/, int& /*dy*/) {
    if (phaseFrame % animateEvery == 0) {
        int first = imageIndex - imageIndex % imagesPerForm;
        imageIndex = first + (imageIndex - first + 1) % imagesPerForm;
    }
    // The row's volley has gone out this frame; the next ring turns.
    if (row.fireEvery > 0 && phaseFrame % row.fireEvery == 0) {
        if (row.special & RingUp) {
            ringAngle += ringTurn;
            if (ringAngle >= 360) ringAngle -= 360;
        }
        if (row.special & RingDown) {
            ringAngle -= ringTurn;
            if (ringAngle <= 0) ringAngle += 360;
        }
    }
    if ((row.special & Interleave) && phaseFrame % interleaveEvery == 0) {
        for (const RingShot& shot : interleaved) {
            attackMode = shot.attackMode;
            ringAngle = shot.ringAngle;
            fire();
        }
    }
}

void Boss6::endExtras(const PhaseRow& row) {
    if (row.special & RingFromZero) ringAngle = 0;
    if (row.special & GrowToTwo) grow(2);
    if (row.special & GrowToThree) grow(3);
}

void Boss6::grow(int form) {
    const Body& to = form == 2 ? grown2 : grown3;
    // The only move of this transition frame: the centre stays where it was.
    moveBy(rect.w / 2 - to.w / 2, rect.h / 2 - to.h / 2);
    setSize(to.w, to.h);
    setMargins(to.marginX, to.marginY);
    imageIndex = form == 2 ? FormTwo : FormThree;
}

void Boss6::fire() {
    switch (attackMode) {
    case 0: fireRing(Red, rect.x + 33, rect.y + 23); break;
    case 1: fireRing(Blue, rect.x + 33, rect.y + 23); break;
    case 2: {
        // Drawn once per volley, in this order: the ring's point wanders around the grown body.
        int jx = 20 - randomBelow(40);
        int jy = 20 - randomBelow(40);
        fireRing(Red, rect.x + 72 + jx, rect.y + 61 + jy);
        break;
    }
    case 4: fireDrops(); break;
    }
}

void Boss6::fireRing(int imagePair, int centreX, int centreY) {
    int slot = 0;
    for (int k = 0; k < ringBullets; ++k) {
        slot = freeSlot(slot);
        if (slot < 0) return;  // out of slots: the rest is dropped, silently
        Bullet& bullet = bullets.place(slot, Bullet(screen, bulletImages[2 * imagePair],
                                                    bulletImages[2 * imagePair + 1],
                                                    makeRect(centreX, centreY, 16, 16), BulletKind::Ray));
        bullet.setOrbit(centreX, centreY, 0, ringAngle + ringSpacing * k, ringAngleStep, ringRadiusStep);
    }
    playShotSound();
}

void Boss6::fireDrops() {
    int slot = 0;
    for (int k = 0; k < drops; ++k) {
        slot = freeSlot(slot);
        if (slot < 0) return;  // out of slots: the rest is dropped, silently
        // Drawn in this order, one statement each: the paths must repeat run after run.
        int ox = randomBelow(106) + 63;
        int oy = randomBelow(60) + 57;
        int s = 5 - randomBelow(11);
        bullets.place(slot, Bullet(screen, bulletImages[2 * Blue], bulletImages[2 * Blue + 1],
                                   makeRect(rect.x + ox, rect.y + oy, 16, 16),
                                   {.first = {s, 2, 30},
                                    .second = {s, 2, 30},
                                    .third = {s, 2, 50},
                                    .fourth = {s, 2, 50}}));
    }
    playShotSound();
}
