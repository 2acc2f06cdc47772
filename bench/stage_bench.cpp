// Stage frames under the virtual clock, with an autopilot that flies under
// the boss with the weapon its colour needs and never runs out of lives.
// For each stage: its set-up time (loading, without the 4 s of pauses; the
// median of several short runs that leave at the second frame), the
// peak memory while it plays (with the menu's art loaded as in the game),
// and each frame's CPU split into game logic, drawing and the flip, over the
// whole stage, the boss fight and the densest twentieth of its frames.
// Every stage is played `runs` times; the game is deterministic, so the same
// frame is compared across runs and its cheapest run kept.
// The floor is the least any stage frame does: the scenery, the HUD, the flip.
// Run from the folder that holds Images/, Sound/ and Save/:
//   cd build/run && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
//     ../bench/stage_bench [--runs N] [--setup-runs N] [--window] [--floor-frames N] [floor] [1-9 ...]
// With no stage named it does the floor and all nine. --window opens a
// 640 x 480 window instead of the game's full screen: the dummy driver's
// "full screen" is a 1024 x 768 desktop the flip would scale to.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "app/MainMenu.h"
#include "bench/BenchSupport.h"
#include "enemies/Enemy.h"
#include "engine/Graphics.h"
#include "hud/Hud.h"
#include "engine/Seam.h"
#include "stages/ScrollingBackground.h"
#include "stages/StageLoop.h"

namespace {

const int framePeriod = 13;

// Lets the kernel start counting the peak resident set again (Linux 4.0+).
bool resetPeak() {
    FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file) return false;
    const bool done = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && done;
}

struct StageRun {
    std::vector<FrameCost> frames;
    int kills = 0, score = 0, result = -1;
};

StageRun playOnce(int number, SDL_Surface* screen) {
    seedRandom(1);  // the sequence an unseeded program starts with, so every run plays the same
    BenchSeam seam;
    std::unique_ptr<StageLoop> stage = makeStage(number, screen);
    stage->setLives(99999);
    stage->setScore(0);
    StageRun run;
    long lastFrame = -1;
    double frameStart = 0;
    takeDrawingMs();
    seam.takeFlipMs();
    seam.onDelay = [&](long) {
        const double now = cpuMs();
        const double drawing = takeDrawingMs();
        const double flip = seam.takeFlipMs();
        // A frame of play waits less than a period; the pauses wait seconds.
        // The stage-clear sequence waits too but leaves the frame count alone.
        if (frameStart > 0 && seam.lastDelayMs() <= framePeriod && !stage->getSlots().empty() &&
            stage->getFrame() != lastFrame) {
            FrameCost cost = FrameCost::split(now - frameStart, flip, drawing);
            cost.objects = objectsInPlay(*stage);
            const Enemy* boss = stage->getSlots().back().get();
            cost.bossFight = boss && boss->isEngaged();
            run.frames.push_back(cost);
            lastFrame = stage->getFrame();
        }
        steer(seam.keyState(), *stage);
        frameStart = cpuMs();
    };
    stage->run();
    run.kills = stage->getKills();
    run.score = stage->getScore();
    run.result = stage->getResult();
    return run;
}

// Set-up alone: the stage is left with Escape in its second frame, so many
// runs cost little. Wall and CPU milliseconds of each run.
void measureSetup(int number, SDL_Surface* screen, int times, std::vector<double>& wall, std::vector<double>& cpu) {
    for (int i = 0; i < times; ++i) {
        BenchSeam seam;
        std::unique_ptr<StageLoop> stage = makeStage(number, screen);
        stage->setLives(99999);
        long waits = 0;
        bool left = false;
        const double started = wallMs(), startedCpu = cpuMs();
        seam.onDelay = [&](long) {
            if (++waits == 1) {
                wall.push_back(wallMs() - started);
                cpu.push_back(cpuMs() - startedCpu);
            }
            if (!left && seam.lastDelayMs() <= framePeriod) {
                SDL_Event escape = {};
                escape.type = SDL_KEYDOWN;
                escape.key.keysym.sym = SDLK_ESCAPE;
                SDL_PushEvent(&escape);
                left = true;
            }
        };
        stage->run();
    }
}

