#pragma once
#include <SDL.h>

// The game's one random generator. It draws exactly the sequence of the C
// runtime's rand() on this platform (the additive generator glibc uses,
// seeded as srand seeds it) and starts where an unseeded rand() starts, so
// play is as it always was; unlike rand(), its state can be taken and put
// back, which is what a replay needs.
class RandomGenerator {
public:
    static const int stateWords = 31;

    struct State {
        Uint32 words[stateWords];
        Uint8 front;  // the word the next draw adds to; the other is 3 behind
    };

    // Where an unseeded rand() starts: as after srand(1).
    RandomGenerator() { seed(1); }
    // As srand(seed) leaves rand(); seed 0 counts as 1.
    void seed(unsigned seed);
    int next();

    State state() const { return current; }
    // False, and nothing changed, for a state no seeding can lead to.
    bool restore(const State& state);

    // Numbers drawn since the last seeding.
    long draws() const { return drawCount; }

private:
    State current;
    long drawCount = 0;
};

// The generator every draw of the game comes from.
RandomGenerator& gameRandom();

// A draw modulo `bound` (> 0).
int randomBelow(int bound);
// Starts the game's generator over from srand's `seed`.
void seedRandom(unsigned seed);
