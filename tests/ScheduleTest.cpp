// The schedule a stage appends its enemies to: slots in the order added, the
// boss last whenever it is added, and exactly as many slots as were filled.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shots/BulletPool.h"
#include "enemies/Enemy.h"
#include "enemies/SpriteSet.h"
#include "engine/Graphics.h"
#include "stages/Schedule.h"

namespace {

// Carries its name in its x, so a slot says which one it holds.
class Marker : public Enemy {
public:
    explicit Marker(int name) : Enemy(makeRect(name, 0, 1, 1), 0, 0, 0, 0) {}
    bool update() override { return true; }
    int hitTest(const BulletPool&) override { return -1; }
    bool isDying() const override { return false; }
    BulletPool& getBullets() override { return noBullets; }

private:
    BulletPool noBullets{0};
};

const int boss = 99;
const int empty = -1;

TEST(Schedule, RegularEnemiesKeepTheirOrderAndTheBossTakesTheLastSlot) {
    struct Case {
        const char* name;
        std::vector<int> added;  // in order; `boss` for the boss
        std::vector<int> slots;  // `empty` for a null slot
    };
    const Case cases[] = {
        {"boss added last", {1, 2, 3, boss}, {1, 2, 3, boss}},
        {"boss added first", {boss, 1, 2}, {1, 2, boss}},
        {"boss added between", {1, boss, 2}, {1, 2, boss}},
        {"only a boss", {boss}, {boss}},
        {"no boss: its slot stays empty", {1, 2}, {1, 2, empty}},
    };
    SpriteSet noArt({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Schedule schedule(nullptr, noArt);
        for (int name : c.added) {
            if (name == boss) schedule.addBoss(std::make_unique<Marker>(name));
            else schedule.add(std::make_unique<Marker>(name));
        }
        ASSERT_EQ(schedule.slotCount(), static_cast<int>(c.slots.size()));
        const std::vector<std::unique_ptr<Enemy>> slots = schedule.handOver();
        std::vector<int> held;
        for (const std::unique_ptr<Enemy>& enemy : slots) held.push_back(enemy ? enemy->getRect().x : empty);
        EXPECT_EQ(held, c.slots);
    }
}

}  // namespace