std::vector<FrameCost> playFloor(SDL_Surface* screen, int frames) {
    BenchSeam seam;
    ScrollingBackground scenery(screen, "./Images/Scroll/Scroll1/Scroll1.png", "./Images/Scroll/Scroll1/Scroll1.png",
                                "./Images/Scroll/Scroll1/Scroll2.png", "./Images/Scroll/Scroll1/Scroll2.png",
                                ScrollingBackground::TallReveal,
                                makeRect(0, -2720, 640, 3200), false);
    Hud hud(screen);
    std::vector<FrameCost> costs;
    takeDrawingMs();
    seam.takeFlipMs();
    for (int frame = 0; frame < frames; ++frame) {
        const double start = cpuMs();
        scenery.update(1);
        hud.draw(24, 0, frame, false, 0);
        flipScreen(screen);
        const double cpu = cpuMs() - start;
        costs.push_back(FrameCost::split(cpu, seam.takeFlipMs(), takeDrawingMs()));
    }
    return costs;
}

double medianOf(std::vector<double> values) { return figuresOf(std::move(values)).median; }

struct Heaviest {
    int stage = 0;
    double p99 = 0, worst = 0, logicP99 = 0, setupMs = 0, setupCpuMs = 0;
    long peakKb = 0;
    int setupStage = 0, logicStage = 0, peakStage = 0;
};

