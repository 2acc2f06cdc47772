// Replay files: what the loader refuses and why, and which runs the replays
// folder keeps. Recording and playing whole stages back is in trace/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "engine/Graphics.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayStore.h"
#include "engine/QuitRequest.h"
#include "replay/Replay.h"
#include "engine/VirtualSeam.h"
#include "engine/Version.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The sample is stamped with this version, and each decode here asks for it; its five characters
// fix the header offsets below.
const char* const version = "1.2.3";

// A practice run from stage 3's boss, with weapon 3 held and unlimited lives, that ends on stage
// 3; the generator state comes from the game's current generator.
Replay sampleReplay() {
    Replay replay;
    replay.gameVersion = version;
    replay.date = 1765617000;
    replay.mode = Replay::Practice;
    replay.fromBoss = true;
    replay.heldWeapon = 3;
    replay.startStage = 3;
    replay.lives = 24;
    replay.unlimitedLives = true;
    replay.random = gameRandom().state();
    replay.endStage = 3;
    replay.endResult = 2;
    replay.endScore = 4150;
    // frames has to match the recording: the reads below hold two frame ops.
    replay.frames = 2;
    // Each op is followed by its operand bytes; a tickStep's bytes run on while their high bit is
    // set, so 0xd0 continues into 0x0f.
    replay.reads = {ReplayOp::tickStep, 0xd0, 0x0f, ReplayOp::noEvent, ReplayOp::newKeys, 0x11, 0x00, 5,
                    ReplayOp::frame,    13,   ReplayOp::event, 1,      ReplayOp::noEvent, ReplayOp::sameKeys,
                    ReplayOp::frame};
    return replay;
}

std::vector<Uint8> sampleFile() { return encodeReplay(sampleReplay()); }

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const Replay written = sampleReplay();
    const std::vector<Uint8> file = encodeReplay(written);
    Replay read;
    std::string reason;
    ASSERT_TRUE(decodeReplay(file.data(), file.size(), version, read, reason)) << reason;
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.date, written.date);
    EXPECT_EQ(read.mode, written.mode);
    EXPECT_EQ(read.startStage, 3);
    EXPECT_EQ(read.lives, 24);
    // The sample never sets score, and it reads back as 0.
    EXPECT_EQ(read.score, 0);
    EXPECT_TRUE(read.unlimitedLives);
    EXPECT_EQ(std::vector<Uint32>(read.random.words, read.random.words + RandomGenerator::stateWords),
              std::vector<Uint32>(written.random.words, written.random.words + RandomGenerator::stateWords));
    EXPECT_EQ(read.random.front, written.random.front);
    EXPECT_TRUE(read.fromBoss);
    EXPECT_EQ(read.heldWeapon, 3);
    EXPECT_EQ(read.endStage, 3);
    EXPECT_EQ(read.endResult, 2);
    EXPECT_EQ(read.endScore, 4150);
    EXPECT_EQ(read.frames, 2u);
    EXPECT_EQ(read.reads, written.reads);
    // With no ticket and no paused time, the file still decodes both, as empty and as zero.
    EXPECT_EQ(read.ticket, "");
    EXPECT_EQ(read.pausedMs, 0u);

    // A long ticket, 32 + 18 + 64 = 114 characters, and a paused time have to round-trip without
    // disturbing the reads that follow the header.
    Replay ticketed = written;
    ticketed.ticket = std::string(32, 'a') + ".1797120000000.77." + std::string(64, 'b');
    ticketed.pausedMs = 123456;
    const std::vector<Uint8> ticketedFile = encodeReplay(ticketed);
    ASSERT_TRUE(decodeReplay(ticketedFile.data(), ticketedFile.size(), version, read, reason)) << reason;
    EXPECT_EQ(read.ticket, ticketed.ticket);
    EXPECT_EQ(read.pausedMs, 123456u);
    EXPECT_EQ(read.reads, written.reads);
}

