// What the scenery of stages 2, 3, 8 and 9 shows as their fights go on: the
// faster scroll of stage 2's fight, stage 3's white screen and stars once its
// boss is engaged, the pulse of stage 8 and the masks of stage 9 around the
// boss's cue, and the white stage-clear screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/VirtualSeam.h"
#include "stages/ScrollingBackground.h"
#include "stages/Stage2.h"
#include "stages/Stage3.h"
#include "stages/Stage8.h"
#include "stages/Stage9.h"
#include "TestSupport.h"

namespace {

// Opens a stage's scenery steps to the test.
template <typename S>
class Scenery : public S {
public:
    explicit Scenery(SDL_Surface* screen) : S(screen, 13) { S::loadExtraImages(); }
    ~Scenery() override { S::freeExtraImages(); }
    std::unique_ptr<ScrollingBackground> background() const {
        const StageSetup s = S::setup();
        return std::make_unique<ScrollingBackground>(this->screen, s.scenery[0], s.scenery[1], s.scenery[2],
                                                     s.scenery[3], s.sceneryMode, s.sceneryRect, s.sceneryKeyBlack);
    }
    int step() const { return S::setup().sceneryStep; }
    void seeCue() { S::cueSeen = true; }
    using S::bossEngagedThisFrame;
    using S::drawClearScenery;
    using S::drawScenery;
};

class StageScenery : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
    }
    // Is the picture at `path` what the playfield shows?
    bool shows(const std::string& path) {
        pictures.push_back(loadImage(path.c_str()));
        return drawnAt(screen, pictures.back(), 138, 0);
    }
    // How far one frame of scenery moves the background.
    template <typename S>
    int scrolled(Scenery<S>& stage, ScrollingBackground& background, bool bossEngaged) {
        int before = background.getRect().y;
        stage.drawScenery(background, stage.step(), bossEngaged);
        return background.getRect().y - before;
    }

    ScratchDir dir;
    VirtualSeam seam{1000};
    SDL_Surface* screen = nullptr;
    std::vector<OwnedSurface> pictures;
};

const std::string blanc = "./Images/Scroll/Scroll3/Blanc.png";

TEST_F(StageScenery, StageTwoScrollsTwiceAsFastOnceItsBossIsEngaged) {
    Scenery<Stage2> stage(screen);
    auto background = stage.background();
    EXPECT_EQ(scrolled(stage, *background, false), 2);
    EXPECT_EQ(scrolled(stage, *background, true), 4);
    EXPECT_EQ(scrolled(stage, *background, false), 2);
}

// Scrolling until the boss is engaged, then white for 100 frames, then the
// stars 20 frames each: 0 1 2 3 4 5 4 3 2, over and over.
TEST_F(StageScenery, StageThreeTurnsWhiteThenStarryWhenItsBossIsEngaged) {
    Scenery<Stage3> stage(screen);
    auto background = stage.background();
    EXPECT_EQ(scrolled(stage, *background, false), 4);
    EXPECT_EQ(scrolled(stage, *background, true), 4) << "only pass 3 says the boss is engaged";

    stage.bossEngagedThisFrame();
    const int cycle[9] = {0, 1, 2, 3, 4, 5, 4, 3, 2};
    for (int frame = 0; frame < 100 + 2 * 180; ++frame) {
        SCOPED_TRACE(frame);
        const int before = background->getRect().y;
        stage.drawScenery(*background, stage.step(), true);
        EXPECT_EQ(background->getRect().y, before) << "the scroll stops";
        if (frame < 100) {
            EXPECT_TRUE(shows(blanc));
        } else if (frame % 20 == 0) {  // each star picture at its first frame
            const int star = cycle[(frame - 100) % 180 / 20];
            EXPECT_TRUE(shows("./Images/Scroll/Scroll3/Etoile" + (star ? std::to_string(star) : "") + ".png"));
        }
        pictures.clear();
    }
    SDL_FillRect(screen, nullptr, 0);
    stage.drawClearScenery(*background, 1);
    EXPECT_TRUE(shows(blanc));
}

// Until the cue the boss glows: white while the pulse waits 100 frames, then
// the seven Eternity pictures; from the cue the stars scroll.
TEST_F(StageScenery, StageEightPulsesUntilTheCueThenScrollsItsStars) {
    Scenery<Stage8> stage(screen);
    auto background = stage.background();
    for (int frame = 0; frame < 105; ++frame) {
        const int before = background->getRect().y;
        stage.drawScenery(*background, stage.step(), true);
        ASSERT_EQ(background->getRect().y, before) << frame;
        if (frame == 0 || frame == 99) {
            EXPECT_TRUE(shows(blanc)) << frame;
        } else if (frame == 100 || frame == 104) {
            EXPECT_TRUE(shows("./Images/Scroll/Scroll8/Eternity.png")) << frame;
        }
    }
    stage.drawScenery(*background, stage.step(), true);
    EXPECT_TRUE(shows("./Images/Scroll/Scroll8/Eternity1.png"));

    stage.seeCue();
    EXPECT_EQ(scrolled(stage, *background, true), stage.step());
    EXPECT_GT(stage.step(), 0);
    stage.drawClearScenery(*background, 1);
    EXPECT_TRUE(shows(blanc));
}

// White until the cue, whatever the time; then the masks, the first held
// while the pulse waits.
TEST_F(StageScenery, StageNineStaysWhiteUntilTheCueThenShowsItsMasks) {
    Scenery<Stage9> stage(screen);
    auto background = stage.background();
    for (int frame = 0; frame < 300; ++frame) stage.drawScenery(*background, stage.step(), true);
    EXPECT_TRUE(shows(blanc));

    stage.seeCue();
    for (int frame = 0; frame < 105; ++frame) {
        stage.drawScenery(*background, stage.step(), true);
        if (frame == 0 || frame == 104) {
            EXPECT_TRUE(shows("./Images/Scroll/Scroll9/Masque.png")) << frame;
        }
    }
    stage.drawScenery(*background, stage.step(), true);
    EXPECT_TRUE(shows("./Images/Scroll/Scroll9/Masque1.png"));
    stage.drawClearScenery(*background, 1);
    EXPECT_TRUE(shows(blanc));
}

}  // namespace
