#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "board/RunVerifier.h"
#include "board/Submission.h"
#include "engine/SettingsFile.h"
#include "replay/Replay.h"

namespace {

TEST(BoardNames, OnlyShortPrintableNamesWithoutOuterSpaces) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"", false},
        {"A", true},
        {"sixteen chars ok", true},
        {"seventeen chars!!", false},
        {" Ada", false},
        {"Ada ", false},
        {"A da", true},
        {"tab\there", false},
        {"new\nline", false},
        {"caf\xc3\xa9", false},
        {"<script>alert(1)", true},
        {"'; DROP TABLE r;", true},
    };
    for (const auto& c : cases) EXPECT_EQ(validBoardName(c.name), c.valid) << c.name;
}

TEST(BoardNames, TokensAreWhatTheGameMakes) {
    EXPECT_TRUE(validBoardToken(std::string(32, 'a')));
    EXPECT_TRUE(validBoardToken(std::string(64, 'Z')));
    EXPECT_FALSE(validBoardToken(std::string(31, 'a')));
    EXPECT_FALSE(validBoardToken(std::string(65, 'a')));
    EXPECT_FALSE(validBoardToken(std::string(31, 'a') + "'"));
    EXPECT_NE(tokenHash(std::string(32, 'a')), tokenHash(std::string(32, 'b')));
    EXPECT_EQ(tokenHash(std::string(32, 'a')).size(), 64u);
}

TEST(BoardNames, ShownAsTextInPagesAndJson) {
    EXPECT_EQ(htmlEscaped("<script>\"&'"), "&lt;script&gt;&quot;&amp;&#39;");
    EXPECT_EQ(jsonString("a\"b\\"), "\"a\\\"b\\\\\"");
    EXPECT_EQ(jsonString("<b>&\n"), "\"\\u003cb\\u003e\\u0026\\u000a\"");
}

TEST(BoardClaim, ReadFromTheHeaderOfEveryFormatTheGameWrites) {
    for (int format = Replay::oldestFormatVersion; format <= Replay::formatVersion; ++format) {
        Replay replay;
        replay.format = format;
        replay.gameVersion = "1.0.0";
        replay.mode = Replay::StageSelect;
        replay.startStage = 4;
        replay.endStage = 5;
        replay.endScore = 123456;
        replay.frames = 9876;
        replay.reads = {ReplayOp::frame};
        RunClaim claim;
        std::string reason;
        ASSERT_TRUE(readClaim(encodeReplay(replay), claim, reason)) << "format " << format << ": " << reason;
        EXPECT_EQ(claim.gameVersion, "1.0.0") << "format " << format;
        EXPECT_EQ(claim.mode, Replay::StageSelect) << "format " << format;
        EXPECT_EQ(claim.startStage, 4) << "format " << format;
        EXPECT_EQ(claim.endScore, 123456) << "format " << format;
        EXPECT_EQ(claim.frames, 9876u) << "format " << format;
    }
}

TEST(BoardJudge, VerifiesOnlyWhatReplaysToTheClaim) {
    Job job;
    job.mode = 1;
    job.startStage = 2;
    job.claimedScore = 5000;
    RunVerdict replayed;
    replayed.ok = true;
    replayed.mode = 1;
    replayed.startStage = 2;
    replayed.score = 5000;
    RunVerdict lowerScore = replayed;
    lowerScore.score = 4990;
    RunVerdict otherStage = replayed;
    otherStage.startStage = 3;
    RunVerdict diverged;
    diverged.reason = "diverged at frame 12: hero position";
    const struct {
        RunVerdict verdict;
        bool verified;
        const char* reason;
    } cases[] = {
        {replayed, true, ""},
        {lowerScore, false, "re-played, the run scores 4990, not the 5000 it claims"},
        {otherStage, false, "the run is not the game it claims to be"},
        {diverged, false, "diverged at frame 12: hero position"},
    };
    for (const auto& c : cases) {
        const Finding finding = judge(job, c.verdict);
        EXPECT_EQ(finding.verified, c.verified) << c.reason;
        EXPECT_EQ(finding.reason, c.reason);
    }
}

// Verifiers that misbehave in the ways a hostile run could make them.
RunVerdict scoresTwelve(const std::vector<Uint8>& bytes, const VerifyCaps&) {
    RunVerdict verdict;
    verdict.ok = true;
    verdict.score = 12;
    verdict.frames = static_cast<Uint32>(bytes.size());
    verdict.mode = 1;
    verdict.startStage = 3;
    verdict.stageReached = 4;
    return verdict;
}
RunVerdict spins(const std::vector<Uint8>&, const VerifyCaps&) {
    std::atomic<unsigned long> spin{0};
    for (;;) spin.fetch_add(1, std::memory_order_relaxed);
}
RunVerdict crashes(const std::vector<Uint8>&, const VerifyCaps&) { std::abort(); }
RunVerdict eatsMemory(const std::vector<Uint8>&, const VerifyCaps&) {
    for (;;) std::memset(new char[8 << 20], 1, 8 << 20);
}
RunVerdict saysTwoLines(const std::vector<Uint8>&, const VerifyCaps&) {
    RunVerdict verdict;
    verdict.reason = "first\nsecond";
    return verdict;
}
RunVerdict exitsSilently(const std::vector<Uint8>&, const VerifyCaps&) { _exit(0); }

TEST(BoardVerifyInChild, TheWorkerOutlivesEveryVerifier) {
    VerifyCaps caps;
    caps.cpuSeconds = 1;
    caps.addressSpaceBytes = std::size_t(256) << 20;
    const std::vector<Uint8> bytes(7, 0);

    const RunVerdict ok = verifyInChild(bytes, caps, scoresTwelve);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.score, 12);
    EXPECT_EQ(ok.frames, 7u);
    EXPECT_EQ(ok.startStage, 3);
    EXPECT_EQ(ok.stageReached, 4);

    const struct {
        VerifyFunction verify;
        const char* reason;
    } cases[] = {
        {spins, "verification ran out of its 1 s of CPU time"},
        {crashes, "verification stopped: Aborted"},
        {eatsMemory, "verification ran out of memory"},
        {saysTwoLines, "first second"},
        {exitsSilently, "verification failed without a verdict"},
    };
    for (const auto& c : cases) {
        const RunVerdict verdict = verifyInChild(bytes, caps, c.verify);
        EXPECT_FALSE(verdict.ok) << c.reason;
        EXPECT_EQ(verdict.reason, c.reason);
    }
}

}  // namespace
