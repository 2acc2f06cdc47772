#include "enemies/DarkMetroid.h"

#include "engine/Random.h"

namespace {

const RegularEnemy::Constants metroidConstants = {
    .points = 1,
    .hitPoints = 1,
    .bulletCapacity = 3,  // just its death volley
    .animPeriod = 0,  // it picks its own images
    .explosionPeriodMs = 20, .explosionSteps = 12,
    .explosionFrameW = 32, .explosionFrameH = 32,
    .order = RegularEnemy::MoveFirst,
};

const int framesPerImage = 8;

// From (x + 12, y + 8): down-right, straight down and down-left, one pixel a frame.
const RegularEnemy::VolleyBullet deathVolley[] = {
    {12, 8, {{1, 1, 5}, {1, 1, 5}, {1, 1, 30}, {1, 1, 300}}},
    {12, 8, {{0, 1, 5}, {0, 1, 30}, {0, 1, 5}, {0, 1, 300}}},
    {12, 8, {{-1, 1, 5}, {-1, 1, 30}, {-1, 1, 5}, {-1, 1, 300}}},
};

}  // namespace

SpriteSectionFiles DarkMetroid::files() {
    SpriteSectionFiles files;
    files.images = {{"./Images/DarkMetroid/DarkMetroid.png", 255, 255, 255},
                    {"./Images/DarkMetroid/DarkMetroid1.png", 255, 255, 255}};
    files.flashImages = files.images;  // no flash art of its own
    files.explosionStrip = {"./Images/Explosions/Explosion_Rouge_32.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Rouge_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Rouge_Ennemi.bmp";
    return files;
}

DarkMetroid::DarkMetroid(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, metroidConstants) {
    fallSpeed = randomBelow(4) + 2;
    drift = 1 - randomBelow(3);
    moveFrames = randomBelow(40) + 75;
}

// Runs while it explodes too: a destroyed one falls on unseen until it is
// out of the field, and its removal waits for its bullets there.
void DarkMetroid::moveAndFire() {
    SDL_Rect before = rect;
    if (animCounter == framesPerImage) {
        imageIndex = 1 - imageIndex;
        animCounter = 0;
    }
    ++animCounter;
    int dx = 0;
    if (moveFrame == moveFrames) dx = drift;
    else ++moveFrame;
    moveBy(dx, fallSpeed);
    if (!inPlayfield(before)) leaveField();
}

void DarkMetroid::onDeath() { fireVolley(deathVolley); }
