#include "enemies/DarkCityPlane.h"

#include <string>

#include "engine/Playfield.h"
#include "engine/Random.h"

namespace {

const RegularEnemy::Constants cityPlaneConstants = {
    .points = 55,
    .hitPoints = 50,
    .bulletCapacity = 150,
    .animPeriod = 3,  // frames per image
    .explosionPeriodMs = 40, .explosionSteps = 12,
    .explosionFrameW = 65, .explosionFrameH = 60,
    .order = RegularEnemy::BulletsLast,
    .damage = {.kind = RegularEnemy::DamageRule::MatchingBonus, .bonus = 16, .otherDamage = RegularEnemy::ShotDamage},
};

enum Heading { SlantLeft = 0, SlantRight = 1, Straight = 2 };

// Per heading: its two images and its sideways step.
struct HeadingLook {
    int firstImage, lastImage, dx;
};
const HeadingLook looks[] = {
    {4, 5, -2},  // SlantLeft: the "G" pair
    {2, 3, 2},   // SlantRight: the "D" pair
    {0, 1, 0},   // Straight: the "N" pair
};

}  // namespace

SpriteSectionFiles DarkCityPlane::files() {
    SpriteSectionFiles files;
    for (const char* stem : {"DarkCityPlaneN", "DarkCityPlaneN1", "DarkCityPlaneD", "DarkCityPlaneD1",
                             "DarkCityPlaneG", "DarkCityPlaneG1"}) {
        // No flash art of its own: a hit shows the plane as it is.
        SpriteSectionFiles::Keyed image = {std::string("./Images/DarkCityPlane/") + stem + ".png", 255, 0, 255};
        files.images.push_back(image);
        files.flashImages.push_back(image);
    }
    files.explosionStrip = {"./Images/Explosions/Explosion_Jaune_60.png", 0, 0, 0};
    files.explosionSound = "Sound/Explosion1_UP.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Bleu_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Bleu_Ennemi.bmp";
    return files;
}

DarkCityPlane::DarkCityPlane(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, cityPlaneConstants) {
    // From the left corner it slants right, from the right corner left.
    if (rect.x <= Playfield::left) heading = SlantRight;
    else if (rect.x < Playfield::right - 1) heading = Straight;
    else heading = SlantLeft;
    moveFrames = randomBelow(160) + 80;
}

void DarkCityPlane::moveAndFire() {
    if (displayState == Dying) return;
    SDL_Rect before = rect;
    const HeadingLook& look = looks[heading];
    if (animCounter == animPeriod) {
        ++imageIndex;
        animCounter = 0;
    }
    ++animCounter;
    // Every plane starts on image 0; one heading elsewhere would show the
    // straight plane's images first, so it starts on its own pair instead.
    if (imageIndex < look.firstImage || imageIndex > look.lastImage) imageIndex = look.firstImage;
    const int dx = look.dx;
    const int dy = -3;
    const int firingFrame = moveFrame;
    ++moveFrame;
    // It stops firing after `moveFrames` frames but flies on until it is out.
    if (firingFrame <= moveFrames && moveFrame % 10 == 0) fire();
    moveBy(dx, dy);
    if (!inPlayfield(before)) leaveField();
}

// Three mines from (x + 14, y + 34): they sink for e frames, stop for 30, then
// drift down, down-right and down-left for good (a 0-frame leg never ends).
void DarkCityPlane::fire() {
    const int e = randomBelow(30) + 10;
    const VolleyBullet volley[] = {
        {14, 34, {{0, 1, e}, {0, 0, 30}, {0, 1, 0}, {0, 1, 0}}},
        {14, 34, {{0, 1, e}, {0, 0, 30}, {1, 1, 0}, {1, 1, 0}}},
        {14, 34, {{0, 1, e}, {0, 0, 30}, {-1, 1, 0}, {-1, 1, 0}}},
    };
    fireVolley(volley);
}