// Where the header's fields sit: the magic, the format, the version's length
// and its five characters, the date, then mode and stages, the generator,
// where a practice starts, the end, the board's ticket (none here) and the
// time paused.
const std::size_t formatAt = 8, versionAt = 10, modeAt = versionAt + 5 + 8, startStageAt = modeAt + 1;
// Worked through: modeAt = 10 + 5 + 8 = 23 and startStageAt = 24, so frontAt = 24 + 1 + 4 + 4 + 1
// + 4 × stateWords = 34 + 4 × stateWords; these offsets hold only for the sample's five-character
// version and empty ticket.
const std::size_t frontAt = startStageAt + 1 + 4 + 4 + 1 + 4 * RandomGenerator::stateWords;
const std::size_t fromBossAt = frontAt + 1, heldWeaponAt = fromBossAt + 1;
const std::size_t endStageAt = heldWeaponAt + 1;
// After endStageAt come one byte and two four-byte fields, and then the ticket's length byte at
// ticketAt.
const std::size_t ticketAt = endStageAt + 1 + 1 + 4 + 4;
// After the empty ticket's length byte, 4 + 12 more header bytes come before the packed recording;
// a nonempty ticket would move this offset.
const std::size_t packedAt = ticketAt + 1 + 4 + 12;

// A named way to spoil the sample file, with the exact reason decodeReplay must give for it.
struct BadFile {
    const char* name;
    std::function<void(std::vector<Uint8>&)> spoil;
    const char* reason;
};

// Each spoil starts from a fresh, valid sample, so every entry makes one change; where the result
// breaks two rules, the expected reason shows which check comes first, e.g. padding past
// maxReplayFileBytes is refused as too large, not for its trailing data, and five bytes are not a
// replay at all rather than cut short.
const BadFile badFiles[] = {
    {"empty", [](std::vector<Uint8>& f) { f.clear(); }, "the file is empty"},
    {"a picture", [](std::vector<Uint8>& f) { f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}; },
     "not a Ninefold replay"},
    {"a text", [](std::vector<Uint8>& f) { f.assign(200, 'a'); }, "not a Ninefold replay"},
    {"cut in the magic", [](std::vector<Uint8>& f) { f.resize(5); }, "not a Ninefold replay"},
    {"cut in the header", [](std::vector<Uint8>& f) { f.resize(frontAt); }, "the file is cut short"},
    {"cut in the recording", [](std::vector<Uint8>& f) { f.pop_back(); }, "the file is cut short"},
    {"another format", [](std::vector<Uint8>& f) { f[formatAt] = 5; }, "replay format 5 is not one this game reads"},
    {"a format before any", [](std::vector<Uint8>& f) { f[formatAt] = 0; }, "replay format 0 is not one this game reads"},
    {"another game version", [](std::vector<Uint8>& f) { f[versionAt + 4] = '4'; },
     "it was recorded by ninefold 1.2.4, this is 1.2.3"},
    {"a version that is not one line of text", [](std::vector<Uint8>& f) { f[versionAt + 1] = '\n'; },
     "the header is corrupted"},
    {"a version longer than any", [](std::vector<Uint8>& f) { f[versionAt - 1] = 200; }, "the header is corrupted"},
    {"an unknown mode", [](std::vector<Uint8>& f) { f[modeAt] = 7; }, "the header is corrupted"},
    {"stage ten", [](std::vector<Uint8>& f) { f[startStageAt] = 10; }, "the header is corrupted"},
    {"an arcade run from stage three", [](std::vector<Uint8>& f) { f[modeAt] = Replay::Arcade; },
     "the header is corrupted"},
    {"a generator position past its table", [](std::vector<Uint8>& f) { f[frontAt] = 31; },
     "the header is corrupted"},
    {"a practice from past the boss", [](std::vector<Uint8>& f) { f[fromBossAt] = 2; }, "the header is corrupted"},
    {"a fourth weapon", [](std::vector<Uint8>& f) { f[heldWeaponAt] = 4; }, "the header is corrupted"},
    {"a stage select run held to a weapon", [](std::vector<Uint8>& f) { f[modeAt] = Replay::StageSelect; },
     "the header is corrupted"},
    {"an end before the start", [](std::vector<Uint8>& f) { f[endStageAt] = 2; }, "the header is corrupted"},
    {"a ticket longer than any", [](std::vector<Uint8>& f) { f[ticketAt] = 201; }, "the header is corrupted"},
    {"a ticket that is not one line of text",
     [](std::vector<Uint8>& f) {
         // Claiming a one-byte ticket and inserting the newline as that byte keeps the rest of the
         // header in step, so only the ticket's text is at issue.
         f[ticketAt] = 1;
         f.insert(f.begin() + ticketAt + 1, '\n');
     },
     "the header is corrupted"},
    {"a flipped bit in the recording", [](std::vector<Uint8>& f) { f[packedAt + 3] ^= 0x10; },
     "the recording is corrupted"},
    {"bytes after the end", [](std::vector<Uint8>& f) { f.push_back(0); },
     "there is data after the end of the recording"},
    {"far too large", [](std::vector<Uint8>& f) { f.resize(maxReplayFileBytes + 1); },
     "the file is too large to be a replay"},
};

