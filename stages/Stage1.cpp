#include "stages/Stage1.h"

#include "bosses/Boss1.h"
#include "enemies/DarkBird.h"
#include "engine/Graphics.h"
#include "stages/Schedule.h"

StageSetup Stage1::setup() const {
    return {
        "./Images/Fond/Fond1.png",
        {"./Images/Scroll/Scroll1/Scroll1.png", "./Images/Scroll/Scroll1/Scroll1.png",
         "./Images/Scroll/Scroll1/Scroll2.png", "./Images/Scroll/Scroll1/Scroll2.png"},
        2, makeRect(0, -2720, 640, 3200), false,
        1, 1,
        "Sound/DeadTown.ogg", "Sound/Boss.ogg",
        45, 8000,
    };
}

SpriteSet* Stage1::createSpriteSet() const { return new SpriteSet({DarkBird::files()}); }

void Stage1::spawn(Enemy** slots, SpriteSet& sprites, Uint32 origin) const {
    for (int i = 0; i <= 30; ++i)
        slots[i] = new DarkBird(screen, sprites, top(62, 45), 28, 20, origin + 500 * (i + 1));
    for (int i = 31; i <= 43; ++i)
        slots[i] = new DarkBird(screen, sprites, top(62, 45), 28, 20, origin + 500 * (i + 1) + 6500);
    slots[44] = new Boss1(screen, 320 - 42 / 2, 1 - 56, 42, 56, 15, 20, origin + 20500);
}
