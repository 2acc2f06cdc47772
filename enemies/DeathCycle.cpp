/*
 * Draws one explosion step per call; the first call after begin() also plays the explosion sound
 * and is the only call that returns true.
 */
#include "enemies/DeathCycle.h"

#include "engine/Assets.h"
#include "engine/AudioChannel.h"
#include "engine/Graphics.h"

bool DeathCycle::drawStep(SDL_Surface* screen, const SDL_Rect& owner) {
    const bool first = justBegun;
    if (justBegun) {
        playSound(AudioChannel::enemyExplosion, strip.sound);
        justBegun = false;
    }
    drawExplosionStep(strip.image, screen, owner, strip.frameW, strip.frameH, strip.periodMs, step, lastStepTicks);
    return first;
}
