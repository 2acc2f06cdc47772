/*
 * Keeps the rectangle, collision margins, schedule and score that every enemy shares, and finds
 * which pooled hero shot, if any, touches that rectangle.
 */
#include "enemies/Enemy.h"

#include "shots/BulletPool.h"
#include "engine/Graphics.h"

Enemy::Enemy(SDL_Rect rect, int marginX, int marginY, Uint32 startTicks, int points)
    : rect(rect), marginX(marginX), marginY(marginY), startTicks(startTicks), points(points) {}

// Builds the rectangle at the given top-left corner with the body's size, and keeps the body's
// margins for collisions.
Enemy::Enemy(Position at, const Body& body, Uint32 startTicks, int points)
    : Enemy(makeRect(at.x, at.y, body.w, body.h), body.marginX, body.marginY, startTicks, points) {}

void Enemy::setPosition(int x, int y) {
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
}

void Enemy::moveBy(int dx, int dy) { setPosition(rect.x + dx, rect.y + dy); }

void Enemy::setSize(int w, int h) {
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
}

void Enemy::setMargins(int x, int y) {
    marginX = x;
    marginY = y;
}

void Enemy::setHeroPosition(int x, int y) {
    heroX = x;
    heroY = y;
}

int Enemy::findBulletHit(const BulletPool& bullets) const {
    // Empty slots come back null and are skipped, and the lowest touching slot wins.
    for (int i = 0; i < bullets.capacity(); ++i) {
        const Bullet* bullet = bullets.at(i);
        if (bullet && bulletTouches(bullet->getRect(), rect, marginX, marginY)) return i;
    }
    return -1;
}

int Enemy::findColouredBulletHit(const BulletPool& bullets, bool& matches) const {
    int index = findBulletHit(bullets);
    // This only ever clears matches, so the caller starts it at true; with colour Any every shot
    // matches and matches is left alone.
    if (index != -1 && colour != ShotColour::Any && bullets.at(index)->getColour() != colour) matches = false;
    return index;
}
