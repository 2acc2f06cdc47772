/*
 * Places enemies on the playfield and turns a schedule's owned enemies into one list of slots.
 */
#include "stages/Schedule.h"

#include "engine/Playfield.h"
#include "engine/Random.h"

Position top(const Body& body) {
    return {randomBelow(Playfield::right - body.w - Playfield::left) + Playfield::left, 1 - body.h};
}

Position centred(const Body& body, int y) { return {Playfield::centre - body.w / 2, y}; }

Position centredAbove(const Body& body) { return centred(body, 1 - body.h); }

std::vector<std::unique_ptr<Enemy>> Schedule::handOver() {
    // The moved-from vector is cleared afterwards. The boss slot is always appended last, and it
    // is null if no boss was added.
    std::vector<std::unique_ptr<Enemy>> slots = std::move(regulars);
    slots.push_back(std::move(boss));
    regulars.clear();
    return slots;
}
