// Practice: a retry starts in exactly the state a fresh practice starts in,
// and practice leaves the score file and the progress as they were, keeping
// its runs apart, where they verify as played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/Practice.h"
#include "app/ScoreFile.h"
#include "engine/QuitRequest.h"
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
    // Plays a practice of stage 1 with 3 lives: `eachFrame` sees the stage in
    // play (or null) after each frame's wait.
    void practise(const std::function<void(long, const StageLoop*)>& eachFrame) {
        MainMenu menu(screen, 13);
        script.frameLimit = 20000;
        script.eachFrame = [&](long frame) { eachFrame(frame, StageLoop::inPlay()); };
        script.install(seam);
        menu.runPractice({.stage = 1, .lives = 3});
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
    VirtualSeam seam;
    InputScript script;
};

// Each try hashed after its first two frames of play, flown with no key
// held; a retry in mid-flight, twice, then Escape.
TEST_F(PracticeTest, ARetryStartsExactlyAsTheFirstTryDid) {
    std::vector<Uint32> digests;
    std::vector<long> tryStarts;
    practise([&](long frame, const StageLoop* stage) {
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
        if (intoTry == 600 || (tryStarts.size() == 3 && intoTry == 50)) {
            for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_g, SDLK_f, SDLK_d}) seam.release(key);
            pushEvents({keyDown(tryStarts.size() < 3 ? retryKey : SDLK_ESCAPE)});
        }
    });
    ASSERT_EQ(digests.size(), 3u) << "two retries, three tries";
    EXPECT_EQ(digests[1], digests[0]);
    EXPECT_EQ(digests[2], digests[0]);
    // Straight on from the key: no card and no pauses, a frame or two.
    EXPECT_LE(tryStarts[1] - tryStarts[0], 600 + 3);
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
    practise([&](long frame, const StageLoop* stage) {
        if (stage && stage->getHero()) {
            autopilot(seam, *stage);
            scored = stage->getScore();
        }
        if (frame == 2500) pushEvents({keyDown(SDLK_ESCAPE)});
    });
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
    const Verdict verdict = verifyReplay(reinterpret_cast<const Uint8*>(file.data()), file.size(), {});
    EXPECT_EQ(verdict.outcome, Verdict::Outcome::Ok) << verdict.reason;
    EXPECT_EQ(verdict.frames, replay.frames);
}

}  // namespace
