/*
 * Sets up the sixth stage: a dense stream of 509 metroids, then a boss centred just above the
 * screen, with heroTestsStopAtHit set in its setup.
 */
#include "stages/Stage6.h"

#include "bosses/Boss6.h"
#include "enemies/DarkMetroid.h"
#include "engine/Graphics.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

StageSetup Stage6::setup() const {
    return {
        .introCard = "./Images/Fond/Fond6.png",
        .scenery = {"./Images/Scroll/Scroll6/Scroll6.png", "./Images/Scroll/Scroll6/Scroll6.png",
                    "./Images/Scroll/Scroll6/Scroll6a.png", "./Images/Scroll/Scroll6/Scroll6a.png"},
        .sceneryMode = ScrollingBackground::WrapScroll,
        .sceneryStep = 3,
        .clearSceneryStep = 1,
        .stageMusic = "Sound/Metroid.ogg",
        .bossMusic = "Sound/Boss1.ogg",
        .originOffsetMs = 2000,
        .heroTestsStopAtHit = true,
    };
}

std::unique_ptr<SpriteSet> Stage6::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkMetroid::files});
}

void Stage6::spawn(Schedule& schedule, Uint32 origin) const {
    // Metroids arrive every 100 ms, from origin+6100 to origin+56900, and the boss follows at
    // origin+63000.
    for (int i = 0; i <= 508; ++i)
        schedule.add<DarkMetroid>(top(DarkMetroid::body), origin + 6100 + 100 * i);
    schedule.addBoss<Boss6>(centredAbove(Boss6::body), origin + 63000);
}
