// What the player must never lose sight of stands out from each stage's
// scenery, measured on the generated art over frames of the whole stage and
// its boss fight (bench/readability_bench prints the full table).
#include <gtest/gtest.h>

#include <string>

#include "Readability.h"
#include "TestSupport.h"

namespace {

const double heroFromScenery = 60, heroWorstTenth = 45, heroFromBullets = 50, heroBrightness = 60;
const double enemyFromScenery = 40;

bool isEnemy(const std::string& kind) { return kind != "Hero" && kind != "HeroShot" && kind.rfind("Bullet:", 0) != 0; }

class Readability : public ::testing::TestWithParam<int> {};

TEST_P(Readability, HeroAndEnemiesStandOutFromTheScenery) {
    ScratchDir dir;
    ASSERT_NE(openTestScreen(), nullptr);
    const StageReadability r = measureStage(GetParam(), 9);
    ASSERT_TRUE(r.cleared);
    ASSERT_TRUE(r.kinds.count("Hero"));
    const Sightings& hero = r.kinds.at("Hero");
    EXPECT_GE(hero.meanDistance(), heroFromScenery);
    EXPECT_GE(hero.worstTenth(), heroWorstTenth);
    EXPECT_GE(brightness(hero.colour), heroBrightness);
    for (const auto& [name, colour] : bulletColours())
        EXPECT_GE(colourDistance(hero.colour, colour), heroFromBullets) << "the " << name << " bullets";
    if (r.kinds.count("HeroShot")) {
        EXPECT_GE(colourDistance(hero.colour, r.kinds.at("HeroShot").colour), heroFromBullets) << "its own shots";
    }
    for (const auto& [kind, s] : r.kinds) {
        if (isEnemy(kind)) {
            EXPECT_GE(s.meanDistance(), enemyFromScenery) << kind;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Readability, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
