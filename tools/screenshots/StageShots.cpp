// Pictures of a stage for the README that take too long to reach by hand:
// a boss fight and the stage report. The stage runs under the virtual clock
// with the tests' autopilot, and the chosen frame is saved as BMP.
// Run from the folder that holds Images/, Sound/ and Save/, headless:
//   ninefold-stage-shots STAGE OUT.bmp boss FRAMES   FRAMES frames into the boss fight
//   ninefold-stage-shots STAGE OUT.bmp boss FRAMES C the same, firing weapon C (A, B or C) throughout
//   ninefold-stage-shots STAGE OUT.bmp report        the finished tally of a cleared stage
//   ninefold-stage-shots STAGE OUT.bmp frame N       the stage's Nth frame
//   ninefold-stage-shots STAGE OUT.bmp gameover N    its game-over screen, as an arcade run's
//                                                    first loss shows it: the autopilot flies
//                                                    N frames on the last life, then lets go
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Autopilot.h"
#include "enemies/Enemy.h"
#include "engine/VirtualSeam.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"

namespace {

// The report's tally is complete well before the clear sequence ends.
const int reportFrame = 700;

void push(SDLKey key) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// Counts the frames of the boss fight or of the clear sequence as they are
// shown, and saves the one asked for.
class ShotSeam : public VirtualSeam {
public:
    ShotSeam(const StageLoop& stage, std::string path, bool report, int fightFrame, long stageFrame)
        : stage(stage), path(std::move(path)), report(report), fightFrame(fightFrame), stageFrame(stageFrame) {}

    void flip(SDL_Surface* screen) override {
        if (saved) return;
        const int result = stage.getResult();
        if (gameOverShot && result == GameOver) {
            // Once its music has started and a few pictures of its loop have shown.
            if (++gameOverFrames == 30) {
                save(screen);
                push(SDLK_RETURN);
            }
        } else if (result == GameOver) {
            // The game-over screen waits for Return.
            push(SDLK_RETURN);
        } else if (stageFrame > 0) {
            if (stage.getFrame() == stageFrame) {
                save(screen);
                push(SDLK_ESCAPE);
            }
        } else if (report) {
            if (result == Cleared && ++clearFrames == reportFrame) save(screen);
        } else {
            const Enemy* boss = stage.getSlots().empty() ? nullptr : stage.getSlots().back().get();
            if (boss && boss->isEngaged() && ++fightFrames == fightFrame) {
                save(screen);
                push(SDLK_ESCAPE);  // nothing more to see: leave the stage
            }
        }
    }

    bool saved = false;
    bool gameOverShot = false;

private:
    void save(SDL_Surface* screen) {
        saved = SDL_SaveBMP(screen, path.c_str()) == 0;
        if (!saved) std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), SDL_GetError());
    }

    const StageLoop& stage;
    std::string path;
    bool report;
    int fightFrame;
    long stageFrame;
    int fightFrames = 0;
    int clearFrames = 0;
    int gameOverFrames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int number = argc > 1 ? std::atoi(argv[1]) : 0;
    const bool boss = (argc == 5 || argc == 6) && std::strcmp(argv[3], "boss") == 0 && std::atoi(argv[4]) > 0;
    // A boss fight may be flown firing one weapon throughout, to show its shots.
    const SDLKey weaponKeys[3] = {SDLK_g, SDLK_f, SDLK_d};
    const int weapon = boss && argc == 6 && argv[5][0] >= 'A' && argv[5][0] <= 'C' ? argv[5][0] - 'A' : -1;
    const bool report = argc == 4 && std::strcmp(argv[3], "report") == 0;
    const long stageFrame = argc == 5 && std::strcmp(argv[3], "frame") == 0 ? std::atol(argv[4]) : 0;
    const long flownFrames = argc == 5 && std::strcmp(argv[3], "gameover") == 0 ? std::atol(argv[4]) : 0;
    if (number < 1 || number > 9 || (!boss && !report && stageFrame <= 0 && flownFrames <= 0)) {
        std::fprintf(stderr, "usage: %s STAGE(1-9) OUT.bmp boss FRAMES [A|B|C] | report | frame N | gameover N\n",
                     argv[0]);
        return 2;
    }
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    if (!screen || SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<StageLoop> stage(createStage(number, screen, 13));
    // The lives of a game started from the stage list.
    stage->setLives(24);
    ShotSeam seam(*stage, argv[2], report, boss ? std::atoi(argv[4]) : 0, stageFrame);
    seam.onDelay = [&](long) {
        autopilot(seam, *stage);
        if (weapon < 0) return;
        for (SDLKey key : weaponKeys) seam.release(key);
        seam.press(weaponKeys[weapon]);
    };
    if (flownFrames > 0) {
        // A first arcade run lost here: every score beats the empty slots.
        stage->setLives(1);
        stage->setGameOverNote({.showsScore = true, .recordsScore = true, .bestToBeat = 0});
        seam.gameOverShot = true;
        seam.onDelay = [&](long) {
            if (stage->getFrame() < flownFrames) autopilot(seam, *stage);
            else for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_g, SDLK_f, SDLK_d}) seam.release(key);
        };
    }
    stage->run();
    if (!seam.saved) {
        std::fprintf(stderr, "The autopilot %s stage %d before the picture\n",
                     stage->getResult() == GameOver ? "lost" : "left", number);
        return 1;
    }
    return 0;
}
