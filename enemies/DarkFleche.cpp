#include "enemies/DarkFleche.h"

#include <string>

#include "engine/Random.h"

namespace {

const RegularEnemy::Constants flecheConstants = {
    .points = 25,
    .hitPoints = 60,
    .bulletCapacity = 150,
    .animPeriod = 3,  // frames per image
    .explosionPeriodMs = 40, .explosionSteps = 12,
    .explosionFrameW = 65, .explosionFrameH = 60,
    .order = RegularEnemy::BulletsFirst,
    // Its stage gives it `ShotColour::None`, which no weapon matches: every shot takes 1.
    .damage = {.kind = RegularEnemy::DamageRule::MatchingBonus, .bonus = 4, .otherDamage = 1},
};

// From (x + 29, y + 29): straight down, down-right and down-left, each
// slowing to one pixel a frame.
const RegularEnemy::VolleyBullet flecheVolley[] = {
    {29, 29, {{0, 2, 5}, {0, 2, 30}, {0, 1, 30}, {0, 1, 300}}},
    {29, 29, {{2, 2, 5}, {2, 2, 30}, {1, 1, 5}, {1, 1, 300}}},
    {29, 29, {{-2, 2, 5}, {-2, 2, 30}, {-1, 1, 5}, {-1, 1, 300}}},
};

}  // namespace

SpriteSectionFiles DarkFleche::files() {
    SpriteSectionFiles files;
    for (const char* stem : {"DarkFleche", "DarkFleche0", "DarkFleche1", "DarkFleche2", "DarkFleche3",
                             "DarkFleche4"}) {
        // No flash art of its own: a hit shows the arrow as it is.
        SpriteSectionFiles::Keyed image = {std::string("./Images/DarkFleche/") + stem + ".png", 0, 0, 0};
        files.images.push_back(image);
        files.flashImages.push_back(image);
    }
    files.explosionStrip = {"./Images/Explosions/Explosion_Jaune_60.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Bleu_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Bleu_Ennemi.bmp";
    return files;
}

DarkFleche::DarkFleche(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, flecheConstants) {
    moveFrames = randomBelow(160) + 80;
}

void DarkFleche::moveAndFire() {
    if (displayState == Dying) return;  // it explodes where it was hit
    SDL_Rect before = rect;
    int dy;
    if (moveFrame <= moveFrames / 3) {
        dy = -2;
        ++moveFrame;
    } else {
        ++moveFrame;
        if (moveFrame % 10 == 0) fireVolley(flecheVolley);
        dy = -3;
    }
    moveBy(0, dy);
    if (!inPlayfield(before)) leaveField();
}
