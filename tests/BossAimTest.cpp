// Which stages tell their boss where the hero is, and when: the bosses of
// stages 3, 8 and 9 aim at where the hero stood at the end of the frame
// before; the others are told nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shots/BulletPool.h"
#include "enemies/Enemy.h"
#include "engine/Graphics.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include "stages/Schedule.h"
#include "stages/Stage2.h"
#include "stages/Stage3.h"
#include "stages/Stage8.h"
#include "stages/Stage9.h"
#include "TestSupport.h"

namespace {

using Spot = std::pair<int, int>;

// Stands in the boss slot, engaged from its first frame, for 300 frames:
// notes where the loop says the hero is and where the hero stands.
class AimWatcher : public Enemy {
public:
    AimWatcher(const StageLoop& stage, Uint32 start, std::vector<Spot>& told, std::vector<Spot>& stood)
        : Enemy(makeRect(300, 100, 10, 10), 0, 0, start, 0), stage(stage), told(told), stood(stood) {
        engaged = true;
    }
    bool update() override {
        told.push_back({heroX, heroY});
        const SDL_Rect hero = stage.getHero()->getRect();
        stood.push_back({hero.x, hero.y});
        return told.size() < 300;
    }
    int hitTest(const BulletPool&) override { return -1; }
    bool isDying() const override { return false; }
    BulletPool& getBullets() override { return none; }

private:
    BulletPool none{0};
    const StageLoop& stage;
    std::vector<Spot>& told;
    std::vector<Spot>& stood;
};

// Stage S with nothing in its schedule but the watcher.
template <typename S>
class Watched : public S {
public:
    Watched(SDL_Surface* screen, std::vector<Spot>& told, std::vector<Spot>& stood)
        : S(screen, 13), told(told), stood(stood) {}

protected:
    void spawn(Schedule& schedule, Uint32 origin) const override {
        schedule.addBoss(std::make_unique<AimWatcher>(*this, origin, told, stood));
    }

private:
    std::vector<Spot>& told;
    std::vector<Spot>& stood;
};

struct AimCase {
    const char* name;
    std::function<StageLoop*(SDL_Surface*, std::vector<Spot>&, std::vector<Spot>&)> make;
    bool aims;
};
void PrintTo(const AimCase& c, std::ostream* out) { *out << c.name; }

template <typename S>
AimCase aimCase(const char* name, bool aims) {
    return {name, [](SDL_Surface* screen, std::vector<Spot>& told, std::vector<Spot>& stood) -> StageLoop* {
                return new Watched<S>(screen, told, stood);
            },
            aims};
}

class BossAim : public ::testing::TestWithParam<AimCase> {};

TEST_P(BossAim, BossIsToldWhereTheHeroStoodAtTheEndOfTheFrameBefore) {
    ScratchDir dir;
    VirtualSeam seam{1000};
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    std::vector<Spot> told, stood;
    std::unique_ptr<StageLoop> stage(GetParam().make(screen, told, stood));
    stage->setLives(24);
    stage->setScore(0);
    InputScript script;
    // Weave left and right so every frame's spot differs from the last.
    script.eachFrame = [&](long frame) {
        seam.release(SDLK_LEFT);
        seam.release(SDLK_RIGHT);
        seam.press(frame % 80 < 40 ? SDLK_LEFT : SDLK_RIGHT);
    };
    script.install(seam);
    stage->run();
    ASSERT_EQ(told.size(), 300u);
    int moves = 0;
    for (size_t i = 1; i < told.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(told[i], GetParam().aims ? stood[i - 1] : Spot(0, 0));
        if (stood[i] != stood[i - 1]) ++moves;
    }
    EXPECT_GT(moves, 250) << "the hero must move for the test to tell frames apart";
}

INSTANTIATE_TEST_SUITE_P(Stages, BossAim,
                         ::testing::Values(aimCase<Stage2>("Stage2", false), aimCase<Stage3>("Stage3", true),
                                           aimCase<Stage8>("Stage8", true), aimCase<Stage9>("Stage9", true)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
