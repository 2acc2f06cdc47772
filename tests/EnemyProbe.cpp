#include "EnemyProbe.h"

#include "enemies/Bullet.h"
#include "enemies/Enemy.h"
#include "engine/Graphics.h"

Bullet* stillShot(SDL_Surface* screen, SDL_Surface* image, const SDL_Rect& target, int damage, int colour) {
    Bullet* shot = new Bullet(screen, image, image, makeRect(target.x + target.w / 2 - 1, target.y + target.h / 2 - 8, 3, 17),
                              0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1);
    shot->setDamage(damage);
    shot->setColour(colour);
    return shot;
}

std::vector<bool> occupied(Enemy& enemy) {
    std::vector<bool> slots(enemy.getBulletCapacity());
    for (int i = 0; i < enemy.getBulletCapacity(); ++i) slots[i] = enemy.getBullets()[i] != nullptr;
    return slots;
}

std::vector<int> newBullets(Enemy& enemy, const std::vector<bool>& before) {
    std::vector<int> added;
    for (int i = 0; i < enemy.getBulletCapacity(); ++i)
        if (!before[i] && enemy.getBullets()[i]) added.push_back(i);
    return added;
}

bool anyBullet(Enemy& enemy) {
    for (int i = 0; i < enemy.getBulletCapacity(); ++i)
        if (enemy.getBullets()[i]) return true;
    return false;
}

std::vector<Bullet*> bulletSlots(Enemy& enemy) {
    return std::vector<Bullet*>(enemy.getBullets(), enemy.getBullets() + enemy.getBulletCapacity());
}

std::vector<Bullet*> bulletsAdded(Enemy& enemy, const std::vector<Bullet*>& before) {
    std::vector<Bullet*> added;
    for (int i = 0; i < enemy.getBulletCapacity(); ++i)
        if (enemy.getBullets()[i] && enemy.getBullets()[i] != before[i]) added.push_back(enemy.getBullets()[i]);
    return added;
}

void clearBullets(Enemy& enemy) {
    for (int i = 0; i < enemy.getBulletCapacity(); ++i) {
        delete enemy.getBullets()[i];
        enemy.getBullets()[i] = nullptr;
    }
}

void fillSlotsLeaving(Enemy& enemy, int free, SDL_Surface* screen, SDL_Surface* image) {
    for (int i = free; i < enemy.getBulletCapacity(); ++i)
        if (!enemy.getBullets()[i])
            enemy.getBullets()[i] =
                new Bullet(screen, image, image, makeRect(300, 200, 4, 4), 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1);
}
