#pragma once
#include <SDL.h>

#include <vector>

#include "shots/Bullet.h"

class Enemy;

// The three weapons' shot colours, in key order, for tables that cycle through them.
inline const ShotColour weaponColours[3] = {ShotColour::WeaponA, ShotColour::WeaponB, ShotColour::WeaponC};

// A hero shot standing still, centred on `target`, of the given damage and colour.
Bullet stillShot(SDL_Surface* screen, SDL_Surface* image, const SDL_Rect& target, int damage, ShotColour colour);

// Which of the enemy's bullet slots hold a bullet.
std::vector<bool> occupied(Enemy& enemy);
// The slots that hold a bullet now and did not in `before`.
std::vector<int> newBullets(Enemy& enemy, const std::vector<bool>& before);
bool anyBullet(Enemy& enemy);

// The enemy's bullet slots as they stand, to compare with after a frame.
std::vector<Bullet*> bulletSlots(Enemy& enemy);
// The bullets in slots that were free in `before`, in slot order.
std::vector<Bullet*> bulletsAdded(Enemy& enemy, const std::vector<Bullet*>& before);
void clearBullets(Enemy& enemy);
// Fills every empty slot but the first `free` with bullets that never leave.
void fillSlotsLeaving(Enemy& enemy, int free, SDL_Surface* screen, SDL_Surface* image);
