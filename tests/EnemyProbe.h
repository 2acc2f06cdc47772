#pragma once
#include <SDL.h>

#include <vector>

class Bullet;
class Enemy;

// A hero shot standing still, centred on `target`, of the given damage and colour.
Bullet* stillShot(SDL_Surface* screen, SDL_Surface* image, const SDL_Rect& target, int damage, int colour);

// Which of the enemy's bullet slots hold a bullet.
std::vector<bool> occupied(Enemy& enemy);
// The slots that hold a bullet now and did not in `before`.
std::vector<int> newBullets(Enemy& enemy, const std::vector<bool>& before);
bool anyBullet(Enemy& enemy);
