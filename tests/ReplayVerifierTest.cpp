// The headless verifier: a recorded stage 1 run re-simulated as it stands and
// after each kind of edit a hostile or damaged file may carry, and the line
// `ninefold --verify-replay` prints for each verdict.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/QuitRequest.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Version.h"
#include "engine/VirtualSeam.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayVerifier.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

// Where in the reads each frame ends: the index of its frame byte.
std::vector<std::size_t> frameEnds(const Replay& replay) {
    // Walks the reads op by op and steps over each op's operands: a tickStep's bytes up to the
    // first one without the high bit, two after newKeys, one after event and four after
    // checkpoint; ops with no operands need no step.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < replay.reads.size(); ++at) {
        const Uint8 op = replay.reads[at];
        if (op == ReplayOp::tickStep) {
            // The loop stops on the tickStep's last byte; the for loop's increment then moves past
            // it.
            while (replay.reads[++at] & 0x80) {
            }
        } else if (op == ReplayOp::newKeys) {
            at += 2;
        } else if (op == ReplayOp::event) {
            at += 1;
        } else if (op == ReplayOp::checkpoint) {
            at += 4;
        } else if (op == ReplayOp::frame) {
            // ends[k] is the frame op that closes frame k + 1.
            ends.push_back(at);
        }
    }
    return ends;
}

// The frame whose reads hold index `at`, counted from 1 as the player does.
Uint32 frameHolding(const Replay& replay, std::size_t at) {
    // Counts the frames that closed before at; e.g. with ends {4, 9}, index 6 gives frame 2, and
    // an index past the last end gives ends.size() + 1.
    const std::vector<std::size_t> ends = frameEnds(replay);
    Uint32 frame = 1;
    while (frame <= ends.size() && ends[frame - 1] < at) ++frame;
    return frame;
}

// Key-byte masks for the two sideways actions, used to find a move and flip it.
const int leftBit = 1 << static_cast<int>(Action::Left), rightBit = 1 << static_cast<int>(Action::Right);

// What one case expects; a divergence has to fall within divergedFrom to divergedTo.
struct Expected {
    Verdict::Outcome outcome;
    std::string reason;      // the verdict's reason holds this
    Uint32 divergedFrom = 0;  // a divergence is told in these frames
    Uint32 divergedTo = 0;
};

struct VerifierCase {
    const char* name;
    // Edits the recording (then written with a fresh checksum, as an editor
    // would) or the limits, and says what the verdict must be.
    std::function<Expected(Replay&, VerifyLimits&)> edit;
    // Then damages the written file's bytes, if set.
    std::function<void(std::vector<Uint8>&)> damage = nullptr;
};

const VerifierCase verifierCases[] = {
    {"as_recorded", [](Replay&, VerifyLimits&) { return Expected{Verdict::Outcome::Ok, ""}; }},
    {"cut_short",
     [](Replay&, VerifyLimits&) { return Expected{Verdict::Outcome::Unplayable, "the file is cut short"}; },
     [](std::vector<Uint8>& file) { file.resize(file.size() - 10); }},
    {"one_input_byte_changed",
     [](Replay& replay, VerifyLimits&) {
         // A move to one side made a move to the other, a quarter of the way in,
         // while the hero flies among the stage's enemies.
         std::size_t at = frameEnds(replay)[replay.frames / 4];
         while (!(replay.reads[at] == ReplayOp::newKeys && (replay.reads[at + 1] & (leftBit | rightBit)))) ++at;
         // Flipping both bits turns a left into a right or the reverse; the search starts at the
         // end of frame frames/4 and takes the first newKeys that holds either.
         replay.reads[at + 1] ^= leftBit | rightBit;
         const Uint32 frame = frameHolding(replay, at);
         // A changed input may show only at the next checkpoint, so the range runs to the end of
         // its block: the frame rounded up to a multiple of checkpointFrames, e.g. with blocks of
         // 100 frames, frame 250 gives (250 + 99) / 100 × 100 = 300.
         const Uint32 blockEnd = (frame + checkpointFrames - 1) / checkpointFrames * checkpointFrames;
         return Expected{Verdict::Outcome::Diverged, "", frame, blockEnd};
     }},
    {"a_checkpoint_changed",
     [](Replay& replay, VerifyLimits&) {
         // This is the op right after the frame op that closes frame 3 × checkpointFrames;
         // flipping a bit of its operands has to be caught on that very frame.
         const std::size_t third = frameEnds(replay)[3 * checkpointFrames - 1] + 1;
         EXPECT_EQ(replay.reads[third], ReplayOp::checkpoint);
         replay.reads[third + 2] ^= 0x04;
         return Expected{Verdict::Outcome::Diverged, "the game's state differs from the checkpoint's",
                         3 * checkpointFrames, 3 * checkpointFrames};
     }},
    {"the_final_score_changed",
     [](Replay& replay, VerifyLimits&) {
         // A changed score alone is caught only when the run ends, on its last frame.
         replay.endScore += 10;
         return Expected{Verdict::Outcome::Diverged,
                         "the score is " + std::to_string(replay.endScore - 10) + " where the recording has " +
                             std::to_string(replay.endScore),
                         replay.frames, replay.frames};
     }},
    {"fewer_frames_than_played",
     [](Replay& replay, VerifyLimits&) {
         // Capping the recorded frames at 1000 makes frame 1001 the first one past the cap.
         replay.frames = 1000;
         return Expected{Verdict::Outcome::Diverged, "the run went on past the recording's 1000 frames", 1001, 1001};
     }},
    {"another_format",
     [](Replay&, VerifyLimits&) {
         // Byte 8 of the encoded file holds the format.
         return Expected{Verdict::Outcome::Unplayable, "replay format 5 is not one this game reads"};
     },
     [](std::vector<Uint8>& file) { file[8] = 5; }},
    {"format_2_without_a_practice_start_plays_on",
     [](Replay& replay, VerifyLimits&) {
         replay.format = 2;
         return Expected{Verdict::Outcome::Ok, ""};
     }},
    {"another_game_version",
     [](Replay& replay, VerifyLimits&) {
         replay.gameVersion = "0.0.1";
         // Only the start of the reason is fixed; the running game's version follows it.
         return Expected{Verdict::Outcome::Unplayable, "it was recorded by ninefold 0.0.1, this is "};
     }},
    {"format_1_without_checkpoints_plays_on",
     [](Replay& replay, VerifyLimits&) {
         std::vector<Uint8> reads;
         for (std::size_t at = 0; at < replay.reads.size(); ++at) {
             // Drops every checkpoint op that directly follows a frame op, along with its four
             // operand bytes, leaving a recording without checkpoints as format 1 is read.
             if (replay.reads[at] == ReplayOp::checkpoint && at > 0 && replay.reads[at - 1] == ReplayOp::frame) {
                 at += 4;
                 continue;
             }
             reads.push_back(replay.reads[at]);
         }
         replay.reads = reads;
         replay.format = 1;
         return Expected{Verdict::Outcome::Ok, ""};
     }},
    {"longer_than_the_cap",
     [](Replay& replay, VerifyLimits& limits) {
         // One frame fewer than the run makes the run too long to verify.
         limits.maxFrames = replay.frames - 1;
         return Expected{Verdict::Outcome::Unplayable, "more than the " + std::to_string(replay.frames - 1)};
     }},
    {"out_of_time",
     [](Replay&, VerifyLimits& limits) {
         // No re-simulation can meet this budget; the reason prints it as 1e-06.
         limits.maxSeconds = 1e-6;
         return Expected{Verdict::Outcome::Unplayable, "it took longer than 1e-06 seconds to verify"};
     }},
};

