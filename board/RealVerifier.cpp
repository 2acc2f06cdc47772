/*
 * Runs the replay verifier with the board's frame and CPU caps as its limits and maps its verdict
 * onto the board's RunVerdict.
 */
#include "board/RunVerifier.h"
#include "replay/ReplayVerifier.h"

// The game's own verifier behind the board's verdict; built when
// NINEFOLD_BOARD_REAL_VERIFIER is on.
RunVerdict verifyRun(const std::vector<Uint8>& bytes, const VerifyCaps& caps) {
    VerifyLimits limits;
    limits.maxFrames = caps.maxFrames;
    limits.maxSeconds = caps.cpuSeconds;
    const Verdict found = verifyReplay(bytes.data(), bytes.size(), limits);
    RunVerdict verdict;
    // Only an Ok outcome sets ok and the run's figures. The other outcomes fill only reason, and
    // Diverged also names the frame where playback went its own way.
    switch (found.outcome) {
    case Verdict::Outcome::Ok:
        verdict.ok = true;
        verdict.score = found.score;
        verdict.frames = found.frames;
        verdict.mode = found.mode;
        verdict.startStage = found.startStage;
        verdict.stageReached = found.stageReached;
        break;
    case Verdict::Outcome::Diverged:
        verdict.reason = "diverged at frame " + std::to_string(found.divergedAt) + ": " + found.reason;
        break;
    case Verdict::Outcome::Unplayable:
        verdict.reason = found.reason;
        break;
    }
    return verdict;
}
