#pragma once
#include <SDL.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "enemies/Enemy.h"

class SpriteSet;

// A stage's enemies in slot order, as its schedule appends them: the regular
// enemies in the order they are added, then the boss in the last slot.
class Schedule {
public:
    // Types drawn from the stage's sprite set borrow it; the others load their own art.
    Schedule(SDL_Surface* screen, const SpriteSet& sprites) : screen(screen), sprites(sprites) {}

    // A regular enemy of `Type` in the next slot, from `at`, taking part from
    // `startTicks` on; returned for its colour.
    template <class Type>
    Type& add(Position at, Uint32 startTicks) {
        return add(make<Type>(at, startTicks));
    }
    // The boss, in the last slot whenever it is added.
    template <class Type>
    Type& addBoss(Position at, Uint32 startTicks) {
        return addBoss(make<Type>(at, startTicks));
    }
    // The same for an enemy already made.
    template <class Type>
    Type& add(std::unique_ptr<Type> enemy) {
        Type& added = *enemy;
        regulars.push_back(std::move(enemy));
        return added;
    }
    template <class Type>
    Type& addBoss(std::unique_ptr<Type> enemy) {
        Type& added = *enemy;
        boss = std::move(enemy);
        return added;
    }

    // Every regular enemy added so far, in slot order.
    const std::vector<std::unique_ptr<Enemy>>& regularEnemies() const { return regulars; }
    // The regular enemies and the boss slot.
    int slotCount() const { return static_cast<int>(regulars.size()) + 1; }
    // Hands every enemy over as the stage's slots, slotCount() of them.
    std::vector<std::unique_ptr<Enemy>> handOver();

private:
    template <class Type>
    std::unique_ptr<Type> make(Position at, Uint32 startTicks) const {
        if constexpr (std::is_constructible_v<Type, SDL_Surface*, const SpriteSet&, Position, Uint32>)
            return std::make_unique<Type>(screen, sprites, at, startTicks);
        else
            return std::make_unique<Type>(screen, at, startTicks);
    }

    SDL_Surface* screen;
    const SpriteSet& sprites;
    std::vector<std::unique_ptr<Enemy>> regulars;
    std::unique_ptr<Enemy> boss;
};

// Where a regular enemy starts: at a random column that keeps it inside the
// playfield, with its bottom row on the screen's top row. Draws one random
// number.
Position top(const Body& body);
// Centred on the playfield's middle column, with its top row at `y`.
Position centred(const Body& body, int y);
// Centred, with its bottom row on the screen's top row.
Position centredAbove(const Body& body);
