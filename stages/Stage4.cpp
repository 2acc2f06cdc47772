#include "stages/Stage4.h"

#include "bosses/Boss4.h"
#include "enemies/DarkCityPlane.h"
#include "enemies/DarkPlane.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "stages/Schedule.h"

StageSetup Stage4::setup() const {
    StageSetup setup = {
        "./Images/Fond/Fond4.png",
        {"./Images/Scroll/Scroll4/Scroll4.png", "./Images/Scroll/Scroll4/Scroll4.png",
         "./Images/Scroll/Scroll4/Scroll4a.png", "./Images/Scroll/Scroll4/Scroll4a.png"},
        0, makeRect(0, 0, 640, 480), false,
        3, 1,
        "Sound/City.ogg", "Sound/Boss.ogg",
        67, 4000,
    };
    return setup;
}

SpriteSet* Stage4::createSpriteSet() const { return new SpriteSet({DarkPlane::files(), DarkCityPlane::files()}); }

void Stage4::spawn(Enemy** slots, SpriteSet& sprites, Uint32 origin) const {
    for (int i = 0; i <= 13; ++i) {
        slots[i] = new DarkPlane(screen, sprites, top(164, 107), 75, 10, origin + 2000 * (i + 1));
        slots[i]->setColour(0);
    }
    for (int i = 14; i <= 65; ++i) {
        // The row is drawn before the side: 103 or 501.
        int y = randomBelow(279) - 72 + 200;
        int x = randomBelow(2) * 398 + 103;
        slots[i] = new DarkCityPlane(screen, sprites, makeRect(x, y, 36, 72), 14, 28, origin + 14000 + 1000 * (i + 1));
        slots[i]->setColour(2);
    }
    slots[66] = new Boss4(screen, 320 - 248 / 2, 20, 248, 170, 110, 20, origin + 91000);
}
