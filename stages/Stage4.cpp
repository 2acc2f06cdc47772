/*
 * Sets up the fourth stage: fourteen bombers that only weapon A hurts, then 52 city planes that
 * only weapon C hurts, placed on random rows in one of two fixed columns, then a boss centred 20
 * rows down.
 */
#include "stages/Stage4.h"

#include "bosses/Boss4.h"
#include "enemies/DarkCityPlane.h"
#include "enemies/DarkPlane.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

StageSetup Stage4::setup() const {
    return {
        .introCard = "./Images/Fond/Fond4.png",
        .scenery = {"./Images/Scroll/Scroll4/Scroll4.png", "./Images/Scroll/Scroll4/Scroll4.png",
                    "./Images/Scroll/Scroll4/Scroll4a.png", "./Images/Scroll/Scroll4/Scroll4a.png"},
        .sceneryMode = ScrollingBackground::WrapScroll,
        .sceneryStep = 3,
        .clearSceneryStep = 1,
        .stageMusic = "Sound/City.ogg",
        .bossMusic = "Sound/Boss.ogg",
        .originOffsetMs = 4000,
    };
}

std::unique_ptr<SpriteSet> Stage4::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkPlane::files, DarkCityPlane::files});
}

void Stage4::spawn(Schedule& schedule, Uint32 origin) const {
    for (int i = 0; i <= 13; ++i) {
        // Bombers arrive every 2 s, from origin+2000 to origin+28000.
        schedule.add<DarkPlane>(top(DarkPlane::body), origin + 2000 * (i + 1)).setColour(ShotColour::WeaponA);
    }
    for (int i = 14; i <= 65; ++i) {
        // The row is drawn before the side: 103 or 501.
        int y = randomBelow(279) - 72 + 200;
        int x = randomBelow(2) * 398 + 103;
        // City planes arrive every second, from origin+29000 to origin+80000, and the boss follows
        // at origin+91000.
        schedule.add<DarkCityPlane>({x, y}, origin + 14000 + 1000 * (i + 1)).setColour(ShotColour::WeaponC);
    }
    schedule.addBoss<Boss4>(centred(Boss4::body, 20), origin + 91000);
}
