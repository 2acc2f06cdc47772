#include <unistd.h>

#include <cstdio>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "board/RunVerifier.h"
#include "engine/Version.h"
#include "replay/Replay.h"

// Built when the board is not linked with the game's verifier. It rejects
// every run, except under NINEFOLD_BOARD_TEST_VERIFIER=1, where it decodes
// the file as the game does and then believes the verdict a test planted at
// the start of its reads: `fake-verdict ok SCORE STAGE`, `fake-verdict
// diverged FRAME WHAT`, `fake-verdict spin`, `fake-verdict sleep SECONDS SCORE STAGE`
// (slow, then ok),
// `fake-verdict crash` or `fake-verdict eat`.
RunVerdict verifyRun(const std::vector<Uint8>& bytes, const VerifyCaps& caps) {
    RunVerdict verdict;
    const char* test = std::getenv("NINEFOLD_BOARD_TEST_VERIFIER");
    if (!test || std::strcmp(test, "1") != 0) {
        verdict.reason = "this board was built without the game's verifier";
        return verdict;
    }
    Replay replay;
    std::string reason;
    if (!decodeReplay(bytes.data(), bytes.size(), gameVersion(), replay, reason)) {
        verdict.reason = reason;
        return verdict;
    }
    if (replay.frames > caps.maxFrames) {
        verdict.reason = "the run is longer than " + std::to_string(caps.maxFrames) + " frames";
        return verdict;
    }
    const std::string reads(replay.reads.begin(), replay.reads.end());
    const std::string marker = "fake-verdict ";
    if (reads.rfind(marker, 0) != 0) {
        verdict.reason = "no verdict planted in this file";
        return verdict;
    }
    const std::string planted = reads.substr(marker.size(), reads.find('\n') - marker.size());
    int score = 0, stage = 0, seconds = 0;
    unsigned frame = 0;
    char what[200] = {};
    const bool slow = std::sscanf(planted.c_str(), "sleep %d %d %d", &seconds, &score, &stage) == 3;
    if (slow) sleep(static_cast<unsigned>(seconds));
    if (slow || std::sscanf(planted.c_str(), "ok %d %d", &score, &stage) == 2) {
        verdict.ok = true;
        verdict.score = score;
        verdict.frames = replay.frames;
        verdict.mode = replay.mode;
        verdict.startStage = replay.startStage;
        verdict.stageReached = stage;
    } else if (std::sscanf(planted.c_str(), "diverged %u %199[^\n]", &frame, what) == 2) {
        verdict.reason = "diverged at frame " + std::to_string(frame) + ": " + what;
    } else if (planted == "spin") {
        std::atomic<unsigned long> spin{0};
        for (;;) spin.fetch_add(1, std::memory_order_relaxed);
    } else if (planted == "crash") {
        std::abort();
    } else if (planted == "eat") {
        for (;;) {
            char* block = new char[16 << 20];
            std::memset(block, 1, 16 << 20);
        }
    } else {
        verdict.reason = "no verdict planted in this file";
    }
    return verdict;
}
