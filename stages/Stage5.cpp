#include "stages/Stage5.h"

#include "bosses/Boss5.h"
#include "enemies/DarkAlien.h"
#include "enemies/DarkBloc.h"
#include "enemies/DarkFleche.h"
#include "engine/Graphics.h"
#include "engine/Playfield.h"
#include "engine/Random.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

namespace {

// An arrow rises from the bottom row, near the left edge or, on a coin toss,
// near the right one.
Position arrowFromBelow() {
    Position at = {randomBelow(100) + Playfield::left, 479};
    if (randomBelow(2) == 1) at = {Playfield::right - randomBelow(100) - DarkFleche::body.w, 479};
    return at;
}

// The last aliens come from any side: the top rectangle is drawn first
// whatever side is then chosen. From the sides they start a column further
// in than the other edge rules put them.
Position alienFromAnySide() {
    Position at = top(DarkAlien::body);
    switch (randomBelow(4)) {
    case 1:
        at = {randomBelow(316) + Playfield::left, 479};
        break;
    case 2:
        at = {Playfield::left + 1 - DarkAlien::body.w, randomBelow(432)};
        break;
    case 3:
        at = {Playfield::right - 1, randomBelow(432)};
        break;
    default:
        break;
    }
    return at;
}

}  // namespace

StageSetup Stage5::setup() const {
    return {
        .introCard = "./Images/Fond/Fond5.png",
        .scenery = {"./Images/Scroll/Scroll5/Scroll5.png", "./Images/Scroll/Scroll5/Scroll5.png",
                    "./Images/Scroll/Scroll5/Scroll5a.png", "./Images/Scroll/Scroll5/Scroll5a.png"},
        .sceneryMode = ScrollingBackground::WrapScroll,
        .sceneryStep = 2,
        .clearSceneryStep = 1,
        .stageMusic = "Sound/Tranquilizer.ogg",
        .bossMusic = "Sound/Boss1.ogg",
        .originOffsetMs = 8000,
    };
}

std::unique_ptr<SpriteSet> Stage5::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkAlien::files, DarkFleche::files, DarkBloc::files});
}

void Stage5::spawn(Schedule& schedule, Uint32 origin) const {
    // Each wave starts from where the one before it left off: the last start
    // time (L1, L2, L3) and the slot after it (I1, I2, I3), written as they go.
    Uint32 last1 = 0, last2 = 0, last3 = 0;
    int next1 = 0, next2 = 0, next3 = 0;
    for (int i = 0; i <= 124; ++i)
        schedule.add<DarkAlien>(top(DarkAlien::body), origin + 500 * (i + 1));
    for (int i = 125; i <= 299; ++i) {
        const Uint32 start = origin + 200 * (i + 1);
        schedule.add<DarkBloc>(top(DarkBloc::body), start);
        last1 = start;
        next1 = i + 1;
    }
    for (int i = 300; i <= 314; ++i) {
        const Uint32 start = last1 + 2000 * (i - next1 + 1);
        schedule.add<DarkFleche>(arrowFromBelow(), start);
        last2 = start;
        next2 = i + 1;
    }
    for (int i = 315; i <= 499; ++i) {
        const Uint32 start = last2 + 1000 + 150 * (i + 1 - next2);
        schedule.add<DarkBloc>(top(DarkBloc::body), start);
        last3 = start;
        next3 = i + 1;
    }
    for (int i = 500; i <= 539; ++i) {
        const Uint32 start = last3 + 3500 + 500 * (i - next3);
        schedule.add<DarkAlien>(alienFromAnySide(), start);
        last1 = start;
        next1 = i + 1;
    }
    for (int i = 540; i <= 566; ++i)
        schedule.add<DarkFleche>(arrowFromBelow(), last1 + 1000 * (i - next1 + 1));
    for (const auto& enemy : schedule.regularEnemies()) enemy->setColour(ShotColour::None);
    schedule.addBoss<Boss5>(centred(Boss5::body, 1), origin + 181000);
}
