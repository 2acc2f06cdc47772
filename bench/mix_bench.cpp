// The game's mix as a player hears it: a stage played on the real clock with
// the autopilot at the keys while SDL's disk audio driver records the
// mixer's output (44.1 kHz, signed 16-bit stereo), then figures from that
// recording: samples at full scale (where the sum clipped), the peak, and
// the peaks of its 10 ms windows. Run it with the music or the effects
// muted to see each part on its own.
//   cd build/run && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/mix.raw
//     ../bench/mix_bench [stage] [seconds] [mix|music|effects]
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Seam.h"
#include "stages/StageLoop.h"

namespace {

// SDL's own clock and delays, the autopilot's keys, and an Escape once the
// stage has played for the seconds asked.
class RealClockSeam : public Seam {
public:
    explicit RealClockSeam(double seconds) : seconds(seconds) { installSeam(this); }
    ~RealClockSeam() override { installSeam(nullptr); }

    Uint32 ticks() override { return SDL_GetTicks(); }
    void delay(Uint32 ms) override { SDL_Delay(ms); }
    Uint8* keyState() override {
        if (stage) steer(keys, *stage);
        return keys;
    }
    void flip(SDL_Surface* screen) override {
        SDL_Flip(screen);
        if (!leaving && SDL_GetTicks() - started >= seconds * 1000) {
            SDL_Event escape = {};
            escape.type = SDL_KEYDOWN;
            escape.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&escape);
            leaving = true;
        }
    }

    const StageLoop* stage = nullptr;

private:
    double seconds;
    Uint32 started = SDL_GetTicks();
    bool leaving = false;
    Uint8 keys[SDLK_LAST] = {};
};

double dbfs(int magnitude) { return magnitude > 0 ? 20.0 * std::log10(magnitude / 32768.0) : -120.0; }

// Figures of a raw S16LE stereo recording; false if it cannot be read.
bool report(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::vector<Sint16> pcm;
    Sint16 buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, sizeof(Sint16), 4096, file)) > 0) pcm.insert(pcm.end(), buffer, buffer + n);
    std::fclose(file);
    if (pcm.empty()) return false;

    long fullScale = 0, runs = 0;
    int peak = 0;
    bool inRun = false;
    for (Sint16 v : pcm) {
        const int magnitude = std::abs(static_cast<int>(v));
        peak = std::max(peak, magnitude);
        const bool full = magnitude >= 32767;
        fullScale += full;
        runs += full && !inRun;
        inRun = full;
    }
    // Peaks of 10 ms windows that hold any sound: the median is the body of
    // the mix, the top percent its loudest moments.
    const std::size_t window = 441 * 2;
    std::vector<int> windowPeaks;
    for (std::size_t at = 0; at + window <= pcm.size(); at += window) {
        int p = 0;
        for (std::size_t i = at; i < at + window; ++i) p = std::max(p, std::abs(static_cast<int>(pcm[i])));
        if (p > 32) windowPeaks.push_back(p);
    }
    std::sort(windowPeaks.begin(), windowPeaks.end());
    auto percentile = [&](double q) {
        return windowPeaks.empty() ? 0 : windowPeaks[static_cast<std::size_t>(q * (windowPeaks.size() - 1))];
    };
    std::printf("recorded %.1f s: %ld samples at full scale in %ld runs; peak %.2f dBFS\n",
                pcm.size() / 2 / 44100.0, fullScale, runs, dbfs(peak));
    std::printf("10 ms window peaks over %zu windows with sound: median %.2f, p90 %.2f, p99 %.2f, p99.9 %.2f dBFS\n",
                windowPeaks.size(), dbfs(percentile(0.5)), dbfs(percentile(0.9)), dbfs(percentile(0.99)),
                dbfs(percentile(0.999)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int number = argc > 1 ? std::atoi(argv[1]) : 1;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 55;
    const char* mode = argc > 3 ? argv[3] : "mix";
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    if (!driver || std::strcmp(driver, "disk") != 0 || !path) {
        std::fprintf(stderr, "set SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE to the recording's path\n");
        return 2;
    }
    SDL_Surface* screen = openGameScreen(false, true);
    if (!screen) return 1;
    if (std::strcmp(mode, "music") == 0) Mix_Volume(-1, 0);
    else if (std::strcmp(mode, "effects") == 0) Mix_VolumeMusic(0);
    std::printf("stage %d on the real clock for %.0f s, %s\n", number, seconds,
                std::strcmp(mode, "music") == 0     ? "music alone"
                : std::strcmp(mode, "effects") == 0 ? "effects alone"
                                                    : "music and effects");
    {
        RealClockSeam seam(seconds);
        std::unique_ptr<StageLoop> stage = makeStage(number, screen);
        stage->setLives(99999);
        seam.stage = stage.get();
        stage->run();
    }
    // Closing the device writes out what is still buffered.
    Mix_CloseAudio();
    SDL_Quit();
    if (!report(path)) {
        std::fprintf(stderr, "cannot read the recording %s\n", path);
        return 1;
    }
    return 0;
}
