/*
 * Sets up the second stage: wrapping sea scenery at two pixels a frame, devils that only weapon C
 * hurts entering from alternate sides, a volt plane, more devils, and a boss that no shot hurts,
 * with faster scenery once the boss is engaged.
 */
#include "stages/Stage2.h"

#include "bosses/Boss2.h"
#include "enemies/DarkDiable.h"
#include "enemies/DarkVoltaPlane.h"
#include "engine/Graphics.h"
#include "engine/Playfield.h"
#include "engine/Random.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

namespace {

// Odd slots enter from the right edge, even ones from the left.
Position devilEntry(int slot) {
    // A left entry starts one body width left of the playfield, so it is fully outside.
    const int x = slot % 2 == 1 ? Playfield::right : Playfield::left - DarkDiable::body.w;
    return {x, randomBelow(200)};
}

}  // namespace

StageSetup Stage2::setup() const {
    return {
        .introCard = "./Images/Fond/Fond2.png",
        .scenery = {"./Images/Scroll/Scroll2/Scroll2.png", "./Images/Scroll/Scroll2/Scroll2.png",
                    "./Images/Scroll/Scroll2/Scroll2a.png", "./Images/Scroll/Scroll2/Scroll2a.png"},
        .sceneryMode = ScrollingBackground::WrapScroll,
        .sceneryStep = 2,
        .clearSceneryStep = 1,
        .stageMusic = "Sound/Happy.ogg",
        .bossMusic = "Sound/Boss.ogg",
        .originOffsetMs = 4000,
    };
}

std::unique_ptr<SpriteSet> Stage2::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkDiable::files});
}

void Stage2::spawn(Schedule& schedule, Uint32 origin) const {
    for (int i = 0; i <= 34; ++i) {
        // Devils 0 to 34 arrive every second, from origin+1000 to origin+35000; slot 35 is the
        // volt plane at origin+37000.
        schedule.add<DarkDiable>(devilEntry(i), origin + 1000 * (i + 1)).setColour(ShotColour::WeaponC);
    }
    schedule.add<DarkVoltaPlane>({203, -216}, origin + 37000);
    for (int i = 36; i <= 73; ++i) {
        // Skipping i 35 keeps the sides alternating. These devils arrive from origin+60000 to
        // origin+97000, and the boss comes 10 s later.
        schedule.add<DarkDiable>(devilEntry(i), origin + 23000 + 1000 * (i + 1)).setColour(ShotColour::WeaponC);
    }
    schedule.addBoss<Boss2>(centredAbove(Boss2::body), origin + 107000).setColour(ShotColour::None);
}

void Stage2::drawScenery(ScrollingBackground& background, int step, bool bossEngaged) {
    background.update(bossEngaged ? 4 : step);
}
