#include "stages/Stage7.h"

#include "bosses/Boss7.h"
#include "enemies/DarkAvionDuo.h"
#include "enemies/DarkSoldat.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "stages/Schedule.h"

StageSetup Stage7::setup() const {
    StageSetup setup = {
        "./Images/Fond/Fond7.png",
        {"./Images/Scroll/Scroll7/Usine.png", "./Images/Scroll/Scroll7/Usine1.png",
         "./Images/Scroll/Scroll7/Usine.png", "./Images/Scroll/Scroll7/Usine2.png"},
        0, makeRect(0, 0, 640, 480), false,
        6, 1,
        "Sound/Usine.ogg", "Sound/Boss3.ogg",
        60, 2000,
    };
    setup.heroTestsStopAtHit = true;
    return setup;
}

SpriteSet* Stage7::createSpriteSet() const { return new SpriteSet({DarkAvionDuo::files(), DarkSoldat::files()}); }

void Stage7::spawn(Enemy** slots, SpriteSet& sprites, Uint32 origin) const {
    for (int i = 0; i <= 29; ++i)
        slots[i] = new DarkAvionDuo(screen, sprites, top(92, 124), 40, 25, origin + 7000 + 1000 * i);
    for (int i = 30; i <= 58; ++i) {
        // Every soldier draws a row for the right edge; even slots draw
        // another and enter from the left instead.
        SDL_Rect rect = makeRect(502, randomBelow(150), 74, 75);
        if (i % 2 == 0) rect = makeRect(138 - 74, randomBelow(200), 74, 75);
        slots[i] = new DarkSoldat(screen, sprites, rect, 33, 33, origin + 7000 + 1000 * i);
    }
    slots[59] = new Boss7(screen, 138 - 300, 120 - 208 / 2, 300, 208, 60, 40, origin + 72000);
}
