// The heaviest boss scenes on their own, under the virtual clock: each boss
// runs its script from its start with nobody in the way, and every frame's
// CPU is timed, split into the boss's update (its logic, its bullets' moves
// and all the drawing) and the flip. Boss7 is first brought down to its late
// sprays; the others play as they start.
// Run from the folder that holds Images/ and Sound/:
//   cd build/run && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ../bench/boss_bench [frames]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "bosses/Boss6.h"
#include "bosses/Boss7.h"
#include "bosses/Boss8.h"
#include "bosses/Boss9.h"
#include "enemies/Bullet.h"
#include "engine/Graphics.h"
#include "engine/VirtualSeam.h"

namespace {

double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double percentile(std::vector<double> values, int p) {
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) * p / 100];
}

struct Scene {
    const char* name;
    std::function<Boss*(SDL_Surface*)> make;
    int lateHitPoints;  // brought down to this once engaged; 0 leaves it whole
};

void run(const Scene& scene, SDL_Surface* screen, int frames) {
    VirtualSeam seam;
    std::unique_ptr<Boss> boss(scene.make(screen));
    SDL_Surface* dot = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 17, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    bool hurt = false;
    std::vector<double> update, flip, total;
    std::vector<int> inFlight;
    for (int frame = 0; frame < frames; ++frame) {
        if (!hurt && scene.lateHitPoints > 0 && boss->isEngaged()) {
            SDL_Rect at = boss->getRect();
            Bullet* shot = new Bullet(screen, dot, dot, makeRect(at.x + at.w / 2, at.y + at.h / 2, 3, 17), 0, 0, 1, 0,
                                      0, 1, 0, 0, 1, 0, 0, 1);
            shot->setDamage(boss->getHitPoints() - scene.lateHitPoints);
            boss->hitTest(&shot, 1);
            delete shot;
            hurt = true;
        }
        double start = nowMs();
        SDL_FillRect(screen, nullptr, 0);
        if (!boss->update()) break;
        double drawn = nowMs();
        SDL_Flip(screen);
        double flipped = nowMs();
        seam.advance(13);
        update.push_back(drawn - start);
        flip.push_back(flipped - drawn);
        total.push_back(flipped - start);
        int count = 0;
        for (int i = 0; i < boss->getBulletCapacity(); ++i) count += boss->getBullets()[i] != nullptr;
        inFlight.push_back(count);
    }
    SDL_FreeSurface(dot);
    std::vector<double> counts(inFlight.begin(), inFlight.end());
    std::printf("%-6s %5zu frames, %4d slots | bullets median %4.0f max %4.0f | update median %.3f p99 %.3f | "
                "flip median %.3f p99 %.3f | total p99 %.3f ms\n",
                scene.name, update.size(), boss->getBulletCapacity(), percentile(counts, 50), percentile(counts, 100),
                percentile(update, 50), percentile(update, 99), percentile(flip, 50), percentile(flip, 99),
                percentile(total, 99));
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 6000;
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen || SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    const Scene scenes[] = {
        {"Boss6", [](SDL_Surface* s) -> Boss* { return new Boss6(s, 279, -88, 82, 89, 35, 28, 0); }, 0},
        {"Boss7", [](SDL_Surface* s) -> Boss* { return new Boss7(s, -162, 16, 300, 208, 60, 40, 0); }, 1250},
        {"Boss8",
         [](SDL_Surface* s) -> Boss* {
             Boss* boss = new Boss8(s, 138, -389, 364, 390, 25, 10, 0);
             boss->setColour(4);
             return boss;
         },
         0},
        {"Boss9",
         [](SDL_Surface* s) -> Boss* {
             Boss* boss = new Boss9(s, 297, 215, 48, 48, 8, 6, 0);
             boss->setColour(4);
             return boss;
         },
         0},
    };
    std::printf("each boss alone for up to %d frames (a 640 x 480 clear, the boss and its bullets, the flip)\n", frames);
    for (const Scene& scene : scenes) run(scene, screen, frames);
    return 0;
}
