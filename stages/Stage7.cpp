/*
 * Defines stage 7 for the shared stage loop. setup gives its pictures, wrapping scenery, music and
 * timings, and createSpriteSet loads the sprites of its two enemy kinds. spawn fills the schedule
 * in slot order: 30 DarkAvionDuo, then 29 DarkSoldat, then Boss7 in the last slot, which is where
 * the loop looks for the boss.
 */
#include "stages/Stage7.h"

#include "bosses/Boss7.h"
#include "enemies/DarkAvionDuo.h"
#include "enemies/DarkSoldat.h"
#include "engine/Graphics.h"
#include "engine/Playfield.h"
#include "engine/Random.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

StageSetup Stage7::setup() const {
    return {
        .introCard = "./Images/Fond/Fond7.png",
        .scenery = {"./Images/Scroll/Scroll7/Usine.png", "./Images/Scroll/Scroll7/Usine1.png",
                    "./Images/Scroll/Scroll7/Usine.png", "./Images/Scroll/Scroll7/Usine2.png"},
        .sceneryMode = ScrollingBackground::WrapScroll,
        .sceneryStep = 6,
        .clearSceneryStep = 1,
        .stageMusic = "Sound/Usine.ogg",
        .bossMusic = "Sound/Boss3.ogg",
        .originOffsetMs = 2000,
        .heroTestsStopAtHit = true,
    };
}

std::unique_ptr<SpriteSet> Stage7::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{DarkAvionDuo::files, DarkSoldat::files});
}

void Stage7::spawn(Schedule& schedule, Uint32 origin) const {
    // Thirty planes, one a second, due from origin + 7000 for i = 0 up to origin + 36000 for i =
    // 29.
    for (int i = 0; i <= 29; ++i)
        schedule.add<DarkAvionDuo>(top(DarkAvionDuo::body), origin + 7000 + 1000 * i);
    // The soldiers keep the same one-second spacing after the planes: i = 30 is due at origin +
    // 37000 and i = 58 at origin + 65000, 29 in all.
    for (int i = 30; i <= 58; ++i) {
        // Every soldier draws a row for the right edge; even slots draw
        // another and enter from the left instead.
        Position at = {Playfield::right, randomBelow(150)};
        // Taking away the body's width puts the soldier wholly outside the playfield's left edge.
        if (i % 2 == 0) at = {Playfield::left - DarkSoldat::body.w, randomBelow(200)};
        schedule.add<DarkSoldat>(at, origin + 7000 + 1000 * i);
    }
    // Added last, seven seconds after the last soldier; its y centres the body on row 120, and its
    // x puts it just left of the playfield.
    schedule.addBoss<Boss7>({Playfield::left - Boss7::body.w, 120 - Boss7::body.h / 2}, origin + 72000);
}
