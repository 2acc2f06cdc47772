/*
 * Sets up the third stage: dragonflies that only weapon A hurts in a wrapping cave, and a fixed
 * boss that aims at the hero. Once the boss is engaged, drawScenery stops moving the cave and
 * draws a white picture for 100 frames, then a pulse of six star pictures. loadExtraImages loads
 * those pictures and resets the boss flag and the counter.
 */
#include "stages/Stage3.h"

#include <string>

#include "bosses/Boss3.h"
#include "enemies/DarkLibel.h"
#include "enemies/DarkRobot.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

namespace {
// 20 frames each, back and forth: a 180-frame pulse.
const int starCycle[9] = {0, 1, 2, 3, 4, 5, 4, 3, 2};
}  // namespace

StageSetup Stage3::setup() const {
    return {
        .introCard = "./Images/Fond/Fond3.png",
        .scenery = {"./Images/Scroll/Scroll3/Scroll3.png", "./Images/Scroll/Scroll3/Scroll3.png",
                    "./Images/Scroll/Scroll3/Scroll3a.png", "./Images/Scroll/Scroll3/Scroll3a.png"},
        .sceneryMode = ScrollingBackground::WrapScroll,
        .sceneryStep = 4,
        .clearSceneryStep = 1,
        .stageMusic = "Sound/Grotte.ogg",
        .bossMusic = "Sound/Boss.ogg",
        .originOffsetMs = 4000,
        .bossAimsAtHero = true,
    };
}

// The robots' art is loaded with the stage although none is placed.
std::unique_ptr<SpriteSet> Stage3::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkLibel::files, DarkRobot::files});
}

void Stage3::spawn(Schedule& schedule, Uint32 origin) const {
    for (int i = 0; i <= 9; ++i) {
        // Ten dragonflies arrive 4 s apart, from origin+4000 to origin+40000.
        schedule.add<DarkLibel>(top(DarkLibel::body), origin + 4000 * (i + 1)).setColour(ShotColour::WeaponA);
    }
    for (int i = 10; i <= 21; ++i) {
        // Then twelve more arrive 2.5 s apart, from origin+27500 to origin+55000. Because the
        // spacing counts from the slot number, this run overlaps the first one.
        schedule.add<DarkLibel>(top(DarkLibel::body), origin + 2500 * (i + 1)).setColour(ShotColour::WeaponA);
    }
    schedule.addBoss<Boss3>({284, 210}, origin + 66000);
}

void Stage3::loadExtraImages() {
    blanc = loadImage("./Images/Scroll/Scroll3/Blanc.png");
    stars = loadNumbered("./Images/Scroll/Scroll3/Etoile", 6);
    bossSeen = false;
    // Starting at -100 keeps the white picture shown for 100 frames after the boss appears.
    starCounter = -100;
}

void Stage3::freeExtraImages() {
    blanc.reset();
    stars = {};
}

void Stage3::drawScenery(ScrollingBackground& background, int step, bool) {
    if (!bossSeen) {
        background.update(step);
        return;
    }
    // Counter 95 gives starCycle[95 / 20] = starCycle[4], which is star picture 4.
    drawOnPlayfield(starCounter < 0 ? blanc : stars[starCycle[starCounter / 20]]);
    starCounter = starCounter == 179 ? 0 : starCounter + 1;
}

void Stage3::drawClearScenery(ScrollingBackground&, int) { drawOnPlayfield(blanc); }