TEST(ReplayFile, RefusesEveryBrokenOrForeignFileWithItsReason) {
    for (const BadFile& bad : badFiles) {
        SCOPED_TRACE(bad.name);
        std::vector<Uint8> file = sampleFile();
        bad.spoil(file);
        Replay replay;
        // This is a value that decoding would overwrite, set in advance so the test can see that a
        // refusal leaves the output untouched.
        replay.frames = 77;
        std::string reason;
        EXPECT_FALSE(decodeReplay(file.data(), file.size(), version, replay, reason));
        EXPECT_EQ(reason, bad.reason);
        EXPECT_EQ(replay.frames, 77u) << "a refused file changes nothing";
    }
}

TEST(ReplayFile, TheHeaderReadsAloneAndFromAnyVersionWhenNoneIsAsked) {
    const std::vector<Uint8> file = sampleFile();
    ReplayHeader header;
    std::string reason;
    // What a board reads of a run before it has the whole recording.
    ASSERT_TRUE(readReplayHeader(file.data(), packedAt, "", header, reason)) << reason;
    // size is where the packed recording starts; packedSize is everything after it in the full
    // file.
    EXPECT_EQ(header.size, packedAt);
    EXPECT_EQ(header.packedSize, file.size() - packedAt);
    EXPECT_EQ(header.run.gameVersion, version);
    EXPECT_EQ(header.run.endScore, 4150);
    EXPECT_TRUE(header.run.fromBoss);
    EXPECT_TRUE(header.run.reads.empty());
    // Re-encoding from the header's own fields, using the reads' size and checksum it carries
    // rather than the reads themselves, has to give back the header bytes exactly.
    EXPECT_EQ(encodeReplayHeader(header.run, header.readsSize, header.readsCrc, header.packedSize),
              std::vector<Uint8>(file.begin(), file.begin() + packedAt));

    EXPECT_FALSE(readReplayHeader(file.data(), file.size(), "9.9.9", header, reason));
    EXPECT_EQ(reason, "it was recorded by ninefold 1.2.3, this is 9.9.9");
    // One byte short of the header counts as cut short, even though no version is asked for.
    EXPECT_FALSE(readReplayHeader(file.data(), packedAt - 1, "", header, reason));
    EXPECT_EQ(reason, "the file is cut short");
}

