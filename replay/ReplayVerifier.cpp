#include "replay/ReplayVerifier.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Graphics.h"
#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/Version.h"
#include "engine/platform/Platform.h"
#include "replay/ReplayPlayer.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"

namespace {

const int framePeriodMs = 13;

// Stands in for the machine while a run is re-simulated: a clock that moves
// only when the game waits, no keys and no events, nothing shown. The
// playback answers every read the game makes from the recording anyway;
// this keeps the rest (the viewer's keys, pacing) off the real machine.
class HeadlessSeam : public Seam {
public:
    HeadlessSeam() : outer(installedSeam()) { installSeam(this); }
    ~HeadlessSeam() override { installSeam(outer); }
    HeadlessSeam(const HeadlessSeam&) = delete;
    HeadlessSeam& operator=(const HeadlessSeam&) = delete;

    Uint32 ticks() override { return now; }
    void delay(Uint32 ms) override {
        now += ms;
        platform::keepPageAlive();
    }
    Uint8* keyState() override { return keys; }
    void flip(SDL_Surface* screen) override {
        if (onFlip) onFlip(screen);
    }
    bool poll(SDL_Event*) override { return false; }

    std::function<void(SDL_Surface*)> onFlip;

private:
    Seam* outer;
    Uint32 now = 1000;
    Uint8 keys[SDLK_LAST] = {};
};

// A surface for the stages to load their pictures for and draw on. A
// program that shows nothing yet gets SDL's dummy video driver, which opens
// no window, and gives it back afterwards.
class HeadlessScreen {
public:
    HeadlessScreen() {
        surface = SDL_GetVideoSurface();
        if (surface) return;
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const std::string before = asked ? asked : "";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!SDL_WasInit(SDL_INIT_VIDEO)) ownsVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        surface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
        if (asked) setenv("SDL_VIDEODRIVER", before.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }
    ~HeadlessScreen() {
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    SDL_Surface* surface = nullptr;

private:
    bool ownsVideo = false;
};

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

Verdict verifyReplay(const Uint8* bytes, std::size_t size, const VerifyLimits& limits, const FrameShots& shots) {
    Verdict verdict;
    Replay replay;
    if (!decodeReplay(bytes, size, gameVersion(), replay, verdict.reason)) return verdict;
    verdict.mode = replay.mode;
    verdict.startStage = replay.startStage;
    verdict.stageReached = replay.startStage;
    if (replay.frames > limits.maxFrames) {
        verdict.reason = "it is " + std::to_string(replay.frames) + " frames long, more than the " +
                         std::to_string(limits.maxFrames) + " a verification plays";
        return verdict;
    }

    HeadlessScreen screen;
    if (!screen.surface) {
        verdict.reason = std::string("no surface to play it on: ") + SDL_GetError();
        return verdict;
    }
    HeadlessSeam seam;
    // A quit asked of the program before, not by the recording, is no part of the run.
    const bool quitAsked = programQuitRequested();
    clearProgramQuit();

    StagesOnDemand stages(screen.surface, framePeriodMs);
    int stageNow = replay.startStage;
    ReplayPlayer player(replay, screen.surface, [&](int number) {
        stageNow = number;
        return stages(number);
    });
    player.unpaced = true;
    player.showMark = false;
    // Unless frames are asked for, every stage unseen: nothing drawn, nothing heard.
    player.showFromStage = shots.every > 0 ? 0 : 10;
    Uint32 lastShot = 0;
    // Whether frame `frame` is drawn: every blit of one that is not is clipped away.
    auto drawFrame = [&](Uint32 frame) {
        const bool drawn = shots.drawnEach == 0 || (shots.every - frame % shots.every) % shots.every < shots.drawnEach;
        SDL_Rect nowhere = makeRect(0, 0, 0, 0);
        SDL_SetClipRect(screen.surface, drawn ? nullptr : &nowhere);
    };
    if (shots.every > 0) {
        drawFrame(1);
        seam.onFlip = [&](SDL_Surface* drawn) {
            // A pause panel flips without a new frame of play.
            const Uint32 frame = player.framesShown();
            if (frame != lastShot && frame % shots.every == 0) {
                lastShot = frame;
                shots.shot(stageNow, frame, drawn);
            }
            drawFrame(frame + 1);
        };
    }
    const auto started = std::chrono::steady_clock::now();
    bool outOfTime = false;
    if (limits.maxSeconds > 0) {
        player.giveUp = [&] {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
            outOfTime = spent.count() > limits.maxSeconds;
            return outOfTime;
        };
    }
    const ReplayPlayer::Outcome outcome = player.play();
    SDL_SetClipRect(screen.surface, nullptr);
    stages.clear();
    if (quitAsked) requestProgramQuit();

    verdict.frames = player.framesShown();
    verdict.stageReached = player.lastStage();
    if (outOfTime) {
        verdict.reason = "it took longer than " + seconds(limits.maxSeconds) + " seconds to verify";
        return verdict;
    }
    switch (outcome) {
    case ReplayPlayer::AsRecorded:
    case ReplayPlayer::Stopped:  // a run cut short, played to its last frame: left, it scores nothing
        verdict.outcome = Verdict::Outcome::Ok;
        verdict.score = player.finalScore();
        break;
    case ReplayPlayer::Diverged:
        verdict.outcome = Verdict::Outcome::Diverged;
        verdict.divergedAt = player.divergedAt();
        verdict.reason = player.whatDiverged();
        break;
    case ReplayPlayer::WindowClosed:
    case ReplayPlayer::TakenOver:  // neither without a viewer
        verdict.reason = "the playback was closed";
        break;
    }
    return verdict;
}

std::string verdictLine(const std::string& path, const Verdict& verdict) {
    switch (verdict.outcome) {
    case Verdict::Outcome::Ok:
        return path + ": ok, score " + std::to_string(verdict.score) + ", frames " + std::to_string(verdict.frames);
    case Verdict::Outcome::Diverged:
        return path + ": diverged at frame " + std::to_string(verdict.divergedAt) + ": " + verdict.reason;
    case Verdict::Outcome::Unplayable:
        break;
    }
    return "Cannot play replay " + path + ": " + verdict.reason;
}
