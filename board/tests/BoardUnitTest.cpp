/*
 * Unit tests for the board: name and token checks with their escaping, the claim read from replay
 * headers, judging a verdict against a job, verification in a capped child process, ticket timing
 * and checks, ticket text parsing, and run digests. For the child tests the program is its own
 * verifier: a static initializer reads BOARD_TEST_VERIFIER before any test runs and, if it is set,
 * answers one verification with the named function and exits. verifyAs sets that variable, runs
 * /proc/self/exe through verifyInChild, then clears it. tickedRun builds the replays that the
 * ticket and digest tests share.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/RunVerifier.h"
#include "board/Ticket.h"
#include "board/Submission.h"
#include "engine/SettingsFile.h"
#include "replay/Replay.h"
#include "replay/RunDigest.h"

namespace {

// Names are 1 to 16 characters: sixteen pass and seventeen fail. Inner spaces pass, but outer
// spaces, tabs, newlines and the two-byte é do not. Markup and SQL text pass, since this check is
// about characters only and escaping happens on output.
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

// Tokens are 32 to 64 characters long, and a quote anywhere fails. tokenHash gives 64 characters
// that differ between different tokens.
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
    // Each format from the oldest to the current must give back the same claim fields. A single
    // frame op is enough reads, since the claim comes from the header.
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

// A verdict verifies only if it replays to the job's mode, start stage and exact score. A score 10
// lower names both numbers, another start stage gets a fixed reason, and a verdict that is not ok
// keeps its own reason.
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
    // frames echoes the input's byte count, so the test's 7 shows the bytes reached the child.
    verdict.frames = static_cast<Uint32>(bytes.size());
    verdict.mode = 1;
    verdict.startStage = 3;
    verdict.stageReached = 4;
    return verdict;
}
RunVerdict spins(const std::vector<Uint8>&, const VerifyCaps&) {
    // An atomic add is observable work, so the loop cannot be dropped as one without side effects.
    // Only the CPU cap ends it.
    std::atomic<unsigned long> spin{0};
    for (;;) spin.fetch_add(1, std::memory_order_relaxed);
}
RunVerdict crashes(const std::vector<Uint8>&, const VerifyCaps&) { std::abort(); }
RunVerdict eatsMemory(const std::vector<Uint8>&, const VerifyCaps&) {
    // Each 8 MB block is written and never freed, so use grows until the memory cap stops it.
    for (;;) std::memset(new char[8 << 20], 1, 8 << 20);
}
// As the game does when a picture cannot be made: says why and exits.
RunVerdict cannotMakeAPicture(const std::vector<Uint8>&, const VerifyCaps&) {
    std::fprintf(stderr, "Cannot load ./Images/Fond/Fond1.png: Out of memory\n");
    std::exit(1);
}
RunVerdict cannotFindAPicture(const std::vector<Uint8>&, const VerifyCaps&) {
    // Unlike the message above, this one is not about memory, so the test expects it passed
    // through as the failure reason.
    std::fprintf(stderr, "Cannot load ./Images/Fond/Fond1.png: No such file\n");
    std::exit(1);
}
// 160 MB of its own: within a 256 MB cap, whatever its parent holds.
RunVerdict uses160Megabytes(const std::vector<Uint8>& bytes, const VerifyCaps& caps) {
    // The whole block is written, and one of its bytes, 1, becomes the score. The test's score of
    // 1 therefore shows the block was really held.
    std::vector<char> block(160u << 20, 1);
    RunVerdict verdict = scoresTwelve(bytes, caps);
    verdict.score = block[12345];
    return verdict;
}
RunVerdict sleeps(const std::vector<Uint8>&, const VerifyCaps&) {
    // Sleeping uses no CPU, so only the wall clock can stop it. With the test's two-second clock,
    // that gives a retry.
    sleep(30);
    return RunVerdict{};
}
RunVerdict saysTwoLines(const std::vector<Uint8>&, const VerifyCaps&) {
    RunVerdict verdict;
    // The test expects the newline to come back as a space, keeping the reason on one line.
    verdict.reason = "first\nsecond";
    return verdict;
}
// _exit(0) ends the child with success but without a verdict, skipping exit handlers.
RunVerdict exitsSilently(const std::vector<Uint8>&, const VerifyCaps&) { _exit(0); }

// The names are the values BOARD_TEST_VERIFIER may hold; the child uses the first exact match.
const struct {
    const char* name;
    VerifyFunction verify;
} childVerifiers[] = {
    {"scoresTwelve", scoresTwelve}, {"spins", spins}, {"crashes", crashes},
    {"eatsMemory", eatsMemory}, {"cannotMakeAPicture", cannotMakeAPicture},
    {"cannotFindAPicture", cannotFindAPicture}, {"uses160Megabytes", uses160Megabytes},
    {"sleeps", sleeps}, {"saysTwoLines", saysTwoLines}, {"exitsSilently", exitsSilently},
};

// One second of CPU and 256 MB of address space are the limits the expected reasons quote.
VerifyCaps testCaps() {
    VerifyCaps caps;
    caps.cpuSeconds = 1;
    // Room for a loaded machine to give a spinning child its second of CPU.
    caps.wallSeconds = 30;
    caps.addressSpaceBytes = std::size_t(256) << 20;
    return caps;
}

// The verifier program of these tests is this test program again, told by
// its environment which verifier to be; it answers before the tests start.
const bool actingAsVerifier = [] {
    // Runs during static initialization, before any test. An unset variable means the normal test
    // program. A known name exits with answerVerification's result and an unknown one with 2, so a
    // child never runs the tests.
    const char* which = std::getenv("BOARD_TEST_VERIFIER");
    if (!which) return false;
    for (const auto& child : childVerifiers)
        if (std::strcmp(child.name, which) == 0) std::exit(answerVerification(child.verify, testCaps()));
    std::exit(2);
}();

RunVerdict verifyAs(const char* name, const VerifyCaps& caps = testCaps()) {
    // The child inherits the environment, so the variable is set before verifyInChild and cleared
    // after it, keeping it away from later tests. The verifier reads seven zero bytes.
    setenv("BOARD_TEST_VERIFIER", name, 1);
    const RunVerdict verdict = verifyInChild(std::vector<Uint8>(7, 0), caps, {"/proc/self/exe"});
    unsetenv("BOARD_TEST_VERIFIER");
    return verdict;
}

TEST(BoardVerifyInChild, TheWorkerOutlivesEveryVerifier) {
    // Every field scoresTwelve sets must survive the trip back from the child.
    const RunVerdict ok = verifyAs("scoresTwelve");
    EXPECT_TRUE(ok.ok) << ok.reason;
    EXPECT_EQ(ok.score, 12);
    EXPECT_EQ(ok.frames, 7u);
    EXPECT_EQ(ok.startStage, 3);
    EXPECT_EQ(ok.stageReached, 4);

    // Only the sleeper is stopped by the clock: on a short one here.
    VerifyCaps shortClock = testCaps();
    shortClock.wallSeconds = 2;
    const struct {
        const char* verifier;
        const char* reason;
        bool retry;
    } cases[] = {
        {"spins", "verification ran out of its 1 s of CPU time", false},
        {"crashes", "verification stopped: Aborted", false},
        {"eatsMemory", "verification needed more than the 256 MB of memory it may use", false},
        {"cannotMakeAPicture", "verification needed more than the 256 MB of memory it may use", false},
        {"cannotFindAPicture", "verification failed: Cannot load ./Images/Fond/Fond1.png: No such file", false},
        {"sleeps", "the machine was too busy to finish the verification", true},
        {"saysTwoLines", "first second", false},
        {"exitsSilently", "verification failed without a verdict", false},
    };
    for (const auto& c : cases) {
        // Only the sleeper gets the short clock. The others keep 30 s, so a busy machine still
        // reaches their CPU or memory limit first.
        const RunVerdict verdict = verifyAs(c.verifier, c.retry ? shortClock : testCaps());
        EXPECT_FALSE(verdict.ok) << c.verifier;
        EXPECT_EQ(verdict.reason, c.reason) << c.verifier;
        EXPECT_EQ(verdict.retry, c.retry) << c.verifier;
    }
}

TEST(BoardVerifyInChild, TheMemoryCapCountsTheVerifiersOwnUseOnly) {
    // A worker that has reserved a gigabyte, as a board with its threads
    // and libraries does: a copy of it would start over the cap.
    const std::size_t reserved = std::size_t(1) << 30;
    // PROT_NONE with MAP_NORESERVE takes address space without memory. An ok verdict shows the cap
    // did not count this gigabyte, which is unmapped as soon as the child returns.
    void* reservation = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reservation, MAP_FAILED);
    const RunVerdict verdict = verifyAs("uses160Megabytes");
    munmap(reservation, reserved);
    EXPECT_TRUE(verdict.ok) << verdict.reason;
    EXPECT_EQ(verdict.score, 1);
}

// A run as the recorder writes it: the clock's first reading, a 4 s wait
// before the first frame, then `frames` frames 13 ms apart.
Replay tickedRun(unsigned seed, Uint32 frames) {
    Replay replay;
    RandomGenerator generator;
    generator.seed(seed);
    replay.random = generator.state();
    // Each step follows tickStep as step << 1 in 7-bit groups, low group first, with 0x80 marking
    // that more follow. For example, 4000 becomes 8000, written as 0xC0 then 0x3E.
    auto tick = [&](Uint32 step) {
        replay.reads.push_back(ReplayOp::tickStep);
        Uint32 zigzag = step << 1;
        while (zigzag >= 0x80) {
            replay.reads.push_back(static_cast<Uint8>(zigzag | 0x80));
            zigzag >>= 7;
        }
        replay.reads.push_back(static_cast<Uint8>(zigzag));
    };
    tick(123456);
    tick(4000);
    for (Uint32 frame = 0; frame < frames; ++frame) {
        // Each frame reads 13, then new keys (frame & 7 and 0), no event and the frame mark. After
        // every checkpointFrames frames comes a checkpoint op with the bytes 1 to 4.
        replay.reads.insert(replay.reads.end(), {13, ReplayOp::newKeys, Uint8(frame & 7), 0, ReplayOp::noEvent,
                                                 ReplayOp::frame});
        if ((frame + 1) % checkpointFrames == 0)
            replay.reads.insert(replay.reads.end(), {ReplayOp::checkpoint, 1, 2, 3, 4});
    }
    replay.frames = frames;
    return replay;
}

TEST(BoardTickets, RunLengthIsItsClockOrItsFramesAndItsPauses) {
    const TicketTiming timing;
    Replay run = tickedRun(7, 1000);
    // 1000 frames at 13 ms make 13000 ms, which after the 4000 ms wait gives 17000.
    EXPECT_EQ(runLengthMs(run, timing), 4000 + 13000);
    run.pausedMs = 25000;
    EXPECT_EQ(runLengthMs(run, timing), 4000 + 13000 + 25000);
    run.pausedMs = 3600000;  // counted up to the longest pause
    EXPECT_EQ(runLengthMs(run, timing), 4000 + 13000 + 300000);
    // A clock that claims less time than the frames need counts as the frames.
    Replay hurried = tickedRun(7, 1000);
    // The clock now shows 4000 + 1000 ms, less than the frames' 13000, so 13000 is the length.
    for (Uint8& read : hurried.reads)
        if (read == 13) read = 1;
    EXPECT_EQ(runLengthMs(hurried, timing), 13000);
}

TEST(BoardTickets, OnlyTheRunPlayedUnderItsOwnTicketInItsOwnTimeStands) {
    const std::string secret = "0123456789abcdef0123456789abcdef";
    const std::string hash = tokenHash(std::string(32, 'a'));
    const TicketTiming timing;
    // 3000 frames at 13 ms after the 4000 ms wait last 43000 ms, which the timing rows quote as
    // 43.0 s.
    const Replay run = tickedRun(99, 3000);
    const std::string digest = runDigest(run);
    const std::int64_t length = runLengthMs(run, timing);
    Ticket record;
    record.id = std::string(32, 'c');
    record.name = "Ada";
    record.tokenHash = hash;
    record.issuedMs = 1797120000000;
    record.seed = 99;
    record.endedMs = record.issuedMs + length;
    record.digest = digest;
    TicketText text;
    // The text is the board's own signed form of the record, so the first case passes every check.
    ASSERT_TRUE(parseTicket(signedTicket(secret, record.id, record.issuedMs, 99, "Ada", hash), text));

    auto ended = [&](std::int64_t after) {
        Ticket changed = record;
        changed.endedMs = record.issuedMs + after;
        return changed;
    };
    Ticket foreign = record;
    foreign.name = "Bea";
    Ticket used = record;
    used.usedBy = 7;
    Ticket unended = record;
    unended.endedMs = 0;
    Ticket otherRun = record;
    otherRun.digest = std::string(64, '0');
    // A seed changed in the text alone, or in both record and text, is reported as a ticket the
    // board never gave.
    TicketText forgedSeed = text;
    forgedSeed.seed = 100;
    Ticket forgedRecord = record;
    forgedRecord.seed = 100;
    // A run made before the ticket, whose end was told with its own digest.
    const Replay otherSeed = tickedRun(98, 3000);
    Ticket endedByItself = record;
    endedByItself.digest = runDigest(otherSeed);
    const struct {
        const char* what;
        const Ticket* record;
        const TicketText* text;
        const Replay* run;
        std::string reason;
    } cases[] = {
        {"its own", &record, &text, &run, ""},
        {"never given", nullptr, &text, &run, "the ticket is not one this board gave"},
        {"another player's", &foreign, &text, &run, "the ticket was given to another player"},
        {"a seed changed in the ticket", &record, &forgedSeed, &run, "the ticket is not one this board gave"},
        {"signed by another key", &forgedRecord, &forgedSeed, &run, "the ticket is not one this board gave"},
        {"used before", &used, &text, &run, "the ticket was used by run 7"},
        {"never ended", &unended, &text, &run, "the board never heard this ticket's run end"},
        {"ended by another run", &otherRun, &text, &run, "another run ended under this ticket"},
        {"played from another seed", &endedByItself, &text, &otherSeed, "the run did not start from its ticket's seed"},
    };
    for (const auto& c : cases) {
        const std::string problem =
            ticketProblem(secret, *c.text, c.record, "Ada", hash, *c.run, runDigest(*c.run), timing);
        // Only the start of each reason is fixed, so detail after it may vary. The second check
        // requires no problem for a passing case and some problem for a failing one.
        EXPECT_EQ(problem.substr(0, c.reason.size()), c.reason) << c.what;
        EXPECT_EQ(problem.empty(), c.reason.empty()) << c.what << ": " << problem;
    }
    // Endings within 2900 ms either side of the run's length stand, while 3100 ms off fails. 43000
    // - 3100 is 39900 ms, shown as 39.9 s, and 43000 + 3100 shows as 46.1 s.
    const struct {
        std::int64_t after;
        const char* start;  // of the reason; empty: it stands
    } timings[] = {
        {length, ""},
        {length - 2900, ""},
        {length + 2900, ""},
        {length - 3100, "too fast: the run lasts 43.0 s but ended 39.9 s after its ticket"},
        {length / 2, "too fast"},
        {length + 3100, "too slow: the run lasts 43.0 s but ended 46.1 s after its ticket"},
        {2 * length, "too slow"},
    };
    for (const auto& t : timings) {
        const Ticket when = ended(t.after);
        // rfind from position 0 can match only at the front, which makes this a prefix test.
        EXPECT_EQ(ticketProblem(secret, text, &when, "Ada", hash, run, digest, timing).rfind(t.start, 0), 0u)
            << t.after << ": " << ticketProblem(secret, text, &when, "Ada", hash, run, digest, timing);
    }
}

TEST(BoardTickets, ATicketReadsBackOnlyWhole) {
    TicketText ticket;
    // A ticket is a 32-character id, issuedMs, seed and a 64-character mac, joined by dots.
    const std::string good = std::string(32, 'a') + ".1797120000000.42." + std::string(64, 'b');
    EXPECT_TRUE(parseTicket(good, ticket));
    EXPECT_EQ(ticket.seed, 42u);
    EXPECT_EQ(ticket.issuedMs, 1797120000000);
    const std::string mac = "." + std::string(64, 'b');
    // These are rejected: empty text, one character short or extra, a 31-character or uppercase
    // id, a seed one past the 32-bit unsigned range, a negative time, and an empty field from a
    // doubled dot.
    const std::string bad[] = {
        "",
        good.substr(0, good.size() - 1),
        good + "0",
        std::string(31, 'a') + ".1.42" + mac,
        std::string(32, 'A') + ".1.42" + mac,
        std::string(32, 'a') + ".1.4294967296" + mac,
        std::string(32, 'a') + ".-1.42" + mac,
        std::string(32, 'a') + ".1.42." + mac,
    };
    for (const std::string& text : bad) EXPECT_FALSE(parseTicket(text, ticket)) << text;
}

TEST(BoardRunDigest, TheSameInputsWhateverTheFileAroundThem) {
    const Replay run = tickedRun(5, 700);
    const std::string digest = runDigest(run);
    ASSERT_EQ(digest.size(), 64u);
    // Date, ticket and pause lie outside the played inputs, so they must not move the digest.
    Replay redated = run;
    redated.date += 3600;
    redated.ticket = "something";
    redated.pausedMs = 5000;
    Replay reclocked = run;
    reclocked.reads[reclocked.reads.size() - 6] = 14;  // one tick a millisecond later
    Replay otherKeys = run;
    // Flips the low bit of the last frame's first key byte, an input change that must change the
    // digest.
    otherKeys.reads[otherKeys.reads.size() - 4] ^= 1;
    Replay otherSeed = tickedRun(6, 700);
    Replay otherStage = run;
    otherStage.startStage = 2;
    Replay cut = run;
    cut.reads.resize(cut.reads.size() - 4);  // ends inside a held-keys read
    EXPECT_EQ(runDigest(redated), digest);
    EXPECT_EQ(runDigest(reclocked), digest);
    EXPECT_NE(runDigest(otherKeys), digest);
    EXPECT_NE(runDigest(otherSeed), digest);
    EXPECT_NE(runDigest(otherStage), digest);
    // A run cut inside a read has no digest and gives the empty string.
    EXPECT_EQ(runDigest(cut), "");
    const std::string abc = "abc";
    // The standard SHA-256 test vector for "abc" checks sha256Hex itself.
    EXPECT_EQ(sha256Hex(reinterpret_cast<const Uint8*>(abc.data()), abc.size()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
