/*
 * Runs the player's ship, whose update is called once a frame and acts by state. In Normal it
 * draws the pose and can be hit; Exploding plays the explosion and then spends a life. Reentering
 * flies the ship up from the bottom, and Recovering shows the hit images while bullets can only
 * graze. move and fire act on held controls, and fire sets the firing flag that slows move. Grazes
 * found by checkBullets fill powerFrames, which update counts down and which gives fire's volleys
 * their powered images and damage.
 */
#include "hero/Hero.h"

#include <cstdlib>
#include <string>

#include "shots/Bullet.h"
#include "engine/Assets.h"
#include "engine/AudioChannel.h"
#include "engine/Graphics.h"
#include "engine/Playfield.h"
#include "engine/Seam.h"
#include "engine/Settings.h"
#include "shots/ShotColour.h"

namespace {

// fire places a new volley only more than this after the last whole one: after one at 1000 ms, the
// next comes at 1101 ms at the earliest.
const Uint32 volleyIntervalMs = 100;

// One shot of a volley: offset from the ship's x, size, sideways step, image.
struct ShotRow {
    int offsetX, w, h, dx, image;
};

struct Weapon {
    Action action;
    ShotColour colour;
    int damage, poweredDamage;
    int sound;
    int shotCount;
    ShotRow shots[4];
};

enum ShotImage { Tir1 = 0, Tir2 = 1, Tir3 = 2, Tir6 = 3 };

// Checked in this order: holding two fire controls fires the first.
const Weapon weapons[3] = {
    // A: narrow three-way.
    {.action = Action::WeaponA, .colour = ShotColour::WeaponA, .damage = 1, .poweredDamage = 3,
     .sound = 0, .shotCount = 3, .shots = {{12, 3, 17, -1, Tir1}, {12, 3, 17, 1, Tir1}, {10, 5, 28, 0, Tir2}}},
    // B: four parallel.
    {.action = Action::WeaponB, .colour = ShotColour::WeaponB, .damage = 1, .poweredDamage = 2,
     .sound = 1, .shotCount = 4,
     .shots = {{7, 3, 29, 0, Tir3}, {11, 3, 29, 0, Tir3}, {15, 3, 29, 0, Tir3}, {19, 3, 29, 0, Tir3}}},
    // C: wide three-way.
    {.action = Action::WeaponC, .colour = ShotColour::WeaponC, .damage = 1, .poweredDamage = 4,
     .sound = 2, .shotCount = 3, .shots = {{10, 12, 12, 4, Tir6}, {10, 12, 12, -4, Tir6}, {10, 12, 12, 0, Tir6}}},
};

// poseImage indexes the pose arrays by pose, so this order must follow the pose values.
const char* const poseNames[5] = {"Stand", "Haut", "Bas", "Gauche", "Droite"};
const char* const shotNames[4] = {"Tir1", "Tir2", "Tir3", "Tir6"};

std::string heroPath(const std::string& name) { return "./Images/Heros/" + name + ".png"; }

}  // namespace

Hero::Hero(SDL_Surface* screen, const Setup& setup)
    : screen(screen), rect(setup.start), lives(setup.lives), shots(setup.shotCapacity),
      explosionPeriodMs(setup.explosionPeriodMs), explosionSteps(setup.explosionSteps),
      explosionFrameW(setup.explosionFrameW), explosionFrameH(setup.explosionFrameH) {
    // Two frames per pose, as in Heros_Gauche2, with (255, 0, 255) transparent.
    for (int p = 0; p < 5; ++p)
        for (int i = 0; i < 2; ++i)
            poseImages[p][i] = loadImageKeyed(
                heroPath(std::string("Heros_") + poseNames[p] + std::to_string(i + 1)).c_str(), 255, 0, 255);
    // The hit images add "_Touche" and are keyed on (255, 99, 255) instead.
    for (int p = 0; p < 5; ++p)
        for (int i = 0; i < 2; ++i)
            hitImages[p][i] = loadImageKeyed(
                heroPath(std::string("Heros_") + poseNames[p] + std::to_string(i + 1) + "_Touche").c_str(), 255,
                99, 255);
    explosionStrip = loadImageKeyed(heroPath("Heros_Explosion").c_str(), 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        shotImages[i] = loadImageKeyed(heroPath(std::string("Heros_") + shotNames[i]).c_str(), 255, 0, 255);
        poweredShotImages[i] =
            loadImageKeyed(heroPath(std::string("Heros_") + shotNames[i] + "R").c_str(), 255, 0, 255);
    }
    explosionUpSound = loadSound("Sound/Explosion1_UP.wav");
    shotSounds[0] = loadSound("Sound/Shot1.wav");
    shotSounds[1] = loadSound("Sound/Shot3.wav");
    shotSounds[2] = loadSound("Sound/Shot4.wav");
    grazeSound = loadSound("Sound/Graze.wav");
}

