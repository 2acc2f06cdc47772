/*
 * Defines the bird, which never fires. The constructor picks a heading and a hover length.
 * moveAndFire then runs three phases counted by moveFrame: drop, hover in place, and dive. Once
 * diving, it shortens its own animation period.
 */
#include "enemies/DarkBird.h"

#include <string>

#include "shots/Bullet.h"
#include "engine/Random.h"

namespace {

const RegularEnemy::Constants birdConstants = {
    .points = 15,
    .hitPoints = 12,
    .bulletCapacity = 10,  // never used
    .animPeriod = 10,  // frames per image; 5 once diving
    .explosionPeriodMs = 20, .explosionSteps = 16,
    .explosionFrameW = 64, .explosionFrameH = 64,
    .order = RegularEnemy::MoveFirst,
};

// Stored in the inherited heading field. DiveStraight adds no sideways step.
enum Heading { DiveRight = 0, DiveLeft = 1, DiveStraight = 2 };

}  // namespace

SpriteSectionFiles DarkBird::files() {
    SpriteSectionFiles files;
    for (int i = 1; i <= 5; ++i) {
        std::string stem = "./Images/DarkBird/DarkBird" + std::to_string(i);
        files.images.push_back({stem + ".png", 255, 0, 255});
        files.flashImages.push_back({stem + "_Flash.png", 255, 49, 255});
    }
    files.explosionStrip = {"./Images/Heros/Heros_Explosion.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir1_Rouge_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp";
    return files;
}

DarkBird::DarkBird(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, birdConstants) {
    // Half the birds dive straight; the others head for the middle of the field.
    if (randomBelow(2) == 1) heading = DiveStraight;
    else heading = rect.x >= 320 - rect.w / 2 ? DiveLeft : DiveRight;
    // Sets the length of the drop-and-hover part, with the drop lasting a quarter of it.
    moveFrames = randomBelow(40) + 120;
}

void DarkBird::moveAndFire() {
    SDL_Rect before = rect;
    int dx = 0, dy = 0;
    // With moveFrames 120, it drops 2 pixels a frame while moveFrame is at most 30. It then stays
    // still until moveFrame reaches 120, and dives from there on.
    if (moveFrames / 4 >= moveFrame) {
        dy = 2;
        ++moveFrame;
    } else if (moveFrame < moveFrames) {
        ++moveFrame;
    } else {
        // Once diving, each image shows for 5 frames instead of 10. A counter already past 5 under
        // the old period is reset to 0.
        animPeriod = 5;
        if (animCounter > 5) animCounter = 0;
        dy = 3;
        // moveFrame no longer grows in this phase, so the dive lasts until the bird leaves the
        // field.
        if (heading == DiveRight) dx = 2;
        if (heading == DiveLeft) dx = -2;
    }
    moveBy(dx, dy);
    if (!inPlayfield(before)) leaveField();
}