void total(const std::vector<FrameCost>& frames, Figures& all, Figures& logic) {
    std::vector<double> totals, logics;
    for (const FrameCost& f : frames) {
        totals.push_back(f.total());
        logics.push_back(f.logic);
    }
    all = figuresOf(totals);
    logic = figuresOf(logics);
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    bool floor = false, fullScreen = true;
    int floorFrames = 3000, setupRuns = 7;
    std::vector<int> stages;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "floor") == 0) floor = true;
        else if (std::strcmp(argv[i], "--window") == 0) fullScreen = false;
        else if (std::strcmp(argv[i], "--floor-frames") == 0 && i + 1 < argc) floorFrames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--setup-runs") == 0 && i + 1 < argc) setupRuns = std::max(1, std::atoi(argv[++i]));
        else if (std::atoi(argv[i]) >= 1 && std::atoi(argv[i]) <= 9) stages.push_back(std::atoi(argv[i]));
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--setup-runs N] [--window] [--floor-frames N] [floor] [1-9 ...]\n", argv[0]);
            return 2;
        }
    }
    if (!floor && stages.empty()) {
        floor = true;
        for (int n = 1; n <= 9; ++n) stages.push_back(n);
    }
    SDL_Surface* screen = openGameScreen(fullScreen, true);
    if (!screen) return 1;
    char driver[64] = "?";
    SDL_VideoDriverName(driver, sizeof driver);
    std::printf("video driver %s, %s; %d identical runs of everything, each frame's cheapest run kept\n", driver,
                fullScreen ? "full screen as the game asks" : "640 x 480 window", runs);
    std::printf("columns: median and 99th percentile in ms of CPU per frame; max is the worst frame\n");

    // The game holds the menu's art the whole time it plays a stage.
    std::unique_ptr<MainMenu> menu(new MainMenu(screen, framePeriod));
    std::printf("resident with the menu loaded: %.1f MiB\n", currentRssKb() / 1024.0);
    const bool peakResets = resetPeak();

    Figures floorTotal{0, 0, 0}, floorLogic{0, 0, 0};
    if (floor) {
        std::vector<std::vector<FrameCost>> floorRuns;
        for (int r = 0; r < runs; ++r) floorRuns.push_back(playFloor(screen, floorFrames));
        bool same = true;
        std::vector<FrameCost> lowest = lowestPerFrame(floorRuns, &same);
        std::printf("floor: scenery, HUD and flip only\n");
        printSplit("floor frame", lowest);
        printSpread(floorRuns);
        total(lowest, floorTotal, floorLogic);
    }

    Heaviest heaviest;
    for (int number : stages) {
        resetPeak();
        std::vector<StageRun> played;
        std::vector<std::vector<FrameCost>> frameRuns;
        std::vector<double> setups, setupCpus;
        measureSetup(number, screen, setupRuns, setups, setupCpus);
        for (int r = 0; r < runs; ++r) {
            played.push_back(playOnce(number, screen));
            frameRuns.push_back(played.back().frames);
        }
        const long peakKb = peakRssKb();
        bool same = true;
        std::vector<FrameCost> lowest = lowestPerFrame(frameRuns, &same);
        for (const StageRun& run : played)
            same = same && run.kills == played[0].kills && run.score == played[0].score;
        int most = 0;
        for (const FrameCost& f : lowest) most = std::max(most, f.objects);
        const double setup = medianOf(setups);
        std::printf("stage %d: set-up %.1f ms (median of %d; %.1f to %.1f; CPU %.1f), peak RSS %s%.1f MiB, %zu frames of play, "
                    "up to %d enemies and bullets, result %d, score %d, kills %d%s\n",
                    number, setup, setupRuns, *std::min_element(setups.begin(), setups.end()),
                    *std::max_element(setups.begin(), setups.end()), medianOf(setupCpus), peakResets ? "" : "(whole process) ",
                    peakKb / 1024.0, lowest.size(), most, played[0].result, played[0].score, played[0].kills,
                    same ? "" : "  [runs differed: figures from the first run only]");
        if (!same) lowest = frameRuns[0];
        printSplit("whole stage", lowest);
        std::vector<FrameCost> fight;
        for (const FrameCost& f : lowest)
            if (f.bossFight) fight.push_back(f);
        printSplit("boss fight", fight);
        std::vector<FrameCost> densest = lowest;
        std::stable_sort(densest.begin(), densest.end(),
                         [](const FrameCost& a, const FrameCost& b) { return a.objects > b.objects; });
        densest.resize(densest.size() / 20);
        if (!densest.empty()) {
            std::string label = "densest 5% (" + std::to_string(densest.back().objects) + "+)";
            printSplit(label.c_str(), densest);
        }
        printSpread(frameRuns);

        Figures all, logic;
        total(lowest, all, logic);
        if (all.p99 > heaviest.p99) {
            heaviest.p99 = all.p99;
            heaviest.stage = number;
        }
        heaviest.worst = std::max(heaviest.worst, all.worst);
        if (logic.p99 > heaviest.logicP99) {
            heaviest.logicP99 = logic.p99;
            heaviest.logicStage = number;
        }
        if (setup > heaviest.setupMs) {
            heaviest.setupMs = setup;
            heaviest.setupCpuMs = medianOf(setupCpus);
            heaviest.setupStage = number;
        }
        if (peakKb > heaviest.peakKb) {
            heaviest.peakKb = peakKb;
            heaviest.peakStage = number;
        }
        std::fflush(stdout);
    }

    if (!stages.empty()) {
        std::printf("summary:\n");
        std::printf("  slowest set-up: stage %d, %.1f ms, CPU %.1f ms (goal under 200 ms: %s)\n", heaviest.setupStage,
                    heaviest.setupMs, heaviest.setupCpuMs, verdict(heaviest.setupMs < 200));
        std::printf("  highest peak RSS: stage %d, %.1f MiB (goal under 200 MB: %s)\n", heaviest.peakStage,
                    heaviest.peakKb / 1024.0, verdict(heaviest.peakKb * 1024.0 < 200e6));
        std::printf("  heaviest frames: stage %d, p99 %.3f ms with the flip (goal under 3.25 ms: %s); worst single "
                    "frame %.3f ms\n",
                    heaviest.stage, heaviest.p99, verdict(heaviest.p99 < 3.25), heaviest.worst);
        std::printf("  game logic: stage %d, p99 %.3f ms (goal under 0.5 ms: %s)\n", heaviest.logicStage,
                    heaviest.logicP99, verdict(heaviest.logicP99 < 0.5));
        if (floor && floorTotal.p99 > 0)
            std::printf("  heaviest p99 / floor p99: %.3f / %.3f = %.2f (goal within 2: %s); / floor median %.3f = "
                        "%.2f\n",
                        heaviest.p99, floorTotal.p99, heaviest.p99 / floorTotal.p99,
                        verdict(heaviest.p99 <= 2 * floorTotal.p99), floorTotal.median,
                        heaviest.p99 / floorTotal.median);
    }
    menu.reset();
    return 0;
}
