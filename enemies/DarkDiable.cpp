/*
 * Defines the devil. The constructor picks its direction from its start position and picks a
 * random phase length. moveAndFire then runs three phases on moveFrame: cross inward 2 pixels a
 * frame for the first half, hover firing a three-bullet volley every fifth frame, then rush on 4
 * pixels a frame until it leaves. It stops moving once dying.
 */
#include "enemies/DarkDiable.h"

#include "engine/Playfield.h"
#include "engine/Random.h"

namespace {

const RegularEnemy::Constants diableConstants = {
    .points = 20,
    .hitPoints = 10,
    .bulletCapacity = 30,
    .animPeriod = 3,  // frames per image
    .explosionPeriodMs = 20, .explosionSteps = 12,
    .explosionFrameW = 32, .explosionFrameH = 32,
    .order = RegularEnemy::MoveFirst,
    .damage = {.kind = RegularEnemy::DamageRule::ColouredOnly},
};

// Stored in the inherited heading field; any value other than Rightward moves left.
enum Heading { Leftward = 0, Rightward = 1 };

// From (x + 15, y + 15): a short pause, then down-right, down-left and straight down.
const RegularEnemy::VolleyBullet diableVolley[] = {
    {15, 15, {{0, 0, 5}, {1, 3, 5}, {1, 3, 30}, {1, 3, 300}}},
    {15, 15, {{0, 0, 5}, {-1, 3, 30}, {-1, 3, 5}, {-1, 3, 300}}},
    {15, 15, {{0, 0, 5}, {0, 3, 30}, {0, 3, 5}, {0, 3, 300}}},
};

}  // namespace

SpriteSectionFiles DarkDiable::files() {
    SpriteSectionFiles files;
    files.images = {{"./Images/DarkDiable/DarkDiable.png", 255, 0, 255},
                    {"./Images/DarkDiable/DarkDiable1.png", 255, 0, 255}};
    files.flashImages = {{"./Images/DarkDiable/DarkDiable_Touche.png", 255, 99, 255},
                         {"./Images/DarkDiable/DarkDiable1_Touche.png", 255, 99, 255}};
    files.explosionStrip = {"./Images/Explosions/Explosion_Bleu_32.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Bleu_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Bleu_Ennemi.bmp";
    return files;
}

DarkDiable::DarkDiable(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, diableConstants) {
    // One that starts left of the playfield comes in from the left.
    heading = rect.x < Playfield::left ? Rightward : Leftward;
    // Sets the length of the cross-and-hover part; the rush after it has no set length.
    moveFrames = randomBelow(160) + 80;
}

void DarkDiable::moveAndFire() {
    if (displayState == Dying) return;  // it explodes where it was hit
    SDL_Rect before = rect;
    // Turns the heading into a sign, so each phase's step is one multiplication.
    const int side = heading == Rightward ? 1 : -1;
    int dx = 0;
    // With moveFrames 100, it crosses while moveFrame is at most 50 and enters the hover at 51. It
    // then fires at 55, 60, ... up to 100, which is ten volleys, before rushing.
    if (moveFrame <= moveFrames / 2) {
        dx = 2 * side;
        ++moveFrame;
    } else if (moveFrame < moveFrames) {
        ++moveFrame;
        if (moveFrame % 5 == 0) fireVolley(diableVolley);
    } else {
        // moveFrame stays at moveFrames here, so the rush lasts until the devil leaves the field.
        dx = 4 * side;
    }
    moveBy(dx, 0);
    if (!inPlayfield(before)) leaveField();
}
