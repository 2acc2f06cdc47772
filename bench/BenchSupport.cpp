/*
 * Supports frame-cost benchmarks: clocks, a split of a frame's CPU time into flip, drawing and
 * logic, and median, 99th-percentile and worst figures. A per-frame minimum over repeated runs
 * damps noise. BenchSeam times SDL_Flip and records requested delays; the rest opens the screen,
 * builds a stage, counts objects in play and steers the hero.
 */
#include "bench/BenchSupport.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/BlitInterposer.h"
#include "enemies/Enemy.h"
#include "engine/Seam.h"
#include "hero/Hero.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"

namespace {

// The last line starting with field wins; atol skips the spaces and stops at " kB", so "VmHWM:
// 5120 kB" gives 5120. -1 when the file cannot be opened or has no such line.
long statusKb(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0) kb = std::atol(line + length);
    std::fclose(status);
    return kb;
}

}  // namespace


double wallMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double cpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Flip takes its share first, drawing what is left, logic the rest: cpu 5, flip 2, drawing 4 gives
// flip 2, drawing 3, logic 0.
FrameCost FrameCost::split(double cpu, double flip, double drawing) {
    FrameCost cost;
    cost.flip = std::min(flip, cpu);
    cost.drawing = std::min(drawing, cpu - cost.flip);
    cost.logic = cpu - cost.flip - cost.drawing;
    return cost;
}

long peakRssKb() { return statusKb("VmHWM:"); }
long currentRssKb() { return statusKb("VmRSS:"); }

// Taken by value, so sorting leaves the caller's vector alone. The p99 index n*99/100 is capped at
// n-1: 10 values give the largest, 200 give index 198.
Figures figuresOf(std::vector<double> values) {
    if (values.empty()) return {0, 0, 0};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {values[n / 2], values[std::min(n - 1, n * 99 / 100)], values.back()};
}


// Runs of unequal length cannot be lined up frame by frame, so the first run comes back unchanged
// with *sameLength false; sameLength must not be null.
std::vector<FrameCost> lowestPerFrame(const std::vector<std::vector<FrameCost>>& runs, bool* sameLength) {
    *sameLength = true;
    if (runs.empty()) return {};
    for (const auto& run : runs) *sameLength = *sameLength && run.size() == runs[0].size();
    if (!*sameLength) return runs[0];
    std::vector<FrameCost> lowest = runs[0];
    // Each frame keeps the whole cost from the run with the lowest total there.
    for (const auto& run : runs)
        for (size_t i = 0; i < run.size(); ++i)
            if (run[i].total() < lowest[i].total()) lowest[i] = run[i];
    return lowest;
}

void printSplit(const char* label, const std::vector<FrameCost>& frames) {
    if (frames.empty()) return;
    std::vector<double> logic, drawing, flip, total;
    for (const FrameCost& f : frames) {
        logic.push_back(f.logic);
        drawing.push_back(f.drawing);
        flip.push_back(f.flip);
        total.push_back(f.total());
    }
    const Figures l = figuresOf(logic), d = figuresOf(drawing), f = figuresOf(flip), t = figuresOf(total);
    std::printf("  %-22s %6zu fr | logic %.3f %.3f | drawing %.3f %.3f | flip %.3f %.3f | total %.3f %.3f max %.3f\n",
                label, frames.size(), l.median, l.p99, d.median, d.p99, f.median, f.p99, t.median, t.p99, t.worst);
}

void printSpread(const std::vector<std::vector<FrameCost>>& runs) {
    if (runs.size() < 2) return;
    std::printf("  noise: total p99 of each run alone:");
    for (const auto& run : runs) {
        std::vector<double> total;
        for (const FrameCost& f : run) total.push_back(f.total());
        std::printf(" %.3f", figuresOf(total).p99);
    }
    std::printf(" ms\n");
}

void BenchSeam::flip(SDL_Surface* screen) {
    const BlitsOfTheFlip notDrawing;
    const double start = cpuMs();
    SDL_Flip(screen);
    // Adds up across flips until takeFlipMs returns it and sets it back to zero.
    flipMs += cpuMs() - start;
}

void BenchSeam::delay(Uint32 ms) {
    delayMs = ms;
    VirtualSeam::delay(ms);
}

double BenchSeam::takeFlipMs() {
    const double taken = flipMs;
    flipMs = 0;
    return taken;
}

SDL_Surface* openGameScreen(bool fullScreen, bool audio) {
    const Uint32 flags = SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF;
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, flags | (fullScreen ? SDL_FULLSCREEN : 0));
    // A full-screen mode that fails falls back to a window; an audio failure is only printed.
    if (!screen && fullScreen) screen = SDL_SetVideoMode(640, 480, 32, flags);
    if (audio && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) < 0)
        std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
    if (!screen || SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_ShowCursor(0);
    return screen;
}

std::unique_ptr<StageLoop> makeStage(int number, SDL_Surface* screen) {
    std::unique_ptr<StageLoop> stage = createStage(number, screen, 13);
    // When createStage gives nothing, stage 1 is built instead.
    return stage ? std::move(stage) : createStage(1, screen, 13);
}

int objectsInPlay(const StageLoop& stage) {
    int count = 0;
    const Uint32 now = currentTicks();
    for (const std::unique_ptr<Enemy>& enemy : stage.getSlots()) {
        if (!enemy || !enemy->hasStarted(now)) continue;
        ++count;
        const BulletPool& bullets = enemy->getBullets();
        // Only enemies that have started count, each with every bullet slot not free in its pool.
        for (int b = 0; b < bullets.capacity(); ++b) count += !bullets.isFree(b);
    }
    return count;
}

void steer(Uint8* keys, const StageLoop& stage) {
    const Hero* hero = stage.getHero();
    if (!hero || stage.getSlots().empty()) return;
    const Enemy* boss = stage.getSlots().back().get();
    // The boss is the last slot; the hero's centre (x+14) is steered at its centre, or at 320
    // while that slot is empty, within 2 pixels: wanted 100 and hero x 90 give centre 104, and 100
    // < 102 presses Left.
    const int wanted = boss ? boss->getRect().x + boss->getRect().w / 2 : 320;
    const int centre = hero->getRect().x + 14;
    for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d}) keys[key] = 0;
    if (wanted < centre - 2) keys[SDLK_LEFT] = 1;
    if (wanted > centre + 2) keys[SDLK_RIGHT] = 1;
    const ShotColour colour = boss ? boss->getColour() : ShotColour::WeaponA;
    keys[colour == ShotColour::WeaponB ? SDLK_f : colour == ShotColour::WeaponC ? SDLK_d : SDLK_g] = 1;
}
