#pragma once
#include <SDL.h>

#include <cstddef>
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

// Re-simulates one replay file's bytes headless: no window, no audio, no waits.
// Callable many times in one process; sets up and tears down what it needs.
Verdict verifyReplay(const Uint8* bytes, std::size_t size, const VerifyLimits& limits);

// The line `ninefold --verify-replay` prints for one file:
// "<path>: ok, score S, frames F" | "<path>: diverged at frame F: <what>" | "Cannot play replay <path>: <reason>"
std::string verdictLine(const std::string& path, const Verdict& verdict);
