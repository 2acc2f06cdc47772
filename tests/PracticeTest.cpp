// Practice: a retry starts in exactly the state a fresh practice starts in,
// from a stage's start or its boss; a boss practice starts as the stage
// stands at the boss's cue; practice leaves the score file and the progress
// as they were, keeping its runs apart, where they verify as played with the
// start and the weapon they were recorded with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/Practice.h"
#include "app/ScoreFile.h"
#include "enemies/Enemy.h"
#include "hero/Hero.h"
#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/Version.h"
#include "engine/VirtualSeam.h"
#include "replay/ReplayStore.h"
#include "replay/ReplayVerifier.h"
#include "replay/StateDigest.h"
#include "stages/StageLoop.h"
#include "Autopilot.h"
#include "TestSupport.h"

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PracticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        clearProgramQuit();
    }
    // Plays a practice (stage 1 with 3 lives unless told): `eachFrame` sees
    // the stage in play (or null) after each frame's wait.
    void practise(const std::function<void(long, const StageLoop*)>& eachFrame,
                  const PracticeSetup& setup = {.stage = 1, .lives = 3}) {
        MainMenu menu(screen, 13);
        // The longest stage to its boss and a little play.
        script.frameLimit = seam.delayCount() + 20000;
        script.eachFrame = [&](long frame) { eachFrame(frame, StageLoop::inPlay()); };
        script.install(seam);
        menu.runPractice(setup);
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
    VirtualSeam seam;
    InputScript script;
};

// Each try hashed after its first two frames of play, flown by the
// autopilot; a retry in mid-flight, twice, then Escape.
TEST_F(PracticeTest, ARetryStartsExactlyAsTheFirstTryDid) {
    const PracticeSetup setups[] = {
        {.stage = 1, .lives = 3},
        {.stage = 1, .lives = 3, .atBoss = true},
        {.stage = 5, .lives = 0, .atBoss = true, .heldWeapon = 2},
        {.stage = 8, .lives = 3, .atBoss = true},
    };
    for (const PracticeSetup& setup : setups) {
        SCOPED_TRACE("stage " + std::to_string(setup.stage) + (setup.atBoss ? " from its boss" : " from its start"));
        std::vector<Uint32> digests;
        std::vector<long> tryStarts;
        practise(
            [&](long frame, const StageLoop* stage) {
                if (!stage || !stage->getHero()) return;
                // A frame loop waits first after its second frame: the first one is
                // behind the clock the stage's set-up moved on.
                if (stage->getFrame() == 1) {
                    digests.push_back(stateDigest(stage));
                    tryStarts.push_back(frame);
                }
                autopilot(seam, *stage);
                ASSERT_FALSE(tryStarts.empty()) << "play before its first frame, in frame " << frame;
                const long intoTry = frame - tryStarts.back();
                if (intoTry == 400 || (tryStarts.size() == 3 && intoTry == 50)) {
                    for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_g, SDLK_f, SDLK_d})
                        seam.release(key);
                    pushEvents({keyDown(tryStarts.size() < 3 ? retryKey : SDLK_ESCAPE)});
                }
            },
            setup);
        ASSERT_EQ(digests.size(), 3u) << "two retries, three tries";
        EXPECT_EQ(digests[1], digests[0]);
        EXPECT_EQ(digests[2], digests[0]);
        // Straight on from the key: no card and no pauses, a frame or two.
        EXPECT_LE(tryStarts[1] - tryStarts[0], 400 + 3);
    }
}

// In its first frame the boss of every stage has come in, and of the
// regular enemies only those due after it are left, as far behind it as
// they were in a run from the start.
TEST_F(PracticeTest, ABossPracticeStartsAsTheStageStandsAtTheBosssCue) {
    for (int number = 1; number <= 9; ++number) {
        SCOPED_TRACE("stage " + std::to_string(number));
        // A run from the start, up to the frame its boss comes in.
        std::vector<long> dueAfterBoss;  // each regular enemy's lead over the boss, in ms
        long bossFrame = -1;
        practise(
            [&](long, const StageLoop* stage) {
                if (!stage || !stage->getHero() || bossFrame >= 0) return;
                const auto& slots = stage->getSlots();
                if (!slots.back() || !slots.back()->hasStarted(currentTicks())) return;
                bossFrame = stage->getFrame();
                for (std::size_t i = 0; i + 1 < slots.size(); ++i)
                    if (slots[i] && slots[i]->getStartTicks() >= slots.back()->getStartTicks())
                        dueAfterBoss.push_back(static_cast<long>(slots[i]->getStartTicks() -
                                                                 slots.back()->getStartTicks()));
                pushEvents({keyDown(SDLK_ESCAPE)});
            },
            {.stage = number, .lives = 0});
        ASSERT_GE(bossFrame, 0) << "the boss never came";

        std::vector<long> leftAtBoss;
        bool seen = false;
        practise(
            [&](long, const StageLoop* stage) {
                if (!stage || !stage->getHero() || seen) return;
                seen = true;
                const auto& slots = stage->getSlots();
                ASSERT_TRUE(slots.back());
                EXPECT_TRUE(slots.back()->hasStarted(currentTicks())) << "the boss is there from the first frame";
                for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
                    if (!slots[i]) continue;
                    leftAtBoss.push_back(static_cast<long>(slots[i]->getStartTicks() -
                                                           slots.back()->getStartTicks()));
                }
                pushEvents({keyDown(SDLK_ESCAPE)});
            },
            {.stage = number, .lives = 0, .atBoss = true});
        EXPECT_EQ(leftAtBoss, dueAfterBoss);
    }
}
TEST_F(PracticeTest, LeavesTheScoreFileAndProgressAndKeepsItsRunsApart) {
    {
        ScoreFile scores;
        scores.raiseProgress(3);
        scores.recordScore(0, 4200);
        ASSERT_TRUE(scores.save());
    }
    const std::string before = bytesOf("Save/Save.zrd");
    ASSERT_FALSE(before.empty());
    int scored = 0;
    practise(
        [&](long frame, const StageLoop* stage) {
            if (stage && stage->getHero()) {
                autopilot(seam, *stage);
                scored = stage->getScore();
            }
            // Left in play, or out of the game-over screen.
            if (frame == 2500) pushEvents({keyDown(SDLK_ESCAPE), keyDown(SDLK_RETURN)});
        },
        {.stage = 1, .lives = 3, .atBoss = true, .heldWeapon = 1});
    EXPECT_GT(scored, 0) << "points were made, and are not kept";
    EXPECT_EQ(bytesOf("Save/Save.zrd"), before);
    EXPECT_TRUE(ReplayStore().runs().empty()) << "a practice is not one of the last runs";

    const std::vector<std::string> kept = ReplayStore("./Replays/Practice").runs();
    ASSERT_EQ(kept.size(), 1u);
    const std::string file = bytesOf(kept[0]);
    Replay replay;
    std::string reason;
    ASSERT_TRUE(decodeReplay(reinterpret_cast<const Uint8*>(file.data()), file.size(), gameVersion(), replay, reason))
        << reason;
    EXPECT_EQ(replay.mode, Replay::Practice);
    EXPECT_EQ(replay.lives, 3);
    EXPECT_TRUE(replay.fromBoss);
    EXPECT_EQ(replay.heldWeapon, 1);
    const Verdict verdict = verifyReplay(reinterpret_cast<const Uint8*>(file.data()), file.size(), {});
    EXPECT_EQ(verdict.outcome, Verdict::Outcome::Ok) << verdict.reason;
    EXPECT_EQ(verdict.frames, replay.frames);
}