// From -200 the Recovering count needs 300 updates to reach 100, three times the 100 it takes from
// 0.
void Hero::holdInvulnerable() {
    recoverCounter = -200;
    state = Recovering;
}

void Hero::move(const HeldInput& input) {
    if (state == Exploding || state == Reentering) return;
    // firing is what fire last set, so holding a fire control slows the ship from 3 to 2 pixels a
    // step.
    const int speed = firing ? 2 : 3;
    bool moved = false;
    // Bounds are tested before the step, so the ship may end a step beyond them.
    if (input.holds(Action::Up)) {
        // With speed 3 and y at top + 2, the step leaves y at top - 1.
        if (rect.y >= Playfield::top + 2) {
            rect.y -= speed;
            pose = Up;
            moved = true;
        }
    }
    if (input.holds(Action::Down)) {
        if (rect.y + rect.h <= Playfield::bottom) {
            rect.y += speed;
            pose = Down;
            moved = true;
        }
    }
    // Up or Down has already set pose, so a diagonal resets leanCounter every frame and only a
    // straight sideways move reaches the full lean at 6.
    if (input.holds(Action::Left)) {
        if (rect.x >= Playfield::left + 2) {
            rect.x -= speed;
            if (pose != Left) {
                pose = Left;
                leanCounter = 0;
            } else if (leanCounter < 6) {
                ++leanCounter;
            }
            moved = true;
        }
    }
    if (input.holds(Action::Right)) {
        if (rect.x + rect.w <= Playfield::right) {
            rect.x += speed;
            if (pose != Right) {
                pose = Right;
                leanCounter = 0;
            } else if (leanCounter < 6) {
                ++leanCounter;
            }
            moved = true;
        }
    }
    // A move blocked at the bounds counts as none, and the Stand pose makes the next sideways move
    // lean from 0 again.
    if (!moved) pose = Stand;
}

void Hero::fire(const HeldInput& input) {
    if (state == Exploding || state == Reentering) return;
    firing = false;
    const Weapon* weapon = nullptr;
    for (const Weapon& candidate : weapons) {
        if (input.holds(candidate.action)) {
            weapon = &candidate;
            break;
        }
    }
    if (!weapon) return;
    firing = true;  // slows the ship even when no volley is due
    Uint32 now = currentTicks();
    if (now <= lastVolleyTicks + volleyIntervalMs) return;

    const bool powered = powerFrames != 0;
    // Leaning shifts the whole volley: 4 pixels left, or 6 right.
    const int offset = pose == Left ? -4 : pose == Right ? 6 : 0;
    int placed = 0;
    // Rows go into the pool's free slots in slot order; shots already placed stay in the pool even
    // when the volley is cut short.
    for (int slot = 0; slot < shots.capacity() && placed < weapon->shotCount; ++slot) {
        if (!shots.isFree(slot)) continue;
        const ShotRow& shot = weapon->shots[placed++];
        SDL_Surface* image = powered ? poweredShotImages[shot.image] : shotImages[shot.image];
        SDL_Rect from = makeRect(rect.x + offset + shot.offsetX, rect.y - 2, shot.w, shot.h);
        Bullet& placedShot =
            shots.place(slot, Bullet(screen, image, image, from, Bullet::Legs::alike({shot.dx, -6, 30})));
        placedShot.setDamage(powered ? weapon->poweredDamage : weapon->damage);
        placedShot.setColour(weapon->colour);
    }
    // A volley cut short by full slots is tried again whole in the next frame.
    if (placed < weapon->shotCount) return;
    lastVolleyTicks = currentTicks();
    playSound(AudioChannel::heroVolley, shotSounds[weapon->sound]);
}

