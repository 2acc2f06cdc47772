/*
 * Defines the twin-engined diving plane. It has its constants, a two-bullet volley, and the image,
 * sound and shot files for its sprite section. The constructor passes these constants and the body
 * to RegularEnemy. Each frame, moveAndFire then swaps between its two images, fires the volley and
 * moves the plane 5 pixels down until it leaves the playfield.
 */
#include "enemies/DarkAvionDuo.h"

namespace {

const RegularEnemy::Constants avionDuoConstants = {
    .points = 20,
    .hitPoints = 10,
    .bulletCapacity = 50,
    .animPeriod = 0,  // it picks its own images
    .explosionPeriodMs = 40, .explosionSteps = 12,
    .explosionFrameW = 64, .explosionFrameH = 64,
    .order = RegularEnemy::MoveFirst,
    .damage = {.kind = RegularEnemy::DamageRule::ColouredOnly},
};

// From (x + 42, y + 69): down-right and down-left.
const RegularEnemy::VolleyBullet avionDuoVolley[] = {
    {42, 69, {{2, 1, 5}, {2, 1, 5}, {2, 1, 30}, {2, 1, 300}}},
    {42, 69, {{-2, 1, 5}, {-2, 1, 30}, {-2, 1, 5}, {-2, 1, 300}}},
};

}  // namespace

SpriteSectionFiles DarkAvionDuo::files() {
    SpriteSectionFiles files;
    files.images = {{"./Images/DarkAvionDuo/Dark_Avion_Duo.png", 33, 101, 220},
                    {"./Images/DarkAvionDuo/Dark_Avion_Duo1.png", 33, 101, 220}};
    files.flashImages = {{"./Images/DarkAvionDuo/Dark_Avion_Duo_Flash.png", 74, 153, 255},
                         {"./Images/DarkAvionDuo/Dark_Avion_Duo1_Flash.png", 74, 153, 255}};
    files.explosionStrip = {"./Images/Explosions/Explosion_Jaune_60.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Rouge_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Rouge_Ennemi.bmp";
    return files;
}

DarkAvionDuo::DarkAvionDuo(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, avionDuoConstants) {}

// Runs while it explodes too: the explosion dives on with the plane.
void DarkAvionDuo::moveAndFire() {
    SDL_Rect before = rect;
    // The image flips whenever the counter is even before its increment, so each image shows for
    // two frames: counter 0 flips, 1 does not, 2 flips.
    if (animCounter % 2 == 0) imageIndex = 1 - imageIndex;
    ++animCounter;
    // The test comes after the increment, so a volley goes out when the counter reaches 10, 20, 30
    // and so on, and never once the plane is dying.
    if (displayState != Dying && animCounter % 10 == 0) fireVolley(avionDuoVolley);
    moveBy(0, 5);
    // The playfield test uses the rectangle saved before this frame's move.
    if (!inPlayfield(before)) leaveField();
}