// The weapon held from the start is part of the run: the ship fires it with
// no key held until a weapon key of the player's, and the run verifies with
// it, and plays another way with another one in its header.
TEST_F(PracticeTest, TheWeaponHeldFromTheStartIsRecordedAndVerified) {
    const SDLKey weaponKeys[] = {SDLK_g, SDLK_f, SDLK_d};
    for (int weapon = 1; weapon <= 3; ++weapon) {
        SCOPED_TRACE("weapon " + std::to_string(weapon));
        long played = 0;
        int firedUntil = -1;
        bool firedAfter = false;
        practise(
            [&](long, const StageLoop* stage) {
                if (!stage || !stage->getHero()) return;
                ++played;
                const bool firing = stage->getHero()->isFiring();
                if (played < 400 && firing) firedUntil = static_cast<int>(played);
                // The player's own weapon key, one frame: from then on the keys rule.
                if (played == 400) seam.press(weaponKeys[weapon - 1]);
                if (played == 401) seam.release(weaponKeys[weapon - 1]);
                if (played > 403 && firing) firedAfter = true;
                if (played == 1300) pushEvents({keyDown(SDLK_ESCAPE), keyDown(SDLK_RETURN)});
            },
            {.stage = 1, .lives = 0, .heldWeapon = weapon});
        EXPECT_EQ(firedUntil, 399) << "fired with no key held";
        EXPECT_FALSE(firedAfter) << "still fired once the player's key was let go";

        std::vector<std::string> kept = ReplayStore("./Replays/Practice").runs();
        ASSERT_EQ(kept.size(), static_cast<std::size_t>(weapon));
        std::sort(kept.begin(), kept.end());
        const std::string file = bytesOf(kept.back());
        Replay replay;
        std::string reason;
        ASSERT_TRUE(decodeReplay(reinterpret_cast<const Uint8*>(file.data()), file.size(), gameVersion(), replay,
                                 reason))
            << reason;
        EXPECT_EQ(replay.heldWeapon, weapon);
        Verdict verdict = verifyReplay(reinterpret_cast<const Uint8*>(file.data()), file.size(), {});
        EXPECT_EQ(verdict.outcome, Verdict::Outcome::Ok) << verdict.reason;

        replay.heldWeapon = weapon % 3 + 1;
        const std::vector<Uint8> another = encodeReplay(replay);
        verdict = verifyReplay(another.data(), another.size(), {});
        EXPECT_EQ(verdict.outcome, Verdict::Outcome::Diverged) << "the same run with another weapon held";
    }
}

// Up and down pick a row, left and right change it, Enter on START plays.
TEST_F(PracticeTest, ThePanelSetsEveryChoice) {
    PracticeSetup setup{.stage = 2};
    PracticePanel panel(screen, 13);
    script.frameLimit = 200;
    script.install(seam);
    pushEvents({keyDown(SDLK_DOWN), keyDown(SDLK_RIGHT), keyDown(SDLK_DOWN), keyDown(SDLK_LEFT),
                keyDown(SDLK_DOWN), keyDown(SDLK_LEFT), keyDown(SDLK_DOWN), keyDown(SDLK_LEFT),
                keyDown(SDLK_LEFT), keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)});
    ASSERT_TRUE(panel.run(setup, 3));
    EXPECT_EQ(setup.stage, 3);
    EXPECT_TRUE(setup.atBoss);
    EXPECT_EQ(setup.lives, 9) << "one step down from 24";
    EXPECT_EQ(setup.heldWeapon, 2) << "two steps back from none";
    EXPECT_EQ(panel.currentRow(), PracticePanel::RowStart);
}

}  // namespace
