/*
 * Sets up and tears down the enemy test screen, places still hero shots, and runs an enemy one
 * frame at a time, moving the virtual clock 13 ms each frame.
 */
#include "EnemyFixture.h"

#include "enemies/Enemy.h"
#include "EnemyProbe.h"

void EnemyFixture::SetUp() {
    screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    // A 4 by 4 32-bit image that every placed shot uses.
    dot = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    kinds = std::make_unique<EnemyKinds>(screen);
}

void EnemyFixture::TearDown() {
    kinds.reset();
    SDL_FreeSurface(dot);
}

void EnemyFixture::shotAt(const SDL_Rect& target, int damage, ShotColour colour, int slot) {
    shots.place(slot, stillShot(screen, dot, target, damage, colour));
}

bool EnemyFixture::frame(Enemy& enemy) {
    bool stays = enemy.update();
    // The clock moves after update, so the update sees the time from before this frame.
    seam.advance(13);
    return stays;
}
