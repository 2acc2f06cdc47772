/*
 * Defines the two-gun bomber. The constructor picks a heading from its x position and picks a
 * random phase length. moveAndFire then runs four phases on moveFrame: drop 4 pixels a frame,
 * hover while firing every tenth frame, spend 200 frames leaving by diving or banking sideways,
 * then stand still. It does nothing once dying.
 */
#include "enemies/DarkPlane.h"

#include "engine/Random.h"

namespace {

const RegularEnemy::Constants planeConstants = {
    .points = 90,
    .hitPoints = 200,
    .bulletCapacity = 150,
    .animPeriod = 3,  // frames per image
    .explosionPeriodMs = 20, .explosionSteps = 16,
    .explosionFrameW = 160, .explosionFrameH = 120,
    .order = RegularEnemy::BulletsLast,
    .damage = {.kind = RegularEnemy::DamageRule::MatchingBonus, .bonus = 16, .otherDamage = RegularEnemy::ShotDamage},
};

// Stored in the inherited heading field; the value chooses how the plane leaves.
enum Heading { BankLeft = 0, BankRight = 1, Dive = 2 };

// Length of the leaving phase. After it, moveFrame stops growing and the plane no longer moves.
const int leavingFrames = 200;

// Two guns, at (x + 58, y + 88) and (x + 95, y + 88), each firing straight
// down and slightly to either side.
const RegularEnemy::VolleyBullet planeVolley[] = {
    {58, 88, {{0, 4, 5}, {0, 4, 5}, {0, 4, 30}, {0, 4, 300}}},
    {58, 88, {{1, 4, 5}, {1, 4, 30}, {1, 4, 5}, {1, 4, 300}}},
    {58, 88, {{-1, 4, 5}, {-1, 4, 30}, {-1, 4, 5}, {-1, 4, 300}}},
    {95, 88, {{0, 4, 5}, {0, 4, 5}, {0, 4, 30}, {0, 4, 300}}},
    {95, 88, {{1, 4, 5}, {1, 4, 30}, {1, 4, 5}, {1, 4, 300}}},
    {95, 88, {{-1, 4, 5}, {-1, 4, 30}, {-1, 4, 5}, {-1, 4, 300}}},
};

}  // namespace

SpriteSectionFiles DarkPlane::files() {
    SpriteSectionFiles files;
    files.images = {{"./Images/DarkPlane1/DarkPlane1.png", 0, 255, 0},
                    {"./Images/DarkPlane1/DarkPlane2.png", 0, 255, 0}};
    files.flashImages = {{"./Images/DarkPlane1/DarkPlane1_Flash.png", 59, 255, 59},
                         {"./Images/DarkPlane1/DarkPlane2_Flash.png", 59, 255, 59}};
    files.explosionStrip = {"./Images/Explosions/Explosion_160.png", 0, 0, 0};
    files.explosionSound = "Sound/Explosion1_UP.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Rouge_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Rouge_Ennemi.bmp";
    return files;
}

// A plane with x at most 239 banks right. Past that, it dives while its right edge is left of 451
// and banks left otherwise.
DarkPlane::DarkPlane(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, planeConstants) {
    // Planes near an edge bank out over it; those in the middle dive.
    if (rect.x <= 239) heading = BankRight;
    else if (rect.x + rect.w < 451) heading = Dive;
    else heading = BankLeft;
    moveFrames = randomBelow(160) + 80;
}

void DarkPlane::moveAndFire() {
    if (displayState == Dying) return;
    SDL_Rect before = rect;
    int dx = 0, dy = 0;
    // With moveFrames 90, it drops while moveFrame is at most 30. It hovers and fires at 40, 50,
    // ... up to 90, which is six volleys. It then leaves while moveFrame runs from 90 to 289.
    if (moveFrame <= moveFrames / 3) {
        dy = 4;
        ++moveFrame;
    } else if (moveFrame < moveFrames) {
        ++moveFrame;
        if (moveFrame % 10 == 0) fireVolley(planeVolley);
    } else if (moveFrame < moveFrames + leavingFrames) {
        // A diving plane does not fire while leaving. A banking one keeps firing whenever
        // moveFrame, tested before its increment, is a multiple of ten.
        if (heading == Dive) {
            dy = 6;
        } else {
            dx = heading == BankRight ? 4 : -4;
            if (moveFrame % 10 == 0) fireVolley(planeVolley);
        }
        ++moveFrame;
    }
    // Once leavingFrames have passed, dx and dy stay 0, so a plane still inside the field hangs in
    // place.
    moveBy(dx, dy);
    if (!inPlayfield(before)) leaveField();
}
