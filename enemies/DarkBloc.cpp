/*
 * Defines the falling block, which never fires. The constructor gives each block its own fall
 * speed. moveAndFire swaps the block's two images on a fixed beat and moves it straight down until
 * it leaves the playfield. Its flash images are its normal images.
 */
#include "enemies/DarkBloc.h"

#include "engine/Random.h"

namespace {

const RegularEnemy::Constants blocConstants = {
    .points = 25,
    .hitPoints = 10,
    .bulletCapacity = 10,  // never used
    .animPeriod = 0,  // it picks its own images
    .explosionPeriodMs = 20, .explosionSteps = 16,
    .explosionFrameW = 64, .explosionFrameH = 64,
    .order = RegularEnemy::MoveFirst,
    .damage = {.kind = RegularEnemy::DamageRule::ColouredOnly},
};

// Number of frames each of the two images stays on screen.
const int framesPerImage = 8;

}  // namespace

SpriteSectionFiles DarkBloc::files() {
    SpriteSectionFiles files;
    files.images = {{"./Images/DarkBloc/DarkBloc.png", 0, 0, 0}, {"./Images/DarkBloc/DarkBloc1.png", 0, 0, 0}};
    files.flashImages = files.images;  // no flash art of its own
    files.explosionStrip = {"./Images/Heros/Heros_Explosion.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir1_Rouge_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp";
    return files;
}

DarkBloc::DarkBloc(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, blocConstants) {
    // Fall speed in pixels a frame, fixed for the block's whole life.
    fallSpeed = randomBelow(4) + 2;
}

// Runs while it explodes too: the explosion falls on with the block.
void DarkBloc::moveAndFire() {
    SDL_Rect before = rect;
    // moveFrame serves only as the image timer. Each time it reaches 8, the image flips and the
    // count restarts, so each image shows for 8 frames.
    if (moveFrame == framesPerImage) {
        imageIndex = 1 - imageIndex;
        moveFrame = 0;
    }
    ++moveFrame;
    moveBy(0, fallSpeed);
    if (!inPlayfield(before)) leaveField();
}