TEST(ReplayFile, LoadingTellsWhyAFileCannotBeRead) {
    ScratchDir dir;
    Replay replay;
    std::string reason;
    // The first two reasons are the standard C library's error texts for ENOENT and EISDIR.
    EXPECT_FALSE(loadReplay("missing.nfr", version, replay, reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(loadReplay(".", version, replay, reason));
    EXPECT_EQ(reason, "Is a directory");
    // A FIFO would block the open for ever; it is refused without waiting.
    ASSERT_EQ(mkfifo("pipe.nfr", 0644), 0);
    // If loadReplay blocked on the FIFO, SIGALRM's default action would end the test process after
    // 60 seconds instead of hanging the suite; alarm(0) cancels it once the call returns.
    alarm(60);
    EXPECT_FALSE(loadReplay("pipe.nfr", version, replay, reason));
    alarm(0);
    EXPECT_EQ(reason, "Not a regular file");
    const std::vector<Uint8> file = sampleFile();
    // A valid file written beside the others shows that the refusals above came from the paths and
    // not from the loader.
    std::ofstream("run.nfr", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    EXPECT_TRUE(loadReplay("run.nfr", version, replay, reason)) << reason;
}

// The text's characters as raw bytes, so plain strings can be handed to the store.
std::vector<Uint8> bytesOf(const std::string& text) { return std::vector<Uint8>(text.begin(), text.end()); }

// The whole file as a string, read in binary so that no bytes are translated.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A stage 1 run played back on stage 2 reads what the recording never held:
// told as soon as it shows, with the frame, the stage left, the generator as it was.
TEST(ReplayPlayer, ARunThatGoesAnotherWayIsToldWhereAndEndsAtOnce) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    Replay replay;
    std::string reason;
    const std::string seed = std::string(NINEFOLD_SOURCE_DIR) + "/tests/fuzz/replay-corpus/stage1-left.nfr";
    ASSERT_TRUE(loadReplay(seed, gameVersion(), replay, reason)) << reason;
    // Only the stage numbers change; the recorded reads stay those of stage 1.
    replay.startStage = replay.endStage = 2;

    VirtualSeam seam;
    // A known generator state before play lets the checks below see that the player restores it
    // after the divergence.
    seedRandom(3);
    const RandomGenerator::State before = gameRandom().state();
    std::unique_ptr<StageLoop> stage(createStage(2, screen, 13));
    // The factory is asked for each stage the replay needs; here it must be asked only for stage
    // 2, and it hands back the stage the test owns.
    ReplayPlayer player(replay, screen, [&](int number) {
        EXPECT_EQ(number, 2);
        return stage.get();
    });
    player.unpaced = true;
    EXPECT_EQ(player.play(), ReplayPlayer::Diverged);
    EXPECT_NE(player.divergence().find(", in frame "), std::string::npos) << player.divergence();
    // The divergence has to be caught before the recording runs out, not at its end.
    EXPECT_LT(player.framesShown(), replay.frames) << player.divergence();
    // The stage is left with Quit rather than a played-out result, and no program-wide quit
    // request remains.
    EXPECT_EQ(stage->getResult(), Quit);
    EXPECT_EQ(gameRandom().state().front, before.front);
    EXPECT_EQ(gameRandom().state().words[7], before.words[7]);
    EXPECT_FALSE(programQuitRequested());
}

// A run cut short from outside (its window destroyed, its display lost) is
// kept up to that moment, marked as left; watched, it plays to that frame and
// stops there, which is no divergence.
TEST(ReplayPlayer, ARunCutShortPlaysToItsLastFrameAndStops) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    Replay cut;
    {
        VirtualSeam seam;
        // The run is recorded live: the autopilot plays stage 1, and the recorder is created after
        // the stage's lives and score are set.
        std::unique_ptr<StageLoop> stage(createStage(1, screen, 13));
        stage->setLives(24);
        stage->setScore(0);
        auto recorder = std::make_unique<ReplayRecorder>(Replay::StageSelect, 1, 24, 0, false);
        InputScript script;
        script.frameLimit = 5000;
        script.eachFrame = [&](long frame) {
            autopilot(seam, *stage);
            // As the last words do, in the middle of the run; then the stage is left unrecorded.
            if (frame == 700) {
                // finish is called mid-run with Quit and the score so far, so cut holds the run
                // only up to this frame; the Escape then makes the stage leave with nothing more
                // recorded.
                cut = recorder->finish(1, Quit, stage->getScore());
                pushEvents({keyDown(SDLK_ESCAPE)});
            }
        };
        script.install(seam);
        stage->run();
    }
    // This guards that the cut came late enough for the playback below to cover a real stretch of
    // the stage.
    ASSERT_GT(cut.frames, 600u);

    VirtualSeam seam;
    std::unique_ptr<StageLoop> stage(createStage(1, screen, 13));
    // A fresh stage 1 plays from the cut recording; reaching the recorded end counts as Stopped,
    // and every recorded frame has to be shown.
    ReplayPlayer player(cut, screen, [&](int) { return stage.get(); });
    player.unpaced = true;
    EXPECT_EQ(player.play(), ReplayPlayer::Stopped) << player.divergence();
    EXPECT_EQ(player.framesShown(), cut.frames);
}

// A clock that also counts the frames shown.
class CountingSeam : public VirtualSeam {
public:
    // Counts each flip before passing it on, so a stage can tell how many of its own frames were
    // shown.
    void flip(SDL_Surface* screen) override {
        ++flips;
        VirtualSeam::flip(screen);
    }
    long flips = 0;
};

// A stage of a few frames that reads the clock, the keys and the events as a
// real one does, draws a dot of its own colour and adds its points; it notes
// what of each run reached the player: frames shown, waits, the dot, the music's volume.
class DotStage : public Stage {
public:
    // Each stage's 1×1 dot gets a red level of 10 × number, so after a run the top-left pixel
    // tells whose dot, if any, was drawn last.
    DotStage(SDL_Surface* screen, CountingSeam& seam, int number, StageResult outcome)
        : Stage(screen, 13), seam(seam), number(number), outcome(outcome),
          dot(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xff0000, 0xff00, 0xff, 0)) {
        SDL_FillRect(dot, nullptr, SDL_MapRGB(dot->format, 10 * number, 200, 100));
    }
    // What one run saw: the frames flipped and waits made during it, whether its own dot is on
    // screen at the end, and the music volume at that point.
    struct Seen {
        long flips, waits;
        bool dotDrawn;
        int musicVolume;
    };
    void run() override {
        const long flipsBefore = seam.flips, waitsBefore = seam.delayCount();
        *static_cast<Uint32*>(screen->pixels) = 0;
        for (int frame = 0; frame < 30; ++frame) {
            currentTicks();
            SDL_Event event;
            // Drains every pending event, as a real frame would, so that scripted keys are taken
            // up.
            while (pollEvent(&event)) {
            }
            readHeldInput(nullptr);
            blitAt(dot, screen, makeRect(0, 0, 1, 1));
            flipScreen(screen);
            sleepMs(13);
        }
        const Uint32 pixel = *static_cast<Uint32*>(screen->pixels);
        // Flips and waits are differences from the counts at the start, so earlier runs on the
        // shared seam do not count; Mix_VolumeMusic(-1) reads the volume without setting it.
        runs.push_back({seam.flips - flipsBefore, seam.delayCount() - waitsBefore,
                        pixel == SDL_MapRGB(screen->format, 10 * number, 200, 100), Mix_VolumeMusic(-1)});
        // The outcome and 100 × number points become the stage's result, e.g. stage 4 adds 400.
        result = outcome;
        score += 100 * number;
    }
    CountingSeam& seam;
    int number;
    StageResult outcome;
    OwnedSurface dot;
    std::vector<Seen> runs;
};

