// The heaviest boss scenes on their own, each in a whole frame (scenery, the
// boss and its bullets, the HUD, the flip) under the virtual clock, with
// nobody shooting back: the boss runs its script from the start. Boss7 is
// first brought down to 1250 hit points, where its late random sprays and
// swirls begin; the others play as they start. Each frame's CPU is split
// into game logic, drawing and the flip; every scene is played `runs` times
// and each frame's cheapest run kept.
// Run from the folder that holds Images/ and Sound/:
//   cd build/run && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ../bench/boss_bench [--window] [frames] [runs]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "bench/BenchSupport.h"
#include "bosses/Boss6.h"
#include "bosses/Boss7.h"
#include "bosses/Boss8.h"
#include "bosses/Boss9.h"
#include "shots/BulletPool.h"
#include "engine/Graphics.h"
#include "hud/Hud.h"
#include "engine/Seam.h"
#include "stages/ScrollingBackground.h"

namespace {

struct Scene {
    const char* name;
    std::function<Boss*(SDL_Surface*)> make;
    int lateHitPoints;  // brought down to this once engaged; 0 leaves it whole
};

// One hit that takes the boss down to `hitPoints`, as a long fight would.
void bringDown(Boss& boss, int hitPoints, SDL_Surface* screen) {
    SDL_Surface* dot = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 17, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_Rect at = boss.getRect();
    BulletPool shots(1);
    SDL_Rect centre = makeRect(at.x + at.w / 2, at.y + at.h / 2, 3, 17);
    Bullet& shot = shots.place(0, Bullet(screen, dot, dot, centre, Bullet::Legs::alike({0, 0, 1})));
    shot.setDamage(boss.getHitPoints() - hitPoints);
    boss.hitTest(shots);
    SDL_FreeSurface(dot);
}

std::vector<FrameCost> play(const Scene& scene, SDL_Surface* screen, int frames) {
    seedRandom(1);
    BenchSeam seam;
    ScrollingBackground scenery(screen, "./Images/Scroll/Scroll1/Scroll1.png", "./Images/Scroll/Scroll1/Scroll1.png",
                                "./Images/Scroll/Scroll1/Scroll2.png", "./Images/Scroll/Scroll1/Scroll2.png",
                                ScrollingBackground::TallReveal,
                                makeRect(0, -2720, 640, 3200), false);
    Hud hud(screen);
    std::unique_ptr<Boss> boss(scene.make(screen));
    bool hurt = false;
    std::vector<FrameCost> costs;
    takeDrawingMs();
    seam.takeFlipMs();
    for (int frame = 0; frame < frames; ++frame) {
        if (!hurt && scene.lateHitPoints > 0 && boss->isEngaged()) {
            bringDown(*boss, scene.lateHitPoints, screen);
            hurt = true;
        }
        takeDrawingMs();
        const double start = cpuMs();
        scenery.update(1);
        const bool alive = boss->update();
        hud.draw(24, boss->getLifeLevel(), 0, boss->isEngaged(), 0);
        flipScreen(screen);
        const double cpu = cpuMs() - start;
        seam.advance(13);
        if (!alive) break;
        FrameCost cost = FrameCost::split(cpu, seam.takeFlipMs(), takeDrawingMs());
        const BulletPool& bullets = boss->getBullets();
        for (int i = 0; i < bullets.capacity(); ++i) cost.objects += !bullets.isFree(i);
        costs.push_back(cost);
    }
    return costs;
}

}  // namespace

int main(int argc, char** argv) {
    // [--window] [frames] [runs]
    const bool window = argc > 1 && std::string(argv[1]) == "--window";
    const int first = window ? 2 : 1;
    const int frames = argc > first ? std::atoi(argv[first]) : 6000;
    const int runs = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 3;
    SDL_Surface* screen = openGameScreen(!window, true);
    if (!screen) return 1;
    const Scene scenes[] = {
        {"Boss6", [](SDL_Surface* s) -> Boss* { return new Boss6(s, Position{279, -88}, 0); }, 0},
        {"Boss7", [](SDL_Surface* s) -> Boss* { return new Boss7(s, Position{-162, 16}, 0); }, 1250},
        {"Boss8",
         [](SDL_Surface* s) -> Boss* {
             Boss* boss = new Boss8(s, Position{138, -389}, 0);
             boss->setColour(ShotColour::None);
             return boss;
         },
         0},
        {"Boss9",
         [](SDL_Surface* s) -> Boss* {
             Boss* boss = new Boss9(s, Position{297, 215}, 0);
             boss->setColour(ShotColour::None);
             return boss;
         },
         0},
    };
    std::printf("each boss alone for up to %d frames in a whole frame (scenery, boss and bullets, HUD, flip); "
                "%d runs, each frame's cheapest kept\n", frames, runs);
    for (const Scene& scene : scenes) {
        std::vector<std::vector<FrameCost>> played;
        for (int r = 0; r < runs; ++r) played.push_back(play(scene, screen, frames));
        bool same = true;
        std::vector<FrameCost> lowest = lowestPerFrame(played, &same);
        int most = 0;
        for (const FrameCost& f : lowest) most = std::max(most, f.objects);
        std::vector<FrameCost> densest = lowest;
        std::stable_sort(densest.begin(), densest.end(),
                         [](const FrameCost& a, const FrameCost& b) { return a.objects > b.objects; });
        densest.resize(densest.size() / 20);
        std::printf("%s: up to %d bullets in flight%s\n", scene.name, most, same ? "" : " [runs differed]");
        printSplit("all frames", lowest);
        printSplit("densest 5%", densest);
        printSpread(played);
        std::fflush(stdout);
    }
    return 0;
}