TEST(ReplayVerifier, TellsARunAsRecordedFromEveryEditAndDamage) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    clearProgramQuit();
    const Replay recorded = recordStageOneByAutopilot(screen);
    EXPECT_EQ(recorded.endResult, Cleared);
    // More than four checkpoint blocks keep the edits at frames/4 and at checkpoint 3 inside the
    // run.
    ASSERT_GT(recorded.frames, 4 * checkpointFrames);
    ASSERT_GT(recorded.endScore, 0);

    // This seam is installed around the whole loop, and the verifier has to leave it installed
    // after each case.
    VirtualSeam outerSeam;
    for (const VerifierCase& test : verifierCases) {
        SCOPED_TRACE(test.name);
        Replay replay = recorded;
        VerifyLimits limits;
        const Expected expected = test.edit(replay, limits);
        std::vector<Uint8> encoded = encodeReplay(replay);
        if (test.damage) test.damage(encoded);
        seedRandom(77);  // the verifier takes the generator from the file, and puts this one back
        const RandomGenerator::State before = gameRandom().state();
        const Verdict verdict = verifyReplay(encoded.data(), encoded.size(), limits);

        EXPECT_EQ(static_cast<int>(verdict.outcome), static_cast<int>(expected.outcome)) << verdict.reason;
        // An empty expected reason is found at position 0 of any reason, so for those cases this
        // check passes whatever the reason is.
        EXPECT_NE(verdict.reason.find(expected.reason), std::string::npos) << verdict.reason;
        if (expected.outcome == Verdict::Outcome::Ok) {
            EXPECT_EQ(verdict.score, recorded.endScore);
            EXPECT_EQ(verdict.frames, recorded.frames);
            EXPECT_EQ(verdict.stageReached, 1);
            EXPECT_EQ(verdict.mode, Replay::StageSelect);
        }
        if (expected.outcome == Verdict::Outcome::Diverged) {
            EXPECT_GE(verdict.divergedAt, expected.divergedFrom) << verdict.reason;
            EXPECT_LE(verdict.divergedAt, expected.divergedTo) << verdict.reason;
        }
        EXPECT_EQ(installedSeam(), &outerSeam) << "the verifier puts back the seam it found";
        EXPECT_EQ(gameRandom().state().front, before.front);
        EXPECT_EQ(gameRandom().state().words[5], before.words[5]);
        EXPECT_FALSE(programQuitRequested());
    }
}

TEST(ReplayVerifier, SaysOneLinePerVerdict) {
    // ok carries no reason; its line gives only the score and the frames.
    Verdict ok;
    ok.outcome = Verdict::Outcome::Ok;
    ok.score = 41250;
    ok.frames = 146206;
    Verdict diverged;
    diverged.outcome = Verdict::Outcome::Diverged;
    diverged.divergedAt = 9300;
    diverged.reason = "the game's state differs from the checkpoint's";
    Verdict unplayable;
    // unplayable sets only its reason; the test expects its default outcome to print as a refusal
    // to play.
    unplayable.reason = "the file is cut short";
    EXPECT_EQ(verdictLine("a.nfr", ok), "a.nfr: ok, score 41250, frames 146206");
    EXPECT_EQ(verdictLine("b.nfr", diverged), "b.nfr: diverged at frame 9300: the game's state differs from the checkpoint's");
    EXPECT_EQ(verdictLine("c.nfr", unplayable), "Cannot play replay c.nfr: the file is cut short");
}

}  // namespace