// The best run of a slot, watched from the score screen, shows from the
// stage that slot keeps: the stages before it play through unseen, unheard
// and without waiting, and the run still ends as recorded.
TEST(ReplayFromTheScoreScreen, ASlotsBestShowsFromTheStageItKeeps) {
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    clearProgramQuit();
    CountingSeam seam;
    MainMenu menu(screen, 13);
    std::vector<DotStage*> stages;
    for (int k = 0; k < 9; ++k) {
        // Stages 1 to 3 are cleared and stages 4 to 9 end the game, so an arcade run stops on
        // stage 4.
        auto stage = std::make_unique<DotStage>(screen, seam, k + 1, k < 3 ? Cleared : GameOver);
        stages.push_back(stage.get());
        menu.replaceStage(k, std::move(stage));
    }
    // An arcade run cleared to stage 3 and lost on stage 4: the best of slots
    // 1 to 4 and of the run total.
    {
        InputScript script;
        // Return on the first scripted frame starts the arcade run; once stage 4 has had its run,
        // Escape is pushed each frame until the menu returns.
        script.at[1] = {keyDown(SDLK_RETURN)};
        script.eachFrame = [&](long) {
            if (stages[3]->runs.size() == 1) pushEvents({keyDown(SDLK_ESCAPE)});
        };
        script.install(seam);
        menu.run(false);
    }
    ASSERT_EQ(stages[3]->runs.size(), 1u);
    // A volume that can be told apart from the 0 that unseen stages must hear.
    Mix_VolumeMusic(70);

    const struct {
        SDLKey key;
        int firstShown;
    } cases[] = {{SDLK_1, 1}, {SDLK_3, 3}, {SDLK_4, 4}, {SDLK_9, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.key - SDLK_0));
        // Each case checks only the runs made by its own replay.
        for (DotStage* stage : stages) stage->runs.clear();
        // The waits go on counting from the run above: the script goes by what has happened.
        InputScript script;
        // The slot key is pushed only on the first frame; Escape follows once stage 4 has been
        // replayed.
        bool asked = false;
        script.eachFrame = [&](long) {
            if (!asked) pushEvents({keyDown(c.key)});
            asked = true;
            if (stages[3]->runs.size() == 1) pushEvents({keyDown(SDLK_ESCAPE)});
        };
        script.install(seam);
        testing::internal::CaptureStderr();
        menu.runScoreScreen();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the run ends as recorded";
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE("stage " + std::to_string(k));
            ASSERT_EQ(stages[k - 1]->runs.size(), 1u);
            const DotStage::Seen& seen = stages[k - 1]->runs[0];
            // Stages before firstShown have to play with no flips, waits, drawing or music; e.g.
            // slot 3 leaves stages 1 and 2 unseen and shows 3 and 4.
            const bool shown = k >= c.firstShown;
            EXPECT_EQ(seen.flips, shown ? 30 : 0);
            EXPECT_EQ(seen.waits > 0, shown);
            EXPECT_EQ(seen.dotDrawn, shown);
            EXPECT_EQ(seen.musicVolume, shown ? 70 : 0);
        }
        // Silencing the unseen stages must not leave the player's volume at 0.
        EXPECT_EQ(Mix_VolumeMusic(-1), 70) << "the volume is the player's again afterwards";
    }
}

