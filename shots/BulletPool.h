#pragma once
#include <vector>

#include "shots/Bullet.h"

// A shooter's bullets: a fixed number of slots, each free or holding one
// bullet by value. Sized once when the shooter is made, so firing and
// removing never allocate; a volley takes free slots in index order.
class BulletPool {
public:
    explicit BulletPool(int capacity);
    BulletPool(const BulletPool&) = delete;
    BulletPool& operator=(const BulletPool&) = delete;

    int capacity() const { return static_cast<int>(bullets.size()); }
    // The bullet in `slot`, or null when the slot is free.
    Bullet* at(int slot) { return live[slot] ? &bullets[slot] : nullptr; }
    const Bullet* at(int slot) const { return live[slot] ? &bullets[slot] : nullptr; }
    bool isFree(int slot) const { return !live[slot]; }
    // The first free slot at or after `from`, or -1 when every one is taken.
    int freeSlot(int from = 0) const;
    bool anyInFlight() const;

    // Puts `bullet` into `slot`, replacing whatever was there.
    Bullet& place(int slot, const Bullet& bullet);
    void remove(int slot) { live[slot] = false; }
    void clear();
    // Steps every bullet in slot order and frees the slots of those that left
    // play; true when there was any bullet to step.
    bool stepAll();

private:
    std::vector<Bullet> bullets;
    std::vector<char> live;
};
