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
    // A verification still running after this long on the wall clock is
    // stopped, and tried again later when it had CPU time to spare (0: three
    // times its CPU seconds and 10 s more).
    int wallSeconds = 0;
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
    // Stopped by the wall clock alone, with CPU time to spare: the machine
    // was busy, and the run is to be verified again later.
    bool retry = false;
};

// Re-plays a replay file's bytes. The board is built with one of these: the
// game's own verifier, or a stand-in that trusts nothing but test files.
RunVerdict verifyRun(const std::vector<Uint8>& replay, const VerifyCaps& caps);

using VerifyFunction = RunVerdict (*)(const std::vector<Uint8>&, const VerifyCaps&);

// Runs the verifier program `command` (its arguments after the program's
// path) as a fresh process under the caps (CPU seconds, address space, no
// core file, no file written), hands it the replay on its standard input
// and reads the verdict from its standard output, so a run that loops, eats
// memory or crashes the verifier costs one rejected run and never the
// worker. A fresh program, not a copy of the worker, so the address-space
// cap bounds the verification's own memory.
RunVerdict verifyInChild(const std::vector<Uint8>& replay, const VerifyCaps& caps,
                         const std::vector<std::string>& command);

// The verifier program's side: reads the replay from standard input, runs
// `verify` and writes the verdict to standard output; its exit status.
int answerVerification(VerifyFunction verify, const VerifyCaps& caps);
