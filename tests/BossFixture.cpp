/*
 * Implements the shared boss fixture. SetUp opens the test screen and makes a 4 x 4, 32-bit
 * surface that serves as the picture for every hero shot and filler bullet. `frame` is the one
 * step that drives the boss and the virtual clock; `runTo`, `fired` and `frameSounds` are built on
 * it. Hero shots go through the one-slot pool `shots`, whose slot 0 is replaced on each call, so
 * only one shot is ever alive.
 */
#include "BossFixture.h"

#include <SDL_mixer.h>

#include <cstdlib>

#include "shots/Bullet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "EnemyProbe.h"

void BossFixture::SetUp() {
    screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    dot = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
}

void BossFixture::TearDown() {
    boss.reset();  // its sounds go before the mixer does
    if (audio) Mix_CloseAudio();
    SDL_FreeSurface(dot);
    // Reseeds with 1 so that tests which reseed with 7 to replay draws don't pass their generator
    // state on to the next test.
    seedRandom(1);
}

void BossFixture::openAudio() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
    audio = true;
}

bool BossFixture::frame() {
    bool stays = boss->update();
    // The clock moves only after the update, so each update reads the time at which its frame
    // began.
    seam.advance(13);
    return stays;
}

void BossFixture::runTo(int phase, int phaseFrame) {
    int guard = 0;
    // The guard fails the test instead of looping forever when the phase is never reached;
    // `ASSERT_TRUE` also stops if the boss leaves first. Either assert only returns from this
    // helper.
    while (!(boss->getPhase() == phase && boss->getPhaseFrame() == phaseFrame)) {
        ASSERT_TRUE(frame());
        ASSERT_LT(++guard, 10000);
    }
}

int BossFixture::shootAt(int dx, int dy, int damage, ShotColour colour) {
    SDL_Rect target = boss->getRect();
    target.x += dx;
    target.y += dy;
    shots.place(0, stillShot(screen, dot, target, damage, colour));
    return boss->hitTest(shots);
}

void BossFixture::hurtTo(int hitPoints) {
    ASSERT_EQ(shoot(boss->getHitPoints() - hitPoints), 0);
    ASSERT_EQ(boss->getHitPoints(), hitPoints);
}

void BossFixture::woundTo(int hitPoints) {
    const ShotColour colour = boss->getColour();
    // Forcing `ShotColour::Any` lets the one damaging shot land whatever colour the boss shows;
    // the boss's own colour is put back afterwards.
    boss->setColour(ShotColour::Any);
    if (boss->getHitPoints() > hitPoints) {
        ASSERT_EQ(shoot(boss->getHitPoints() - hitPoints), 0);
    }
    boss->setColour(colour);
    ASSERT_EQ(boss->getHitPoints(), hitPoints);
}

std::vector<Bullet*> BossFixture::fired() {
    std::vector<Bullet*> before = bulletSlots(*boss);
    frame();
    return bulletsAdded(*boss, before);
}

bool BossFixture::frameSounds(std::vector<Bullet*>& added) {
    // Halts every channel first, so a sound still playing from an earlier frame can't count; only
    // channel 3 is read afterwards.
    Mix_HaltChannel(-1);
    added = fired();
    return Mix_Playing(3) != 0;
}

void BossFixture::clearBullets() { ::clearBullets(*boss); }

void BossFixture::fillSlotsLeaving(int free) { ::fillSlotsLeaving(*boss, free, screen, dot); }

bool BossFixture::shows(const char* path, Uint8 r, Uint8 g, Uint8 b) {
    const OwnedSurface image = loadImageKeyed(path, r, g, b);
    return drawnAt(screen, image, boss->getRect().x, boss->getRect().y);
}

void BossFixture::clearScreen() { SDL_FillRect(screen, nullptr, 0); }
