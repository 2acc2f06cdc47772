/*
 * Sets up the first stage: tall scenery revealed one pixel a frame, the birds' sprite set, and a
 * schedule of 44 birds in two runs followed by the boss.
 */
#include "stages/Stage1.h"

#include "bosses/Boss1.h"
#include "enemies/DarkBird.h"
#include "engine/Graphics.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

StageSetup Stage1::setup() const {
    return {
        .introCard = "./Images/Fond/Fond1.png",
        .scenery = {"./Images/Scroll/Scroll1/Scroll1.png", "./Images/Scroll/Scroll1/Scroll1.png",
                    "./Images/Scroll/Scroll1/Scroll2.png", "./Images/Scroll/Scroll1/Scroll2.png"},
        .sceneryMode = ScrollingBackground::TallReveal,
        .sceneryRect = makeRect(0, -2720, 640, 3200),
        .sceneryStep = 1,
        .clearSceneryStep = 1,
        .stageMusic = "Sound/DeadTown.ogg",
        .bossMusic = "Sound/Boss.ogg",
        .originOffsetMs = 8000,
    };
}

std::unique_ptr<SpriteSet> Stage1::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkBird::files});
}

void Stage1::spawn(Schedule& schedule, Uint32 origin) const {
    // Birds 0 to 30 arrive every 500 ms, from origin+500 to origin+15500.
    for (int i = 0; i <= 30; ++i)
        schedule.add<DarkBird>(top(DarkBird::body), origin + 500 * (i + 1));
    // Slots 31 to 43 keep the 500 ms spacing after a 6500 ms gap, so they arrive from origin+22500
    // to origin+28500, while the boss is given origin+20500.
    for (int i = 31; i <= 43; ++i)
        schedule.add<DarkBird>(top(DarkBird::body), origin + 500 * (i + 1) + 6500);
    schedule.addBoss<Boss1>(centredAbove(Boss1::body), origin + 20500);
}
