#include "enemies/DarkSoldat.h"

namespace {

const RegularEnemy::Constants soldatConstants = {
    .points = 30,
    .hitPoints = 10,
    .bulletCapacity = 50,
    .animPeriod = 0,  // it picks its own images
    .explosionPeriodMs = 20, .explosionSteps = 16,
    .explosionFrameW = 64, .explosionFrameH = 64,
    .order = RegularEnemy::MoveFirst,
    .damage = {.kind = RegularEnemy::DamageRule::ColouredOnly},
};

const int maxVolleys = 8;

// From (x + 29, y + 33), 16 x 16: both drop fast, wait, then spread down-right
// and down-left.
const RegularEnemy::VolleyBullet soldatVolley[] = {
    {29, 33, {{0, 8, 5}, {0, 8, 10}, {0, 0, 30}, {2, 2, 300}}, 16},
    {29, 33, {{0, 8, 5}, {0, 8, 10}, {0, 0, 30}, {-2, 2, 300}}, 16},
};

}  // namespace

SpriteSectionFiles DarkSoldat::files() {
    SpriteSectionFiles files;
    files.images = {{"./Images/DarkSoldat/Dark_Soldat1.png", 0, 0, 0},
                    {"./Images/DarkSoldat/Dark_Soldat2.png", 0, 0, 0}};
    // One flash picture for both steps of its walk.
    files.flashImages = {{"./Images/DarkSoldat/Dark_Soldat_Flash.png", 124, 124, 124},
                         {"./Images/DarkSoldat/Dark_Soldat_Flash.png", 124, 124, 124}};
    files.explosionStrip = {"./Images/Heros/Heros_Explosion.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir1_Bleu_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp";
    return files;
}

DarkSoldat::DarkSoldat(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, soldatConstants) {
    heading = headingFromEdge(rect);
}

// Runs while it explodes too: the explosion walks on with the soldier.
void DarkSoldat::moveAndFire() {
    SDL_Rect before = rect;
    if (animCounter % 5 == 0) imageIndex = 1 - imageIndex;
    ++animCounter;
    if (displayState != Dying && animCounter % 10 == 0 && volleysFired < maxVolleys) {
        ++volleysFired;
        fireVolley(soldatVolley);
    }
    int dx = 0;
    if (heading == Rightward) dx = 3;
    if (heading == Leftward) dx = -3;
    moveBy(dx, 0);
    if (!inPlayfield(before)) leaveField();
}
