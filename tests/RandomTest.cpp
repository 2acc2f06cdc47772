// The game's generator must draw what the C runtime's rand() draws, or every
// stage would play differently; and a state put back must draw on alike.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Random.h"

namespace {

TEST(RandomGenerator, DrawsWhatTheRuntimesRandDraws) {
    for (unsigned seed : {1u, 0u, 2u, 7u, 12345u, 2147483647u, 4294967295u}) {
        std::srand(seed);
        RandomGenerator generator;
        generator.seed(seed);
        for (int i = 0; i < 200000; ++i) ASSERT_EQ(generator.next(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}

TEST(RandomGenerator, StartsWhereAnUnseededRandStarts) {
    std::srand(1);
    RandomGenerator generator;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(generator.next(), std::rand());
}

TEST(RandomGenerator, RestoredStateDrawsTheSameSequenceAgain) {
    RandomGenerator generator;
    generator.seed(99);
    for (int i = 0; i < 777; ++i) generator.next();
    const RandomGenerator::State saved = generator.state();
    int first[100];
    for (int& value : first) value = generator.next();
    ASSERT_TRUE(generator.restore(saved));
    for (int value : first) ASSERT_EQ(generator.next(), value);
    EXPECT_EQ(generator.draws(), 977);

    RandomGenerator::State broken = saved;
    broken.front = RandomGenerator::stateWords;
    EXPECT_FALSE(generator.restore(broken));
}

}  // namespace