void Hero::explode() {
    state = Exploding;
    hitSoundPending = true;
}

void Hero::checkContact(SDL_Rect enemy, int enemyMarginX, int enemyMarginY) {
    if (state != Normal) return;
    if (centresWithin(enemy, rect, enemyMarginX + marginX, enemyMarginY + marginY)) explode();
}

// A Recovering ship can graze but not be hit, and its first graze ends the scan; a Normal ship
// goes on to test the same bullet for a hit.
void Hero::checkBullets(const BulletPool& bullets) {
    if (state != Normal && state != Recovering) return;
    for (int i = 0; i < bullets.capacity(); ++i) {
        if (bullets.isFree(i)) continue;
        SDL_Rect bullet = bullets.at(i)->getRect();
        // A graze: close enough to power the next volleys.
        if (centresWithin(bullet, rect, bullet.w / 2 + marginX + 15, bullet.h / 2 + marginY + 10)) {
            // Heard when the power is fresh or running low, not on every frame of a long graze.
            if (powerFrames < grazeFrames / 2) playSound(AudioChannel::graze, grazeSound);
            // Setting this on every graze frame keeps it at grazeFrames, less one after update's
            // count, so the sound above plays only when a graze begins or the power has fallen
            // below half.
            powerFrames = grazeFrames;
            if (state == Recovering) return;
        }
        if (state == Normal && bulletTouches(bullet, rect, marginX, marginY)) {
            explode();
            return;
        }
    }
}

void Hero::animate() {
    if (animCounter == 7) {
        ++animFrame;
        animCounter = 0;
    }
    ++animCounter;
    if (animFrame > 1) animFrame = 0;
}

SDL_Surface* Hero::poseImage(const OwnedSurface set[5][2]) const {
    // Sideways poses show their lean image instead of the animation: the second once leanCounter
    // has reached 6.
    if (pose == Left || pose == Right) return set[pose][leanCounter == 6 ? 1 : 0];
    return set[pose][animFrame];
}

void Hero::update() {
    if (powerFrames > 0) --powerFrames;
    // Shots in flight are stepped in every state, so a volley goes on while the ship explodes or
    // reenters.
    shots.stepAll();

    switch (state) {
    case Normal:
        blitAt(poseImage(poseImages), screen, rect);
        animate();
        break;
    case Exploding:
        if (explosionStep < explosionSteps) {
            if (hitSoundPending) {
                playSound(AudioChannel::heroExplosion, explosionUpSound);
                hitSoundPending = false;
            }
            drawExplosionStep(explosionStrip, screen, rect, explosionFrameW, explosionFrameH, explosionPeriodMs,
                              explosionStep, lastStepTicks);
        } else if (lives > 0) {
            // Once the last life is gone the ship stays inert: no further loss.
            --lives;
            // With a life left the ship respawns at x 306 on the playfield's bottom and reenters;
            // at zero it stays Exploding with the step at its end.
            if (lives >= 1) {
                explosionStep = 0;
                rect.x = 306;
                rect.y = Playfield::bottom;
                state = Reentering;
                pose = Stand;
            }
        }
        break;
    case Recovering:
        blitAt(poseImage(hitImages), screen, rect);
        animate();
        if (++recoverCounter == 100) {
            // Left at 0, so a later recovery lasts 100 updates unless holdInvulnerable sets it
            // again.
            recoverCounter = 0;
            state = Normal;
        }
        break;
    case Reentering:
        // Rising 2 pixels a frame from Playfield::bottom, the ship recovers once y is below 411;
        // move and fire do nothing meanwhile.
        if (rect.y < 411) {
            state = Recovering;
        } else {
            rect.y -= 2;
            blitAt(hitImages[Stand][animFrame], screen, rect);
            animate();
        }
        break;
    }
}
