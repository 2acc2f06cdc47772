/*
 * Folds the state that decides how a run goes on into one 32-bit FNV-1a value. The generator's
 * words go in first; then, when a stage exists, its score, the hero's counters and rectangle, and
 * each occupied enemy slot with its bullets. Every value enters as its low four bytes, and the
 * order of the adds is part of the result.
 */
#include "replay/StateDigest.h"

#include <cstdint>

#include "bosses/Boss.h"
#include "enemies/Enemy.h"
#include "engine/Random.h"
#include "hero/Hero.h"
#include "shots/BulletPool.h"
#include "stages/StageLoop.h"

namespace {

// FNV-1a over 32-bit values.
class Digest {
public:
    // Only the low four bytes are used, low byte first, so a value and its 32-bit truncation hash
    // alike. Each byte is xored in and then multiplied by the FNV prime.
    void add(std::int64_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    }
    void add(const SDL_Rect& r) {
        add(r.x);
        add(r.y);
        add(r.w);
        add(r.h);
    }
    void add(const BulletPool& pool) {
        for (int slot = 0; slot < pool.capacity(); ++slot) {
            const Bullet* b = pool.at(slot);
            if (!b) continue;
            // Each bullet is hashed with its slot number, and -1 closes the pool. The same bullets
            // in other slots, or a bullet that appears in the next pool instead, therefore change
            // the value.
            add(slot);
            add(b->getRect());
            for (int value : {static_cast<int>(b->getColour()), b->getDamage(), b->getLeg(), b->getVx(), b->getVy(),
                              b->getAngle(), b->getTimer()})
                add(value);
        }
        add(-1);
    }
    // The 64-bit hash is folded to 32 bits by xoring its two halves.
    Uint32 value() const { return static_cast<Uint32>(hash ^ (hash >> 32)); }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

}  // namespace

Uint32 stateDigest(const StageLoop* stage) {
    Digest digest;
    const RandomGenerator::State random = gameRandom().state();
    for (Uint32 word : random.words) digest.add(word);
    digest.add(random.front);
    // With no stage, only the generator's state counts.
    if (!stage) return digest.value();
    digest.add(stage->getScore());
    // A stage object may be played more than once: its counters tell only
    // once its hero is made, after they have started again.
    if (const Hero* hero = stage->getHero()) {
        digest.add(stage->getKills());
        digest.add(stage->getFrame());
        digest.add(hero->getRect());
        for (int value : {hero->getState(), hero->getPose(), hero->getLives(), hero->getLeanCounter(),
                          hero->getPowerFrames(), static_cast<int>(hero->isFiring())})
            digest.add(value);
        digest.add(hero->getShots());
    }
    const auto& slots = stage->getSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Enemy* enemy = slots[i].get();
        if (!enemy) continue;
        digest.add(static_cast<int>(i));
        digest.add(enemy->getRect());
        for (int value : {static_cast<int>(enemy->getColour()), enemy->getLifeLevel(),
                          static_cast<int>(enemy->isDying()), static_cast<int>(enemy->isEngaged()),
                          static_cast<int>(enemy->isDefeated()), static_cast<int>(enemy->getCue())})
            digest.add(value);
        // A boss adds its hit points and phase on top of the fields every enemy gives.
        if (const Boss* boss = dynamic_cast<const Boss*>(enemy))
            for (int value : {boss->getHitPoints(), boss->getPhase(), boss->getPhaseFrame()}) digest.add(value);
        digest.add(enemy->getBullets());
    }
    return digest.value();
}
