#pragma once
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <string>

#include "replay/Replay.h"

struct VerifyLimits {
    Uint32 maxFrames = 200000;  // overall cap, besides the header's own frame count
    double maxSeconds = 0;      // wall-clock limit of one verification; 0 = none
};

struct Verdict {
    enum class Outcome { Ok, Diverged, Unplayable };
    Outcome outcome = Outcome::Unplayable;
    int score = 0;          // final score re-simulated (Ok)
    Uint32 frames = 0;      // frames re-simulated
    Replay::Mode mode = Replay::Arcade;
    int startStage = 1;
    int stageReached = 1;   // last stage played
    Uint32 divergedAt = 0;  // frame of the first disagreement (Diverged)
    std::string reason;     // what diverged, or why it cannot be played
};

// What a re-simulation draws: with `every` 0 nothing at all; otherwise every
// `every`th frame shown is handed to `shot` once drawn, with the stage it
// belongs to and its number in the run. Drawn are the `drawnEach` frames up
// to each of those, its own included (0: every frame); the rest are played
// without drawing, as a verification plays them.
struct FrameShots {
    Uint32 every = 0;
    Uint32 drawnEach = 0;
    std::function<void(int stage, Uint32 frame, SDL_Surface* screen)> shot;
};

// Re-simulates one replay file's bytes headless: no window, no waits, and no
// audio unless the program opened it. Callable many times in one process;
// sets up and tears down what it needs.
Verdict verifyReplay(const Uint8* bytes, std::size_t size, const VerifyLimits& limits, const FrameShots& shots = {});

// The line `ninefold --verify-replay` prints for one file:
// "<path>: ok, score S, frames F" | "<path>: diverged at frame F: <what>" | "Cannot play replay <path>: <reason>"
std::string verdictLine(const std::string& path, const Verdict& verdict);
