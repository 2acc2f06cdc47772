// How soon practice answers: the wall time from the key to the first frame
// of live play, for
// - a retry (R) in a practice of every stage, from its start and from its
//   boss, five retries each, the first start left out;
// - taking over (T) a recorded arcade run, early and late in it;
// - seeking back ten seconds in the last stage of that run, past 30
//   minutes: the run is played again from its start, unseen, up to there.
// The clock is virtual, so no frame waits: what is measured is the work the
// game does between the key and that frame (loading, set-up, the mixer).
// The mixer is opened on SDL's dummy audio driver, so music starts, fades
// and stops as it would.
// Run from the folder that holds Images/ and Sound/, with an arcade replay
// (bench-verify.sh saves one):
//   cd build/run && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ../bench/practice_bench ARCADE.nfr [retry|playback]
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/Practice.h"
#include "bench/BenchSupport.h"
#include "engine/QuitRequest.h"
#include "engine/Version.h"
#include "replay/ReplayPlayer.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"

namespace {

const int framePeriodMs = 13;

SDL_Event keyDown(SDLKey key) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
}

void push(SDLKey key) {
    SDL_Event event = keyDown(key);
    SDL_PushEvent(&event);
}

// Notes when the game reads one of the keys measured, and how long after
// it the first frame of live play is shown.
class LatencySeam : public BenchSeam {
public:
    bool poll(SDL_Event* event) override {
        const bool got = BenchSeam::poll(event);
        if (got && event->type == SDL_KEYDOWN && (event->key.keysym.sym == retryKey ||
                                                  event->key.keysym.sym == ReplayPlayer::takeOverKey ||
                                                  event->key.keysym.sym == SDLK_LEFT)) {
            keyAt = wallMs();
            cpuAt = cpuMs();
        }
        return got;
    }
    void flip(SDL_Surface* screen) override {
        BenchSeam::flip(screen);
        if (keyAt > 0 && (!inPlay || inPlay())) {
            latencies.push_back(wallMs() - keyAt);
            cpuLatencies.push_back(cpuMs() - cpuAt);
            keyAt = 0;
        }
        if (onFlip) onFlip();
    }

    // Whether a flip is a frame of live play; none set, every flip is.
    std::function<bool()> inPlay;
    // After every frame shown.
    std::function<void()> onFlip;
    std::vector<double> latencies;
    // The same in this thread's CPU time: the figure a machine shared with
    // other work does not inflate.
    std::vector<double> cpuLatencies;

private:
    double keyAt = 0;
    double cpuAt = 0;
};

void printLatencies(const char* label, const LatencySeam& seam) {
    if (seam.latencies.empty()) {
        std::printf("%-28s no figures\n", label);
        return;
    }
    const Figures wall = figuresOf(seam.latencies), cpu = figuresOf(seam.cpuLatencies);
    std::printf("%-28s %2zu keys | wall median %7.1f ms, worst %7.1f ms | CPU median %7.1f ms, worst %7.1f ms\n",
                label, seam.latencies.size(), wall.median, wall.worst, cpu.median, cpu.worst);
}

void benchRetries(SDL_Surface* screen) {
    MainMenu menu(screen, framePeriodMs);
    for (int stage = 1; stage <= 9; ++stage) {
        for (bool atBoss : {false, true}) {
            LatencySeam seam;
            seam.inPlay = [] { return StageLoop::inPlay() && StageLoop::inPlay()->getHero(); };
            int tries = 0;
            seam.onDelay = [&](long) {
                const StageLoop* playing = StageLoop::inPlay();
                if (!playing || !playing->getHero() || playing->getFrame() != 150) return;
                push(++tries <= 6 ? retryKey : SDLK_ESCAPE);
            };
            clearProgramQuit();
            menu.runPractice({.stage = stage, .lives = 0, .atBoss = atBoss});
            char label[64];
            std::snprintf(label, sizeof label, "retry, stage %d from %s", stage, atBoss ? "boss" : "start");
            printLatencies(label, seam);
        }
    }
}

// Plays the arcade run, shown from stage `shownFrom` on, and presses `key`
// `frames` frames into it (or in the 100th frame shown, if later); then
// leaves once the first frame after the key is shown.
void benchPlayback(SDL_Surface* screen, const Replay& replay, int shownFrom, Uint32 frames, SDLKey key,
                   const char* label) {
    StagesOnDemand stages(screen, framePeriodMs);
    LatencySeam seam;
    ReplayPlayer player(replay, screen, [&](int number) { return stages(number); });
    player.allowTakeOver = true;
    player.allowSeeking = true;
    player.unpaced = true;
    player.showFromStage = shownFrom;
    int shown = 0;
    Uint32 pressedAt = 0;
    bool left = false;
    auto leaveOnceMeasured = [&] {
        if (!seam.latencies.empty() && !left) {
            push(SDLK_ESCAPE);
            left = true;
        }
    };
    seam.onFlip = [&] {
        if (++shown >= 100 && pressedAt == 0 && player.framesShown() >= frames) {
            pressedAt = player.framesShown();
            push(key);
        }
        leaveOnceMeasured();
    };
    seam.onDelay = [&](long) { leaveOnceMeasured(); };
    clearProgramQuit();
    player.play();
    const Uint32 seconds = pressedAt * framePeriodMs / 1000;
    char text[96];
    std::snprintf(text, sizeof text, "%s at %u:%02u", label, seconds / 60, seconds % 60);
    printLatencies(text, seam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: practice_bench ARCADE.nfr [retry|playback]\n");
        return 2;
    }
    const std::string only = argc > 2 ? argv[2] : "";
    Replay replay;
    std::string reason;
    if (!loadReplay(argv[1], gameVersion(), replay, reason)) {
        std::fprintf(stderr, "Cannot play replay %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    SDL_Surface* screen = openGameScreen(false, true);
    if (!screen) return 1;
    if (only != "playback") benchRetries(screen);
    if (only != "retry") {
        benchPlayback(screen, replay, 1, 60000 / framePeriodMs, ReplayPlayer::takeOverKey, "take over");
        benchPlayback(screen, replay, 9, 0, ReplayPlayer::takeOverKey, "take over");
        benchPlayback(screen, replay, 9, (30 * 60000 + 10000) / framePeriodMs, SDLK_LEFT, "10 s back");
    }
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
