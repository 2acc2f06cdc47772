#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/VirtualSeam.h"
#include "EnemyKinds.h"
#include "TestSupport.h"

#include "shots/BulletPool.h"

class Enemy;

// A test screen under the virtual clock with four hero-shot slots, for the
// suites that put enemies through their frames and hits.
class EnemyFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A still hero shot of weapon `colour` centred on `target`, in shot slot `slot`.
    void shotAt(const SDL_Rect& target, int damage, ShotColour colour = ShotColour::WeaponA, int slot = 0);
    // One update, then 13 ms on the clock: does the enemy stay?
    bool frame(Enemy& enemy);
    // A regular enemy of stages 2 to 7 as its stage makes it; without a
    // place, where its stage puts it.
    std::unique_ptr<RegularEnemy> make(Kind kind, int x, int y) { return kinds->make(kind, x, y); }
    std::unique_ptr<RegularEnemy> make(Kind kind) { return kinds->make(kind); }

    ScratchDir dir;
    VirtualSeam seam{1000};
    SDL_Surface* screen = nullptr;
    SDL_Surface* dot = nullptr;
    BulletPool shots{4};
    std::unique_ptr<EnemyKinds> kinds;
};
