/*
 * Defines the dragonfly. moveAndFire drops it 3 pixels a frame for a third of moveFrames, then
 * hovers it while it fires a seven-bullet volley on every tenth frame. After that it falls 4
 * pixels a frame until it leaves the field. It stays where it is once dying.
 */
#include "enemies/DarkLibel.h"

#include <string>

#include "engine/Random.h"

namespace {

// The explosion frame is 160 by 120, the same as its body.
const RegularEnemy::Constants libelConstants = {
    .points = 75,
    .hitPoints = 60,
    .bulletCapacity = 150,
    .animPeriod = 3,  // frames per image
    .explosionPeriodMs = 40, .explosionSteps = 26,
    .explosionFrameW = 160, .explosionFrameH = 120,
    .order = RegularEnemy::BulletsLast,
    .damage = {.kind = RegularEnemy::DamageRule::MatchingBonus, .bonus = 4, .otherDamage = 1},
};

// From (x + 76, y + 81): three falling straight or slightly aside, and four
// that first fly out sideways (two of them also up) and then fall back inward.
const RegularEnemy::VolleyBullet libelVolley[] = {
    {76, 81, {{0, 4, 5}, {0, 4, 5}, {0, 4, 30}, {0, 4, 300}}},
    {76, 81, {{1, 4, 5}, {1, 4, 30}, {1, 4, 5}, {1, 4, 300}}},
    {76, 81, {{-1, 4, 5}, {-1, 4, 30}, {-1, 4, 5}, {-1, 4, 300}}},
    {76, 81, {{3, 0, 30}, {-1, 4, 5}, {-1, 4, 30}, {-1, 4, 300}}},
    {76, 81, {{-3, 0, 30}, {1, 4, 5}, {1, 4, 30}, {1, 4, 300}}},
    {76, 81, {{3, -3, 30}, {-1, 4, 5}, {-1, 4, 30}, {-1, 4, 300}}},
    {76, 81, {{-3, -3, 30}, {1, 4, 5}, {1, 4, 30}, {1, 4, 300}}},
};

}  // namespace

SpriteSectionFiles DarkLibel::files() {
    SpriteSectionFiles files;
    // The wings beat back and forth: 1, 2, 3, then 2 again.
    for (const char* stem : {"DarkLibel1", "DarkLibel2", "DarkLibel3", "DarkLibel2"}) {
        // DarkLibel2 is listed twice, so images 1 and 3 are the same picture and cycling through
        // indexes 0 to 3 plays the wing beat.
        std::string path = std::string("./Images/DarkLibel/") + stem;
        files.images.push_back({path + ".png", 255, 0, 255});
        // Flash files follow the same order, so each flash matches the normal image at the same
        // index.
        files.flashImages.push_back({path + "_Touche.png", 255, 99, 255});
    }
    files.explosionStrip = {"./Images/Explosions/Explosion_Libel.png", 255, 0, 255};
    files.explosionSound = "Sound/explosion12.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Bleu_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Bleu_Ennemi.bmp";
    return files;
}

DarkLibel::DarkLibel(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, libelConstants) {
    heading = 2;  // not used: it only goes down
    moveFrames = randomBelow(160) + 80;
}

void DarkLibel::moveAndFire() {
    if (displayState == Dying) return;
    SDL_Rect before = rect;
    int dy = 0;
    // With moveFrames 90, it drops while moveFrame is at most 30. It then hovers until moveFrame
    // reaches 180, which is twice moveFrames, firing at 40, 50, ... up to 180, which is fifteen
    // volleys.
    if (moveFrame <= moveFrames / 3) {
        dy = 3;
        ++moveFrame;
    } else if (moveFrame < 2 * moveFrames) {
        ++moveFrame;
        if (moveFrame % 10 == 0) fireVolley(libelVolley);
    } else {
        // moveFrame stops growing here, so it keeps falling until it leaves.
        dy = 4;
    }
    moveBy(0, dy);
    if (!inPlayfield(before)) leaveField();
}
