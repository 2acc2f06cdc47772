// Records the runs the browser build is played against: the whole arcade
// run, all nine stages, and stage 1 alone, each flown by the tests'
// autopilot under the virtual clock with lives to spare. Written as
// FOLDER/arcade.nfr and FOLDER/stage1.nfr; run from the folder that holds
// Images/ and Sound/ (scripts/web.sh does).
//   ninefold_recordruns FOLDER
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "engine/SafeFile.h"
#include "engine/VirtualSeam.h"
#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"

namespace {

const int lives = 99999;

// Stages 1 to 9 chained as the arcade run chains them.
Replay recordArcadeRun(SDL_Surface* screen) {
    VirtualSeam seam;
    std::unique_ptr<StageLoop> stage;
    seam.onDelay = [&](long) {
        if (stage) autopilot(seam, *stage);
    };
    ReplayRecorder recorder(Replay::Arcade, 1, lives, 0, false);
    int score = 0, left = lives, last = 1, result = Cleared;
    for (int number = 1; number <= 9 && result == Cleared; ++number) {
        stage = createStage(number, screen, 13);
        stage->setLives(left);
        stage->setScore(score);
        stage->run();
        result = stage->getResult();
        score = stage->getScore();
        left = stage->getLivesLeft();
        last = number;
    }
    stage.reset();
    return recorder.finish(last, result, score);
}

bool keep(const std::string& folder, const char* name, const Replay& run) {
    const std::vector<Uint8> bytes = encodeReplay(run);
    int error = 0;
    if (replaceFile(folder, name, std::string(bytes.begin(), bytes.end()), error)) {
        std::printf("%s/%s: stage %d to %d, %u frames, score %d\n", folder.c_str(), name, run.startStage, run.endStage,
                    run.frames, run.endScore);
        return true;
    }
    std::fprintf(stderr, "Cannot write %s/%s: %s\n", folder.c_str(), name, std::strerror(error));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: ninefold_recordruns FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (const int error = makeFolder(folder)) {
        std::fprintf(stderr, "Cannot make %s: %s\n", folder.c_str(), std::strerror(error));
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    if (!screen) {
        std::fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        return 1;
    }
    // What is drawn plays no part in a recording: nothing is.
    SDL_Rect nowhere = {0, 0, 0, 0};
    SDL_SetClipRect(screen, &nowhere);
    const Replay arcade = recordArcadeRun(screen);
    const Replay stageOne = recordStageOneByAutopilot(screen);
    const bool kept = keep(folder, "arcade.nfr", arcade) && keep(folder, "stage1.nfr", stageOne);
    SDL_Quit();
    if (!kept) return 1;
    if (arcade.endStage != 9 || arcade.endResult != Cleared || stageOne.endResult != Cleared) {
        std::fprintf(stderr, "The autopilot did not clear every stage\n");
        return 1;
    }
    return 0;
}
