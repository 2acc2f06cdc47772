#include "bosses/Boss2.h"

#include "engine/Graphics.h"
#include "engine/Random.h"

namespace {

// Closed is also the first frame of the body cycle (0..5); opening runs 0, 1, 2, 3, 6, 7, 8, 9.
enum Image { Closed = 0, BodyCycleLast = 5, Open = 9 };

const int halfHitPoints = 500;

const BossConstants constants = {
    .points = 250 * 2,
    .hitPoints = 1000,
    .bulletCapacity = 400,
    .explosion = largeExplosion,
    .voiceSound = "Sound/Boss2.wav",
    .colourAware = true,  // only hurt while its colour is `Any`, that is while open
};

// The boss's own row codes, as flags.
enum Special {
    BodyCycle = 1,  // every 6 frames the next body image, 5 wrapping to 0
    Opening = 2,    // every 10 frames one image further open; vulnerable once fully open
    Shuts = 4,      // at the end: invulnerable again
    Closing = 8,    // every 10 frames one image further closed
};

using P = PhaseRow;
const std::vector<PhaseRow> phaseTable = {
    // Entry: descends 220 pixels, closed, and waits.
    {.phase = 0, .length = 110, .dy = 2, .next = 3, .atEnd = P::Voice},
    {.phase = 3, .length = 250, .next = 6, .atEnd = P::Engage},
    // Fight, looping back to 6.
    {.phase = 6, .length = 300, .whileAbove = 500, .attackMode = 0, .fireEvery = 25, .next = 7, .special = BodyCycle},
    {.phase = 6, .length = 300, .attackMode = 3, .fireEvery = 25, .next = 7, .special = BodyCycle},
    {.phase = 7, .length = 450, .attackMode = 1, .fireEvery = 8, .next = 8, .image = Closed, .special = BodyCycle},
    {.phase = 8, .length = 130, .next = 9, .special = Opening},
    {.phase = 9, .length = 300, .whileAbove = 500, .attackMode = 2, .fireEvery = 10, .next = 10, .special = Shuts},
    {.phase = 9, .length = 300, .attackMode = 4, .fireEvery = 20, .next = 10, .special = Shuts},
    {.phase = 10, .length = 130, .attackMode = 3, .next = 6, .atEnd = P::Voice, .special = Closing},
};

enum Pair { Red = 0, Blue = 1 };

// Every volley leaves from (x + 190, y + 75).
const int spawnX = 190, spawnY = 75;

// Modes 0 and 4: eight bullets; the first leg is drawn per volley, then a pause.
// The two groups drift out diagonally, stop, turn inward and drop as a curtain.
const Bullet::Leg drawn = {0, 0, 0};
const Volley curtainRows = {spawnX, spawnY, 16, 16, Blue, {
    {drawn, {0, 0, 30}, {-3, 0, 30}, {-3, 0, 300}},
    {drawn, {0, 0, 30}, {-3, 0, 20}, {0, 3, 300}},
    {drawn, {0, 0, 30}, {-3, 0, 35}, {0, 3, 300}},
    {drawn, {0, 0, 30}, {-3, 0, 50}, {0, 3, 300}},
    {drawn, {0, 0, 30}, {3, 0, 30}, {3, 0, 300}},
    {drawn, {0, 0, 30}, {3, 0, 20}, {0, 3, 300}},
    {drawn, {0, 0, 30}, {3, 0, 35}, {0, 3, 300}},
    {drawn, {0, 0, 30}, {3, 0, 50}, {0, 3, 300}},
}};

// Mode 1: eight spiral bullets from these start angles.
const int spiralAngles[] = {0, 45, 90, 135, 180, 225, 270, 315};

// Mode 2: each group spreads sideways for n = 30, 25, 20, 15 frames and waits
// out the rest of 60, so all restart together and cross.
const Volley crossing = {spawnX, spawnY, 16, 16, Red, {
    {{5, 2, 30}, {0, 0, 60 - 30}, {-3, 5, 30}, {-3, 5, 300}},
    {{5, 2, 25}, {0, 0, 60 - 25}, {-3, 5, 30}, {-3, 5, 300}},
    {{5, 2, 20}, {0, 0, 60 - 20}, {-3, 5, 30}, {-3, 5, 300}},
    {{5, 2, 15}, {0, 0, 60 - 15}, {-3, 5, 30}, {-3, 5, 300}},
    {{-5, 2, 30}, {0, 0, 60 - 30}, {3, 5, 30}, {3, 5, 300}},
    {{-5, 2, 25}, {0, 0, 60 - 25}, {3, 5, 30}, {3, 5, 300}},
    {{-5, 2, 20}, {0, 0, 60 - 20}, {3, 5, 30}, {3, 5, 300}},
    {{-5, 2, 15}, {0, 0, 60 - 15}, {3, 5, 30}, {3, 5, 300}},
}};

// Mode 3: a fast straight fan in lanes s = 0, 1, -1, 2, -2, 3, -3.
const Volley fan = {spawnX, spawnY, 16, 16, Blue, {
    {{0, 5, 40}, {0, 5, 30}, {0, 5, 30}, {0, 5, 300}},
    {{1, 5, 40}, {1, 5, 30}, {1, 5, 30}, {1, 5, 300}},
    {{-1, 5, 40}, {-1, 5, 30}, {-1, 5, 30}, {-1, 5, 300}},
    {{2, 5, 40}, {2, 5, 30}, {2, 5, 30}, {2, 5, 300}},
    {{-2, 5, 40}, {-2, 5, 30}, {-2, 5, 30}, {-2, 5, 300}},
    {{3, 5, 40}, {3, 5, 30}, {3, 5, 30}, {3, 5, 300}},
    {{-3, 5, 40}, {-3, 5, 30}, {-3, 5, 30}, {-3, 5, 300}},
}};

const Uint8 normalKey[3] = {0, 0, 0};
const Uint8 flashKey[3] = {99, 99, 99};

}  // namespace

