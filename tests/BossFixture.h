#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "bosses/Boss.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

class Bullet;

// One boss on a test screen under the virtual clock, with the probes every
// boss suite uses: frames, phases, hero shots and its bullet slots. A suite
// creates `boss` as its stage places it.
class BossFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the mixer so the boss loads real sounds and its channels can be watched.
    void openAudio();
    // One update, then 13 ms on the clock: does the boss stay?
    bool frame();
    // Frames until the boss stands at `phase`, `phaseFrame`; it must stay meanwhile.
    void runTo(int phase, int phaseFrame = 0);

    // A still 3 x 17 hero shot of weapon `colour`, (dx, dy) from the boss's
    // centre: what its hit test says.
    int shootAt(int dx, int dy, int damage, ShotColour colour = ShotColour::WeaponA);
    int shoot(int damage, ShotColour colour = ShotColour::WeaponA) { return shootAt(0, 0, damage, colour); }
    // One hit that must land and leave the boss at `hitPoints`.
    void hurtTo(int hitPoints);
    // Brings an engaged boss down to `hitPoints`, whatever colour it shows.
    void woundTo(int hitPoints);

    // One frame; the bullets it added, in slot order.
    std::vector<Bullet*> fired();
    // One frame with the volley channel watched: did it play the shot sound?
    bool frameSounds(std::vector<Bullet*>& added);
    void clearBullets();
    // Fills every slot but the first `free` with bullets that never leave.
    void fillSlotsLeaving(int free);

    // Is the picture at `path` (colour key r, g, b) drawn at the boss's place?
    bool shows(const char* path, Uint8 r, Uint8 g, Uint8 b);
    void clearScreen();

    ScratchDir dir;
    VirtualSeam seam{1000};
    SDL_Surface* screen = nullptr;
    SDL_Surface* dot = nullptr;
    bool audio = false;
    BulletPool shots{1};
    std::unique_ptr<Boss> boss;
};
