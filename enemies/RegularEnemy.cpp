#include "enemies/RegularEnemy.h"

#include "enemies/Bullet.h"
#include "enemies/SpriteSet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Seam.h"

namespace {
// Frames an enemy lingers after its explosion before it may be removed.
const int lingerFrames = 35;
const int explosionChannel = 4;
}  // namespace

RegularEnemy::RegularEnemy(SDL_Surface* screen, const SpriteSection& sprites, SDL_Rect rect,
                           int marginX, int marginY, Uint32 startTicks, const Constants& constants)
    : Enemy(rect, marginX, marginY, startTicks, constants.points), screen(screen),
      hitPoints(constants.hitPoints), bulletCapacity(constants.bulletCapacity),
      bullets(new Bullet*[constants.bulletCapacity]()), images(sprites.images),
      flashImages(sprites.flashImages), explosionStrip(sprites.explosionStrip),
      animPeriod(constants.animPeriod), explosionPeriodMs(constants.explosionPeriodMs),
      explosionSteps(constants.explosionSteps), explosionSound(sprites.explosionSound),
      shotSound(sprites.shotSound), explosionFrameW(constants.explosionFrameW),
      explosionFrameH(constants.explosionFrameH), shotImageA(sprites.shotImageA),
      shotImageB(sprites.shotImageB), order(constants.order) {}

RegularEnemy::~RegularEnemy() {
    for (int i = 0; i < bulletCapacity; ++i) delete bullets[i];
    delete[] bullets;
}

void RegularEnemy::leaveField() {
    explosionStep = explosionSteps;
    afterExplosionFrames = lingerFrames;
    displayState = Dying;
}

bool RegularEnemy::addBullet(Bullet* bullet) {
    for (int i = 0; i < bulletCapacity; ++i) {
        if (!bullets[i]) {
            bullets[i] = bullet;
            return true;
        }
    }
    delete bullet;
    return false;
}

void RegularEnemy::stepBullets() {
    for (int i = 0; i < bulletCapacity; ++i) {
        if (!bullets[i]) continue;
        if (order != BulletsLast) bulletsInFlight = true;
        if (!bullets[i]->step()) {
            delete bullets[i];
            bullets[i] = nullptr;
        }
    }
}

bool RegularEnemy::update() {
    bool stays = true;
    bulletsInFlight = false;
    switch (order) {
    case MoveFirst:
        moveAndFire();
        stepBullets();
        break;
    case BulletsFirst:
        stepBullets();
        moveAndFire();
        break;
    case BulletsLast:
        for (int i = 0; i < bulletCapacity && !bulletsInFlight; ++i) bulletsInFlight = bullets[i] != nullptr;
        moveAndFire();
        break;
    }

    if (displayState == Dying && explosionStep >= explosionSteps) {
        if (!bulletsInFlight && afterExplosionFrames == lingerFrames) stays = false;
        ++afterExplosionFrames;
    } else {
        draw();
    }

    if (order == BulletsLast) stepBullets();
    return stays;
}

void RegularEnemy::draw() {
    if (displayState == Dying) {
        if (justDied) {
            playSound(explosionChannel, explosionSound);
            justDied = false;
        }
        drawExplosionStep(explosionStrip, screen, rect, explosionFrameW, explosionFrameH, explosionPeriodMs,
                          explosionStep, lastStepTicks);
        return;
    }

    const std::vector<SDL_Surface*>& set = displayState == Flash ? flashImages : images;
    blitAt(set[imageIndex], screen, rect);
    if (displayState == Flash) displayState = Normal;
    if (!animates()) return;
    if (animCounter == animPeriod) {
        ++imageIndex;
        animCounter = 0;
    }
    ++animCounter;
    if (imageIndex >= static_cast<int>(images.size())) imageIndex = 0;
}

int RegularEnemy::damageFrom(const Bullet& shot, bool) const { return shot.getDamage(); }

int RegularEnemy::hitTest(Bullet** shots, int capacity) {
    if (displayState == Dying) return -1;
    bool matched = true;
    int index = usesColour() ? findColouredBulletHit(shots, capacity, matched) : findBulletHit(shots, capacity);
    if (index == -1) return -1;
    int damage = damageFrom(*shots[index], matched);
    if (damage > 0) {
        hitPoints -= damage;
        if (hitPoints < 1) {
            displayState = Dying;
            justDied = true;
            onDeath();
        } else {
            displayState = Flash;
        }
    }
    return index;
}
