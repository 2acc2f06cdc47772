/*
 * Helpers that place a still hero shot and look into an enemy's bullet pool. They take a snapshot
 * of the slots before a frame and then list what the frame added. They can also empty the pool, or
 * fill it so that only the low slots stay free.
 */
#include "EnemyProbe.h"

#include "shots/BulletPool.h"
#include "enemies/Enemy.h"
#include "engine/Graphics.h"

Bullet stillShot(SDL_Surface* screen, SDL_Surface* image, const SDL_Rect& target, int damage, ShotColour colour) {
    // Places a 3 by 17 shot on the target's centre. For a target {100, 200, 20, 40}, the centre is
    // (110, 220) and the shot's rectangle starts at (109, 212).
    Bullet shot(screen, image, image, makeRect(target.x + target.w / 2 - 1, target.y + target.h / 2 - 8, 3, 17),
                Bullet::Legs::alike({0, 0, 1}));
    shot.setDamage(damage);
    shot.setColour(colour);
    return shot;
}

std::vector<bool> occupied(Enemy& enemy) {
    const BulletPool& bullets = enemy.getBullets();
    std::vector<bool> slots(bullets.capacity());
    // A slot counts as occupied when the pool does not report it free.
    for (int i = 0; i < bullets.capacity(); ++i) slots[i] = !bullets.isFree(i);
    return slots;
}

// before must hold at least capacity() entries, as returned by occupied() for the same enemy.
std::vector<int> newBullets(Enemy& enemy, const std::vector<bool>& before) {
    const BulletPool& bullets = enemy.getBullets();
    std::vector<int> added;
    for (int i = 0; i < bullets.capacity(); ++i)
        if (!before[i] && !bullets.isFree(i)) added.push_back(i);
    return added;
}

bool anyBullet(Enemy& enemy) { return enemy.getBullets().anyInFlight(); }

std::vector<Bullet*> bulletSlots(Enemy& enemy) {
    BulletPool& bullets = enemy.getBullets();
    std::vector<Bullet*> slots(bullets.capacity());
    for (int i = 0; i < bullets.capacity(); ++i) slots[i] = bullets.at(i);
    return slots;
}

std::vector<Bullet*> bulletsAdded(Enemy& enemy, const std::vector<Bullet*>& before) {
    BulletPool& bullets = enemy.getBullets();
    std::vector<Bullet*> added;
    for (int i = 0; i < bullets.capacity(); ++i)
        if (!before[i] && bullets.at(i)) added.push_back(bullets.at(i));
    return added;
}

void clearBullets(Enemy& enemy) { enemy.getBullets().clear(); }

void fillSlotsLeaving(Enemy& enemy, int free, SDL_Surface* screen, SDL_Surface* image) {
    BulletPool& bullets = enemy.getBullets();
    // Only slots from index free upwards are filled, and only those that are empty. Slots below
    // free are left as they are.
    for (int i = free; i < bullets.capacity(); ++i)
        if (bullets.isFree(i))
            bullets.place(i, Bullet(screen, image, image, makeRect(300, 200, 4, 4), Bullet::Legs::alike({0, 0, 1})));
}
