/*
 * Bullets are kept by value in a fixed vector, with a parallel live flag per slot. Freeing a slot
 * only clears its flag; place overwrites the old bullet, and nothing is reallocated after
 * construction.
 */
#include "shots/BulletPool.h"

BulletPool::BulletPool(int capacity) : bullets(capacity), live(capacity, false) {}

int BulletPool::freeSlot(int from) const {
    for (int slot = from; slot < capacity(); ++slot)
        if (!live[slot]) return slot;
    return -1;
}

bool BulletPool::anyInFlight() const {
    for (char taken : live)
        if (taken) return true;
    return false;
}

Bullet& BulletPool::place(int slot, const Bullet& bullet) {
    bullets[slot] = bullet;
    live[slot] = true;
    return bullets[slot];
}

void BulletPool::clear() {
    for (char& taken : live) taken = false;
}

// A bullet is stepped, and so drawn, on the frame it leaves play. The result is true even if every
// bullet left on this step.
bool BulletPool::stepAll() {
    bool any = false;
    for (int slot = 0; slot < capacity(); ++slot) {
        if (!live[slot]) continue;
        any = true;
        if (!bullets[slot].step()) live[slot] = false;
    }
    return any;
}
