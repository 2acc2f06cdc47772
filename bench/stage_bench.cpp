// A stage under the virtual clock with an autopilot: set-up time, and the
// CPU cost of each frame split into game work (logic and drawing) and the
// flip, over the whole stage, the boss fight, and the densest frames (the
// twentieth with the most enemies and bullets in play).
// Run from the folder that holds Images/, Sound/ and Save/:
//   cd build/run && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ../bench/stage_bench [stage 1-9]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "enemies/Enemy.h"
#include "engine/Seam.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include <memory>

#include "stages/Stage1.h"
#include "stages/Stage2.h"
#include "stages/Stage3.h"
#include "stages/Stage4.h"
#include "stages/Stage5.h"
#include "stages/Stage6.h"
#include "stages/Stage7.h"
#include "stages/Stage8.h"
#include "stages/Stage9.h"

namespace {

double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

class TimedSeam : public VirtualSeam {
public:
    void flip(SDL_Surface* screen) override {
        double start = nowMs();
        SDL_Flip(screen);
        flipMs += nowMs() - start;
    }
    double flipMs = 0;
};

struct Sample {
    double workMs, flipMs;
    int objects;  // enemies and bullets in play
};

void report(const char* label, std::vector<Sample> samples) {
    if (samples.empty()) return;
    auto field = [&](auto member) {
        std::vector<double> values;
        for (const Sample& s : samples) values.push_back(s.*member);
        std::sort(values.begin(), values.end());
        return std::make_pair(values[values.size() / 2], values.back());
    };
    auto work = field(&Sample::workMs);
    auto flip = field(&Sample::flipMs);
    std::vector<double> totals;
    for (const Sample& s : samples) totals.push_back(s.workMs + s.flipMs);
    std::sort(totals.begin(), totals.end());
    std::printf("%-28s %6zu frames | work median %.3f worst %.3f | flip median %.3f worst %.3f | "
                "total p99 %.3f ms\n",
                label, samples.size(), work.first, work.second, flip.first, flip.second,
                totals[totals.size() * 99 / 100]);
}

// Enemies that have started and every bullet they have in flight.
int inPlay(const StageLoop& stage) {
    int count = 0;
    for (int i = 0; i < stage.getSlotCount(); ++i) {
        Enemy* enemy = stage.getSlots()[i];
        if (!enemy || !enemy->hasStarted(currentTicks())) continue;
        ++count;
        Bullet** bullets = enemy->getBullets();
        for (int b = 0; b < enemy->getBulletCapacity(); ++b) count += bullets[b] != nullptr;
    }
    return count;
}

}  // namespace

StageLoop* makeStage(int number, SDL_Surface* screen) {
    switch (number) {
    case 2: return new Stage2(screen, 13);
    case 3: return new Stage3(screen, 13);
    case 4: return new Stage4(screen, 13);
    case 5: return new Stage5(screen, 13);
    case 6: return new Stage6(screen, 13);
    case 7: return new Stage7(screen, 13);
    case 8: return new Stage8(screen, 13);
    case 9: return new Stage9(screen, 13);
    default: return new Stage1(screen, 13);
    }
}

int main(int argc, char** argv) {
    const int number = argc > 1 ? std::atoi(argv[1]) : 1;
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    TimedSeam seam;
    std::unique_ptr<StageLoop> owned(makeStage(number, screen));
    StageLoop& stage = *owned;
    stage.setLives(99999);
    int bossSlot = -1;

    std::vector<Sample> all, fight;
    double runStarted = nowMs(), last = 0, setupMs = 0;
    long waits = 0;
    seam.onDelay = [&](long) {
        double now = nowMs();
        if (++waits == 1) setupMs = now - runStarted;
        bossSlot = stage.getSlotCount() - 1;
        if (waits > 3 && stage.getHero() && stage.getSlots()) {
            Sample sample{now - last - seam.flipMs, seam.flipMs, inPlay(stage)};
            all.push_back(sample);
            const Enemy* boss = stage.getSlots()[bossSlot];
            if (boss && boss->isEngaged()) fight.push_back(sample);
        }
        seam.flipMs = 0;
        // Autopilot: under the boss with the weapon its colour needs.
        const Hero* hero = stage.getHero();
        if (hero && stage.getSlots()) {
            const Enemy* boss = stage.getSlots()[bossSlot];
            int wanted = boss ? boss->getRect().x + boss->getRect().w / 2 : 320;
            int centre = hero->getRect().x + 14;
            for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d}) seam.release(key);
            if (wanted < centre - 2) seam.press(SDLK_LEFT);
            if (wanted > centre + 2) seam.press(SDLK_RIGHT);
            int colour = boss ? boss->getColour() : 0;
            seam.press(colour == 1 ? SDLK_f : colour == 2 ? SDLK_d : SDLK_g);
        }
        last = nowMs();
    };
    stage.run();
    std::printf("stage %d set-up (loading, without the 4 s of pauses): %.1f ms\n", number, setupMs);
    report("whole stage", all);
    report("boss fight", fight);
    std::vector<Sample> densest = all;
    std::sort(densest.begin(), densest.end(), [](const Sample& a, const Sample& b) { return a.objects > b.objects; });
    densest.resize(densest.size() / 20);
    if (!densest.empty())
        std::printf("densest frames: %d to %d enemies and bullets in play\n", densest.back().objects,
                    densest.front().objects);
    report("densest twentieth", densest);
    std::printf("result %d, score %d, kills %d\n", stage.getResult(), stage.getScore(), stage.getKills());
    return 0;
}
