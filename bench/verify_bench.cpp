// How fast `ninefold --verify-replay` re-simulates a run: a whole arcade run
// (all nine stages flown by the benches' player under the virtual clock,
// recorded as the menu records one) is verified `runs` times on this one
// thread; the fastest is kept. Figures: frames re-simulated a second, and how
// many times faster than the run was played (13 ms a frame). With FILE, that
// replay is verified instead of a fresh recording; --save FILE keeps the
// recording made.
// Run from the folder that holds Images/ and Sound/:
//   cd build/run && SDL_VIDEODRIVER=dummy ../bench/verify_bench [--runs N] [--save FILE] [FILE]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Random.h"
#include "engine/SafeFile.h"
#include "engine/Seam.h"
#include "engine/Version.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayVerifier.h"
#include "stages/StageLoop.h"

namespace {

const double framePeriodMs = 13;

// Stages 1 to 9 chained as the arcade run chains them, with lives to spare.
std::vector<Uint8> recordArcadeRun(SDL_Surface* screen) {
    seedRandom(1);
    BenchSeam seam;
    std::unique_ptr<StageLoop> stage;
    seam.onDelay = [&](long) {
        if (stage) steer(seam.keyState(), *stage);
    };
    const int lives = 99999;
    ReplayRecorder recorder(Replay::Arcade, 1, lives, 0, false);
    int score = 0, left = lives, last = 1, result = Cleared;
    for (int number = 1; number <= 9 && result == Cleared; ++number) {
        stage = makeStage(number, screen);
        stage->setLives(left);
        stage->setScore(score);
        stage->run();
        result = stage->getResult();
        score = stage->getScore();
        left = stage->getLivesLeft();
        last = number;
        stage.reset();
    }
    return encodeReplay(recorder.finish(last, result, score));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::string file, save;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) save = argv[++i];
        else file = argv[i];
    }
    std::vector<Uint8> bytes;
    if (!file.empty()) {
        std::string text;
        const FileRead read = readRegularFile(file, maxReplayFileBytes, text);
        if (read.outcome != FileRead::Read) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), read.reason.c_str());
            return 1;
        }
        bytes.assign(text.begin(), text.end());
    } else {
        SDL_Surface* screen = openGameScreen(false, false);
        if (!screen) return 1;
        const double started = wallMs();
        bytes = recordArcadeRun(screen);
        std::printf("recorded the arcade run in %.1f s\n", (wallMs() - started) / 1000);
        SDL_Quit();  // the verifier sets up the screen it needs, as from the command line
        if (!save.empty()) {
            const std::size_t slash = save.rfind('/');
            const std::string folder = slash == std::string::npos ? "." : save.substr(0, slash);
            const std::string name = slash == std::string::npos ? save : save.substr(slash + 1);
            int error = 0;
            if (!replaceFile(folder, name, std::string(bytes.begin(), bytes.end()), error))
                std::fprintf(stderr, "%s: %s\n", save.c_str(), std::strerror(error));
        }
    }

    double bestWall = 1e300, bestCpu = 1e300;
    Verdict verdict;
    for (int run = 0; run < runs; ++run) {
        const double wall = wallMs(), cpu = cpuMs();
        verdict = verifyReplay(bytes.data(), bytes.size(), VerifyLimits{});
        bestWall = std::min(bestWall, wallMs() - wall);
        bestCpu = std::min(bestCpu, cpuMs() - cpu);
    }
    std::printf("%s\n", verdictLine(file.empty() ? "arcade run" : file, verdict).c_str());
    const double played = verdict.frames * framePeriodMs;
    std::printf("file %zu bytes, %u frames (%.1f minutes of play), stage %d reached\n", bytes.size(), verdict.frames,
                played / 60000, verdict.stageReached);
    std::printf("verification, fastest of %d: %.2f s wall, %.2f s CPU: %.0f frames/s, %.0f x real time\n", runs,
                bestWall / 1000, bestCpu / 1000, verdict.frames / (bestWall / 1000), played / bestWall);
    return verdict.outcome == Verdict::Outcome::Ok ? 0 : 1;
}