Boss2::Boss2(SDL_Surface* screen, Position at, Uint32 startTicks)
    : Boss(screen, at, body, startTicks, constants, phaseTable, Closed, Closed),
      curtain(curtainRows) {
    // Closed from the start; stage 2 sets the same colour after building it.
    colour = ShotColour::None;
    const std::string dir = "./Images/Boss2/";
    const char* normal[10] = {"Boss2", "Boss2a", "Boss2b", "Boss2c", "Boss2b",
                              "Boss2a", "Boss2d", "Boss2e", "Boss2f", "Boss2g"};
    const char* flash[10] = {"Boss2", "Boss2a", "Boss2b", "Boss2c", "Boss2b",
                             "Boss2a", "Boss2c", "Boss2c", "Boss2c", "Boss2c"};
    std::vector<std::string> normalPaths, flashPaths;
    for (int i = 0; i < 10; ++i) {
        normalPaths.push_back(dir + normal[i] + ".png");
        flashPaths.push_back(dir + flash[i] + "_Flash.png");
    }
    loadImages(normalPaths, normalKey, flashPaths, flashKey);
    // In the order of the Pair names above.
    addBulletImages("./Images/Tirs/Tir1_Rouge_Ennemi.bmp", "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp");
    addBulletImages("./Images/Tirs/Tir1_Bleu_Ennemi.bmp", "./Images/Tirs/Tir1a_Bleu_Ennemi.bmp");
}

void Boss2::phaseExtras(const PhaseRow& row, int& /*dx*/, int& /*dy*/) {
    if ((row.special & BodyCycle) && phaseFrame % 6 == 0) {
        ++imageIndex;
        if (imageIndex == BodyCycleLast + 1) imageIndex = Closed;
    }
    if ((row.special & Opening) && phaseFrame % 10 == 0 && imageIndex != Open) {
        ++imageIndex;
        if (imageIndex == 4) imageIndex = 6;  // 4 and 5 belong to the body cycle only
        if (imageIndex == Open) colour = ShotColour::Any;
    }
    if ((row.special & Closing) && phaseFrame % 10 == 0 && imageIndex != Closed) {
        --imageIndex;
        if (imageIndex == 5) imageIndex = 3;
    }
}

void Boss2::endExtras(const PhaseRow& row) {
    if (row.special & Shuts) colour = ShotColour::None;
}

void Boss2::fire() {
    switch (attackMode) {
    case 0: fireCurtain(Blue); break;
    case 1: fireSpiral(); break;
    case 2: fireVolley(crossing); break;
    case 3: fireVolley(fan); break;
    case 4: fireCurtain(Red); break;
    }
}

void Boss2::fireCurtain(int imagePair) {
    // Drawn in this order for every volley, even one that will not fit.
    int a = randomBelow(30);
    int b = randomBelow(30);
    int c = randomBelow(3);
    int d = randomBelow(3);
    curtain.imagePair = imagePair;
    for (int i = 0; i < 4; ++i) curtain.bullets[i].first = {c + 2, 3, a + 40};
    for (int i = 4; i < 8; ++i) curtain.bullets[i].first = {-d - 2, 3, b + 40};
    fireVolley(curtain);
}

void Boss2::fireSpiral() {
    // Below half its hit points the spiral turns and widens faster.
    bool steady = hitPoints >= halfHitPoints;
    int angleStep = steady ? 1 : 2;
    int radiusStep = steady ? 2 : 3;
    int centreX = rect.x + spawnX, centreY = rect.y + spawnY;
    int slot = 0;
    for (int angle : spiralAngles) {
        slot = freeSlot(slot);
        if (slot < 0) return;  // out of slots: the rest is dropped, silently
        Bullet& bullet = bullets.place(slot, Bullet(screen, bulletImages[2 * Blue], bulletImages[2 * Blue + 1],
                                                    makeRect(centreX, centreY, 16, 16), BulletKind::Spiral));
        bullet.setOrbit(centreX, centreY, 0, angle, angleStep, radiusStep);
    }
    playShotSound();
}