TEST(ReplayStore, KeepsTheLastTwentyRunsAndEachSlotsBestUntilBeaten) {
    ScratchDir dir;
    ReplayStore store;
    EXPECT_TRUE(store.runs().empty());
    EXPECT_FALSE(store.hasBest(3));

    // keep's second argument lists the slots in which this run is now the best; run 1 is best in
    // slots 3 and 8.
    ASSERT_TRUE(store.keep(bytesOf("run 1"), {3, 8}));
    for (int run = 2; run <= 20; ++run) ASSERT_TRUE(store.keep(bytesOf("run " + std::to_string(run)), {}));
    EXPECT_EQ(store.runs().size(), 20u);
    // runs() is ordered oldest first.
    EXPECT_EQ(contents(store.runs().front()), "run 1");

    // Run 21 takes the count past twenty and takes slot 8 from run 1.
    ASSERT_TRUE(store.keep(bytesOf("run 21"), {8}));
    const std::vector<std::string> runs = store.runs();
    ASSERT_EQ(runs.size(), 20u) << "the 21st run lets the oldest go";
    EXPECT_EQ(contents(runs.front()), "run 2");
    EXPECT_EQ(contents(runs.back()), "run 21");
    EXPECT_TRUE(store.hasBest(3));
    EXPECT_EQ(contents(store.bestPath(3)), "run 1") << "a best run outlives its place among the last runs";
    EXPECT_EQ(contents(store.bestPath(8)), "run 21") << "a better run takes the slot";
    // Slot 0 was never named, so it has no best.
    EXPECT_FALSE(store.hasBest(0));
}

// Run numbers grow rather than wrap: a wrapped number would sort first and
// the new run be deleted as the oldest. Where numbers run out, the run is
// refused and nothing kept is touched.
TEST(ReplayStore, NumbersNeverWrapIntoDeletingTheNewRun) {
    struct Case {
        const char* name;
        long highest;       // the number of the newest run already kept
        bool kept;
        const char* newName;  // the new run's name starts so
    };
    const Case cases[] = {
        {"the last six-digit number", 999999, true, "run-1000000-"},
        {"far past it", 123456789, true, "run-123456790-"},
        {"numbers used up", 999999990, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        // Twenty old runs fill the store, numbered up to highest; e.g. highest 999999 writes
        // run-999980 to run-999999.
        for (long n = c.highest - 19; n <= c.highest; ++n)
            dir.writeFile("Replays/run-" + std::to_string(n) + "-20260101-000000.nfr", "old " + std::to_string(n));
        ReplayStore store;
        testing::internal::CaptureStderr();
        // stderr is captured so that the refusal's message can be checked.
        EXPECT_EQ(store.keep(bytesOf("new"), {}), c.kept);
        const std::string printed = testing::internal::GetCapturedStderr();
        const std::vector<std::string> runs = store.runs();
        ASSERT_EQ(runs.size(), 20u);
        if (c.kept) {
            // runs() orders by number, not by name: run-1000000 sorts after run-999999, though it
            // comes first as text.
            EXPECT_EQ(contents(runs.back()), "new");
            EXPECT_EQ(fs::path(runs.back()).filename().string().rfind(c.newName, 0), 0u) << runs.back();
            // Keeping the new run drops the oldest, so the front is now highest − 18, e.g. 999981.
            EXPECT_EQ(contents(runs.front()), "old " + std::to_string(c.highest - 18));
        } else {
            EXPECT_NE(printed.find("Cannot keep the replay in ./Replays: "), std::string::npos) << printed;
            // A refused run deletes nothing: the oldest, highest − 19, is still first.
            EXPECT_EQ(contents(runs.front()), "old " + std::to_string(c.highest - 19));
        }
    }
}

TEST(ReplayStore, AFolderThatCannotBeMadeIsReportedAndNothingElseHappens) {
    ScratchDir dir;
    // A plain file named Replays stands where the folder would have to be made.
    dir.writeFile("Replays", "a file where the folder should be");
    ReplayStore store;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.keep(bytesOf("run"), {0}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot keep the replay in ./Replays: "), std::string::npos);
    // No best is noted for slot 0 when the run itself was not kept.
    EXPECT_FALSE(store.hasBest(0));
}

}  // namespace
