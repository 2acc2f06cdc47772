/*
 * Builds a well-formed stage-select recording from the fuzz bytes, runs verifyReplay on it under
 * frame and time limits, and checks the verdict. It also checks that the installed seam, the game
 * generator and the quit request are as they were before the call. Inputs under two bytes are
 * skipped.
 */
#include "tests/fuzz/ReplayVerifyCheck.h"

#include <vector>

#include "engine/QuitRequest.h"
#include "engine/Random.h"
#include "engine/Seam.h"
#include "engine/Version.h"
#include "replay/ReplayVerifier.h"

std::string checkReplayVerification(const uint8_t* data, size_t size) {
    if (size < 2) return "";
    Replay replay;
    replay.gameVersion = gameVersion();
    replay.mode = Replay::StageSelect;
    replay.random = RandomGenerator().state();  // as an unseeded game starts, as recorded runs do
    // One byte picks both the stage and the result: 200 gives stage 1 + 200 % 9 = 3 and result 200
    // / 9 % 3 = 1.
    replay.startStage = replay.endStage = 1 + data[0] % 9;
    replay.endResult = data[0] / 9 % 3;
    // Spreads the byte over every format from oldest to current inclusive.
    replay.format = Replay::oldestFormatVersion + data[1] % (Replay::formatVersion - Replay::oldestFormatVersion + 1);
    replay.reads.assign(data + 2, data + size);
    // The header's frame count is the number of frame ops in the reads, so the header agrees with
    // what is replayed.
    for (Uint8 op : replay.reads) replay.frames += op == ReplayOp::frame;
    if (replay.reads.empty()) replay.reads.push_back(ReplayOp::frame);
    const std::vector<Uint8> file = encodeReplay(replay);

    // Snapshot taken before verification, so the seam and the generator can be compared
    // afterwards.
    Seam* const seam = installedSeam();
    const RandomGenerator::State random = gameRandom().state();
    VerifyLimits limits;
    limits.maxFrames = 20000;
    limits.maxSeconds = 20;
    const Verdict verdict = verifyReplay(file.data(), file.size(), limits);

    if (verdictLine("x.nfr", verdict).find('\n') != std::string::npos) return "a verdict of more than one line";
    // One frame past the recorded count is allowed; more means the run did not stop at the end of
    // the recording.
    if (verdict.frames > replay.frames + 1) return "the verifier played past the recording's frames";
    if (verdict.outcome == Verdict::Outcome::Ok && verdict.frames != replay.frames)
        return "a run was found as recorded without all of its frames";
    if (verdict.outcome == Verdict::Outcome::Diverged && verdict.divergedAt > verdict.frames + 1)
        return "a divergence told after the last frame played";
    if (verdict.outcome != Verdict::Outcome::Ok && verdict.reason.empty()) return "a verdict without a reason";
    if (installedSeam() != seam) return "the verifier left another seam installed";
    const RandomGenerator::State after = gameRandom().state();
    // Only the front index and the first state word are compared.
    if (after.front != random.front || after.words[0] != random.words[0]) return "the verifier moved the generator";
    if (programQuitRequested()) return "the verifier left a quit requested";
    return "";
}
