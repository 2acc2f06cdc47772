#pragma once
#include <memory>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/SpriteSet.h"
#include "stages/Schedule.h"
#include "stages/StageLoop.h"

// Opens a stage's protected set-up so a test can read what it places.
template <typename S>
class Probe : public S {
public:
    explicit Probe(SDL_Surface* screen) : S(screen, 13) {}
    using S::createSpriteSet;
    using S::setup;
    using S::spawn;
};

// One enemy as the schedule placed it.
struct Placed {
    int slot;
    int x, y, w, h;
    Uint32 start;  // from the schedule's origin
    ShotColour colour;
};

// Every enemy stage S places, slot by slot, with its start time found by
// asking from the origin on.
template <typename S>
std::vector<Placed> schedule(SDL_Surface* screen, int& slotCount) {
    Probe<S> stage(screen);
    std::unique_ptr<SpriteSet> sprites = stage.createSpriteSet();
    Schedule built(screen, *sprites);
    const Uint32 origin = 100000;
    stage.spawn(built, origin);
    slotCount = built.slotCount();
    const std::vector<std::unique_ptr<Enemy>> slots = built.handOver();
    std::vector<Placed> placed;
    for (int i = 0; i < slotCount; ++i) {
        Enemy* enemy = slots[i].get();
        if (!enemy) continue;
        Uint32 start = origin;
        while (!enemy->hasStarted(start)) ++start;
        SDL_Rect r = enemy->getRect();
        placed.push_back({i, r.x, r.y, r.w, r.h, start - origin, enemy->getColour()});
    }
    return placed;
}
