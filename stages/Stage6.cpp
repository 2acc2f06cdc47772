#include "stages/Stage6.h"

#include "bosses/Boss6.h"
#include "enemies/DarkMetroid.h"
#include "engine/Graphics.h"
#include "stages/Schedule.h"

StageSetup Stage6::setup() const {
    StageSetup setup = {
        "./Images/Fond/Fond6.png",
        {"./Images/Scroll/Scroll6/Scroll6.png", "./Images/Scroll/Scroll6/Scroll6.png",
         "./Images/Scroll/Scroll6/Scroll6a.png", "./Images/Scroll/Scroll6/Scroll6a.png"},
        0, makeRect(0, 0, 640, 480), false,
        3, 1,
        "Sound/Metroid.ogg", "Sound/Boss1.ogg",
        510, 2000,
    };
    setup.heroTestsStopAtHit = true;
    return setup;
}

SpriteSet* Stage6::createSpriteSet() const { return new SpriteSet({DarkMetroid::files()}); }

void Stage6::spawn(Enemy** slots, SpriteSet& sprites, Uint32 origin) const {
    for (int i = 0; i <= 508; ++i)
        slots[i] = new DarkMetroid(screen, sprites, top(32, 29), 13, 5, origin + 6100 + 100 * i);
    slots[509] = new Boss6(screen, 320 - 82 / 2, 1 - 89, 82, 89, 35, 28, origin + 63000);
}
