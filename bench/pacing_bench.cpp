// Frame pacing in real time: stage 1 played on the real clock and the real
// display for a number of seconds, the autopilot at the keys, and the time
// between one finished frame (the return of SDL_Flip) and the next measured
// against the 13 ms period. Meant for an X server (Xvfb or a desktop); the
// sdl12-compat settings (SDL12COMPAT_SYNC_TO_VBLANK, SDL12COMPAT_SCALE_METHOD,
// SDL_RENDER_DRIVER, ...) come from the environment.
//   cd build/run && SDL_AUDIODRIVER=dummy ../bench/pacing_bench [seconds]
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Seam.h"
#include "stages/StageLoop.h"

namespace {

// SDL's own clock, delays and flip, with the autopilot's keys.
class RealClockSeam : public Seam {
public:
    explicit RealClockSeam(double seconds) : seconds(seconds) { installSeam(this); }
    ~RealClockSeam() override { installSeam(nullptr); }

    Uint32 ticks() override { return SDL_GetTicks(); }
    void delay(Uint32 ms) override {
        // The stage's opening pauses last seconds; frame waits are under a period.
        if (ms >= 500) ++pauses;
        SDL_Delay(ms);
    }
    Uint8* keyState() override {
        if (stage) steer(keys, *stage);
        return keys;
    }
    void flip(SDL_Surface* screen) override {
        const double start = wallMs(), startCpu = cpuMs();
        SDL_Flip(screen);
        const double end = wallMs(), endCpu = cpuMs();
        if (pauses < 2) return;
        flips.push_back(end - start);
        flipCpu.push_back(endCpu - startCpu);
        // A wait costs no CPU, so this is the whole frame's, flip included.
        if (!finished.empty()) frameCpu.push_back(endCpu - lastEndCpu);
        lastEndCpu = endCpu;
        finished.push_back(end);
        if (!leaving && end - finished.front() >= seconds * 1000) {
            SDL_Event escape = {};
            escape.type = SDL_KEYDOWN;
            escape.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&escape);
            leaving = true;
        }
    }

    const StageLoop* stage = nullptr;
    std::vector<double> finished, flips, flipCpu, frameCpu;

private:
    double seconds;
    int pauses = 0;
    double lastEndCpu = 0;
    bool leaving = false;
    Uint8 keys[SDLK_LAST] = {};
};

void printSetting(const char* name) {
    const char* value = std::getenv(name);
    std::printf("  %s=%s\n", name, value ? value : "(unset)");
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    SDL_Surface* screen = openGameScreen(true, true);
    if (!screen) return 1;
    char driver[64] = "?";
    SDL_VideoDriverName(driver, sizeof driver);
    std::printf("stage 1 on the real clock for %.0f s, video driver %s, screen %dx%d, settings:\n", seconds, driver,
                screen->w, screen->h);
    for (const char* name : {"SDL12COMPAT_SYNC_TO_VBLANK", "SDL12COMPAT_SCALE_METHOD", "SDL12COMPAT_OPENGL_SCALING",
                             "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"})
        printSetting(name);

    RealClockSeam seam(seconds);
    std::unique_ptr<StageLoop> stage = makeStage(1, screen);
    stage->setLives(99999);
    seam.stage = stage.get();
    stage->run();

    std::vector<double> periods;
    for (size_t i = 1; i < seam.finished.size(); ++i) periods.push_back(seam.finished[i] - seam.finished[i - 1]);
    if (periods.empty()) {
        std::printf("no frames measured\n");
        return 1;
    }
    double sum = 0, squares = 0;
    for (double p : periods) sum += p;
    const double mean = sum / periods.size();
    for (double p : periods) squares += (p - mean) * (p - mean);
    const double deviation = std::sqrt(squares / periods.size());
    const Figures period = figuresOf(periods), flip = figuresOf(seam.flips), flipCpu = figuresOf(seam.flipCpu),
                  frameCpu = figuresOf(seam.frameCpu);
    const double span = seam.finished.back() - seam.finished.front();
    std::printf("frames %zu over %.1f s: %.2f frames/s (the design's 13 ms gives %.2f), game speed %.1f%%\n",
                periods.size() + 1, span / 1000, periods.size() * 1000 / span, 1000.0 / 13,
                100 * 13 * periods.size() / span);
    std::printf("frame period: mean %.3f ms, standard deviation %.3f ms, median %.3f, p99 %.3f, worst %.3f, best %.3f\n",
                mean, deviation, period.median, period.p99, period.worst,
                *std::min_element(periods.begin(), periods.end()));
    std::printf("SDL_Flip on this display: median %.3f ms, p99 %.3f ms, worst %.3f ms of waiting; of which this "
                "process's CPU median %.3f, p99 %.3f\n",
                flip.median, flip.p99, flip.worst, flipCpu.median, flipCpu.p99);
    std::printf("CPU of the game's thread per frame, flip included: median %.3f ms, p99 %.3f ms\n",
                frameCpu.median, frameCpu.p99);
    std::map<int, int> histogram;
    for (double p : periods) ++histogram[static_cast<int>(std::lround(p))];
    std::printf("periods rounded to the ms:");
    for (const auto& bucket : histogram)
        if (bucket.second * 1000 >= static_cast<int>(periods.size()))
            std::printf(" %d ms x%d", bucket.first, bucket.second);
    std::printf(" (buckets under 0.1%% left out)\n");
    return 0;
}
