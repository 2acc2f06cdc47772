#pragma once
#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

// What the board lets one verification use. A run that needs more is
// rejected, however good it is.
struct VerifyCaps {
    Uint32 maxFrames = 200000;
    int cpuSeconds = 60;
    std::size_t addressSpaceBytes = std::size_t(1) << 30;
    // The game's pictures and sounds, which a re-played stage loads: the
    // verification runs in this folder (none: where the board runs).
    std::string gameData;
};

// What re-playing a run found: `ok` with what it scored, or the reason it
// cannot stand.
struct RunVerdict {
    bool ok = false;
    int score = 0;
    Uint32 frames = 0;
    int mode = 0;        // Replay::Mode
    int startStage = 1;
    int stageReached = 1;
    std::string reason;  // one line when not ok
};

// Re-plays a replay file's bytes. The board is built with one of these: the
// game's own verifier, or a stand-in that trusts nothing but test files.
RunVerdict verifyRun(const std::vector<Uint8>& replay, const VerifyCaps& caps);

using VerifyFunction = RunVerdict (*)(const std::vector<Uint8>&, const VerifyCaps&);

// Runs `verify` in a child process under the caps (CPU seconds, address
// space, no core file) and reads its verdict from a pipe, so a run that
// loops, eats memory or crashes the verifier costs one rejected run and
// never the worker.
RunVerdict verifyInChild(const std::vector<Uint8>& replay, const VerifyCaps& caps, VerifyFunction verify);
