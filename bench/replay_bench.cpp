// What recording a run costs and how large its replay is. Every stage is
// played under the virtual clock by the benches' player, once without a
// recorder and once with one, `runs` times each; the cheapest run of each
// kind is kept, and their difference per frame is what recording costs a
// frame. Then the replay is packed as the file is written (timed too), and
// its size given per minute of play. The virtual clock steps exactly 13 ms a
// frame, which packs better than a real clock; the "jittered" figures let
// the clock run 0 to 2 ms on inside each frame and wake up to 1 ms late, as
// a real one does, which is the size to expect from real play.
// Run from the folder that holds Images/, Sound/ and Save/:
//   cd build/run && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ../bench/replay_bench [--runs N] [1-9 ...]
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "replay/ReplayRecorder.h"
#include "bench/BenchSupport.h"
#include "engine/Random.h"
#include "replay/Replay.h"
#include "engine/Seam.h"
#include "stages/StageLoop.h"

namespace {

struct Play {
    double cpuMs = 0;
    Uint32 frames = 0;
    Replay replay;
};

Play playStage(int number, SDL_Surface* screen, bool record, bool jitter) {
    seedRandom(1);
    BenchSeam seam;
    std::mt19937 noise(number);
    std::unique_ptr<StageLoop> stage = makeStage(number, screen);
    stage->setLives(99999);
    stage->setScore(0);
    long frames = 0;
    seam.onDelay = [&](long) {
        steer(seam.keyState(), *stage);
        ++frames;
        if (jitter) seam.advance(noise() % 3);
    };
    std::unique_ptr<ReplayRecorder> recorder;
    if (record) recorder.reset(new ReplayRecorder(Replay::StageSelect, number, 99999, 0, false));
    const double started = cpuMs();
    stage->run();
    Play play;
    play.cpuMs = cpuMs() - started;
    play.frames = static_cast<Uint32>(frames);
    if (recorder) {
        play.replay = recorder->finish(number, stage->getResult(), stage->getScore());
        play.frames = play.replay.frames;
    }
    return play;
}

// The recorder's own work in a frame, apart from everything else: the free
// functions a frame of stage 1 calls (a clock read per explosion and shot
// besides the frame's own, the keys, an empty event queue, the flip), timed
// with the recorder listening and without. Nanoseconds a frame, the cheapest
// of several rounds.
void measureHooks() {
    const int frames = 200000, rounds = 5, clockReads = 6;
    VirtualSeam seam;
    auto frame = [&](long i) {
        for (int read = 0; read < clockReads; ++read) currentTicks();
        readHeldInput(nullptr);
        seam.keyState()[SDLK_g] = (i / 40) % 2;  // a key change now and then
        SDL_Event event;
        while (pollEvent(&event)) {
        }
        flipScreen(nullptr);
        seam.advance(13);
    };
    double plain = 1e300, listening = 1e300;
    for (int round = 0; round < rounds; ++round) {
        double started = cpuMs();
        for (long i = 0; i < frames; ++i) frame(i);
        plain = std::min(plain, (cpuMs() - started) * 1e6 / frames);
        ReplayRecorder recorder(Replay::StageSelect, 1, 24, 0, false);
        started = cpuMs();
        for (long i = 0; i < frames; ++i) frame(i);
        listening = std::min(listening, (cpuMs() - started) * 1e6 / frames);
        recorder.finish(1, 0, 0);
    }
    std::printf("hooks alone, %d clock reads a frame: %.0f ns a frame without the recorder, %.0f ns with it: "
                "recording costs %.0f ns a frame\n\n",
                clockReads, plain, listening, listening - plain);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<int> stages;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);
        else stages.push_back(std::atoi(argv[i]));
    }
    if (stages.empty()) stages = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    SDL_Surface* screen = openGameScreen(false, true);
    if (!screen) return 1;
    measureHooks();

    std::printf("stage  frames  minutes | CPU ms/frame plain  recording  cost us/frame | reads KB  file KB  KB/min"
                " | jittered file KB  KB/min | pack+write ms\n");
    double allMinutes = 0, allBytes = 0, allJitteredBytes = 0;
    for (int number : stages) {
        double plain = 1e300, recording = 1e300;
        Play recorded;
        for (int run = 0; run < runs; ++run) {
            const Play without = playStage(number, screen, false, false);
            Play with = playStage(number, screen, true, false);
            plain = std::min(plain, without.cpuMs / without.frames);
            recording = std::min(recording, with.cpuMs / with.frames);
            recorded = std::move(with);
        }
        const double packStarted = wallMs();
        const std::vector<Uint8> file = encodeReplay(recorded.replay);
        const double packMs = wallMs() - packStarted;
        const Play jittered = playStage(number, screen, true, true);
        const std::vector<Uint8> jitteredFile = encodeReplay(jittered.replay);
        const double minutes = recorded.frames * 13.0 / 60000.0;
        const double jitteredMinutes = jittered.frames * 13.0 / 60000.0;
        std::printf("%5d  %6u  %7.2f | %18.3f  %9.3f  %13.1f | %8.1f  %7.1f  %6.1f | %16.1f  %6.1f | %13.1f\n", number,
                    recorded.frames, minutes, plain, recording, (recording - plain) * 1000.0,
                    recorded.replay.reads.size() / 1024.0, file.size() / 1024.0, file.size() / 1024.0 / minutes,
                    jitteredFile.size() / 1024.0, jitteredFile.size() / 1024.0 / jitteredMinutes, packMs);
        allMinutes += minutes;
        allBytes += file.size();
        allJitteredBytes += jitteredFile.size();
    }
    std::printf("all    %6s  %7.2f | %49s | %8s  %7.1f  %6.1f | %16.1f  %6.1f |\n", "", allMinutes, "", "",
                allBytes / 1024.0, allBytes / 1024.0 / allMinutes, allJitteredBytes / 1024.0,
                allJitteredBytes / 1024.0 / allMinutes);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
