/*
 * Fills a 31-word table from the seed and stirs it. Each draw then adds the word three slots
 * behind into the front word, advances the front and returns the sum halved. One shared instance
 * serves the whole game.
 */
#include "engine/Random.h"

namespace {
const int separation = 3;
}

void RandomGenerator::seed(unsigned seed) {
    // Park and Miller's minimal standard generator fills the table, computed
    // as glibc does without overflowing 32 bits.
    Sint32 word = seed == 0 ? 1 : static_cast<Sint32>(seed);
    current.words[0] = static_cast<Uint32>(word);
    for (int i = 1; i < stateWords; ++i) {
        const Sint32 hi = word / 127773;
        const Sint32 lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        current.words[i] = static_cast<Uint32>(word);
    }
    current.front = separation;
    // The first ten rounds only stir the table.
    for (int i = 0; i < 10 * stateWords; ++i) next();
    // The stirring draws are not counted, so draws() starts from 0 after every seeding.
    drawCount = 0;
}

int RandomGenerator::next() {
    const int front = current.front;
    // With front 1 the partner is (1 + 31 - 3) % 31 = 29, so the index wraps around the table.
    const int rear = (front + stateWords - separation) % stateWords;
    current.words[front] += current.words[rear];
    const Uint32 value = current.words[front];
    current.front = static_cast<Uint8>((front + 1) % stateWords);
    ++drawCount;
    // Shifting off the low bit keeps the result non-negative as an int.
    return static_cast<int>(value >> 1);
}

bool RandomGenerator::restore(const State& state) {
    // Rejected before anything is copied, since next() indexes the table with front.
    if (state.front >= stateWords) return false;
    current = state;
    return true;
}

RandomGenerator& gameRandom() {
    static RandomGenerator generator;
    return generator;
}

int randomBelow(int bound) { return gameRandom().next() % bound; }

void seedRandom(unsigned seed) { gameRandom().seed(seed); }
