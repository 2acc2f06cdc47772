#include "enemies/DarkVoltaPlane.h"

#include "engine/Random.h"

namespace {

const RegularEnemy::Constants voltaConstants = {
    .points = 200,
    .hitPoints = 700,
    .bulletCapacity = 150,
    .animPeriod = 5,  // frames per image
    .explosionPeriodMs = 20, .explosionSteps = 16,
    .explosionFrameW = 192, .explosionFrameH = 192,
    .order = RegularEnemy::BulletsLast,
    .damage = {.kind = RegularEnemy::DamageRule::OnePerMatchingHit},
};

const int entryFrames = 70;
const int stayFrames = 1500;  // `moveFrames`
const int sinkAfter = 1000, sinkUntil = 1200;

}  // namespace

SpriteSectionFiles DarkVoltaPlane::files() {
    SpriteSectionFiles files;
    files.images = {{"./Images/DarkVoltaPlane/Volta_Plane.png", 34, 102, 221},
                    {"./Images/DarkVoltaPlane/Volta_Plane1.png", 35, 0, 7}};
    files.flashImages = {{"./Images/DarkVoltaPlane/Volta_Plane_Flash.png", 98, 178, 255},
                         {"./Images/DarkVoltaPlane/Volta_Plane1_Flash.png", 99, 58, 66}};
    files.explosionStrip = {"./Images/Explosions/Explosion_192.png", 0, 1, 1};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Rouge_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Rouge_Ennemi.bmp";
    return files;
}

DarkVoltaPlane::DarkVoltaPlane(SDL_Surface* screen, Position at, Uint32 startTicks)
    : RegularEnemy(screen, files, at, body, startTicks, voltaConstants) {
    heading = 2;  // not used: it only goes down and back up
    moveFrames = stayFrames;
}

void DarkVoltaPlane::moveAndFire() {
    if (displayState == Dying) return;
    SDL_Rect before = rect;
    int dy = 0;
    if (moveFrame <= entryFrames) {
        dy = 3;
        ++moveFrame;
    } else if (moveFrame < moveFrames) {
        ++moveFrame;
        if (moveFrame > sinkAfter && moveFrame < sinkUntil) dy = 1;
        if (moveFrame % 5 == 0) fire();
    } else {
        dy = -3;  // out over the top
    }
    moveBy(0, dy);
    if (!inPlayfield(before)) leaveField();
}

// Two guns, three bullets each, on one random heading per gun. The three fly
// as one for 40 frames; then the second and third fall a little slower than
// the first, so each gun's shot splits into a short line.
void DarkVoltaPlane::fire() {
    // Drawn in this order on every volley, whether or not its bullets fit.
    const int r = randomBelow(30);
    const int a = 4 - randomBelow(10);
    const int c = 4 - randomBelow(10);
    const int b = 5 - randomBelow(3);
    const int d = 5 - randomBelow(3);
    const int y = r + 80;
    const VolleyBullet volley[] = {
        {95, y, {{a, b, 5}, {a, b, 5}, {a, b, 30}, {a, b, 300}}},
        {95, y, {{a, b, 5}, {a, b, 5}, {a, b, 30}, {a, b - 1, 300}}},
        {95, y, {{a, b, 5}, {a, b, 5}, {a, b, 30}, {a, b - 2, 300}}},
        {131, y, {{c, d, 5}, {c, d, 5}, {c, d, 30}, {c, d, 300}}},
        {131, y, {{c, d, 5}, {c, d, 5}, {c, d, 30}, {c, d - 1, 300}}},
        {131, y, {{c, d, 5}, {c, d, 5}, {c, d, 30}, {c, d - 2, 300}}},
    };
    fireVolley(volley);
}
