#include "stages/Stage2.h"

#include "bosses/Boss2.h"
#include "enemies/DarkDiable.h"
#include "enemies/DarkVoltaPlane.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "stages/ScrollingBackground.h"

namespace {

// Odd slots enter from the right edge, even ones from the left.
SDL_Rect devilEntry(int slot) {
    const int w = 41, h = 40;
    return makeRect(slot % 2 == 1 ? 502 : 138 - w, randomBelow(200), w, h);
}

}  // namespace

StageSetup Stage2::setup() const {
    StageSetup setup = {
        "./Images/Fond/Fond2.png",
        {"./Images/Scroll/Scroll2/Scroll2.png", "./Images/Scroll/Scroll2/Scroll2.png",
         "./Images/Scroll/Scroll2/Scroll2a.png", "./Images/Scroll/Scroll2/Scroll2a.png"},
        0, makeRect(0, 0, 640, 480), false,
        2, 1,
        "Sound/Happy.ogg", "Sound/Boss.ogg",
        75, 4000,
    };
    return setup;
}

SpriteSet* Stage2::createSpriteSet() const { return new SpriteSet({DarkDiable::files()}); }

void Stage2::spawn(Enemy** slots, SpriteSet& sprites, Uint32 origin) const {
    for (int i = 0; i <= 34; ++i) {
        slots[i] = new DarkDiable(screen, sprites, devilEntry(i), 18, 18, origin + 1000 * (i + 1));
        slots[i]->setColour(2);
    }
    slots[35] = new DarkVoltaPlane(screen, makeRect(203, -216, 234, 217), 60, 30, origin + 37000);
    for (int i = 36; i <= 73; ++i) {
        slots[i] = new DarkDiable(screen, sprites, devilEntry(i), 18, 18, origin + 23000 + 1000 * (i + 1));
        slots[i]->setColour(2);
    }
    slots[74] = new Boss2(screen, 320 - 394 / 2, 1 - 194, 394, 194, 20, 20, origin + 107000);
    slots[74]->setColour(4);
}

void Stage2::drawScenery(ScrollingBackground& background, int step, bool bossEngaged) {
    background.update(bossEngaged ? 4 : step);
}
