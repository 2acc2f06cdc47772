#include "stages/Stage5.h"

#include "bosses/Boss5.h"
#include "enemies/DarkAlien.h"
#include "enemies/DarkBloc.h"
#include "enemies/DarkFleche.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "stages/Schedule.h"

namespace {

// An arrow rises from the bottom row, near the left edge or, on a coin toss,
// near the right one.
SDL_Rect arrowFromBelow() {
    SDL_Rect rect = makeRect(randomBelow(100) + 138, 479, 64, 81);
    if (randomBelow(2) == 1) rect = makeRect(502 - randomBelow(100) - 64, 479, 64, 81);
    return rect;
}

// The last aliens come from any side: the top rectangle is drawn first
// whatever side is then chosen.
SDL_Rect alienFromAnySide() {
    SDL_Rect rect = top(48, 48);
    switch (randomBelow(4)) {
    case 1:
        rect = makeRect(randomBelow(316) + 138, 479, 48, 48);
        break;
    case 2:
        rect = makeRect(139 - 48, randomBelow(432), 48, 48);
        break;
    case 3:
        rect = makeRect(501, randomBelow(432), 48, 48);
        break;
    default:
        break;
    }
    return rect;
}

}  // namespace

StageSetup Stage5::setup() const {
    StageSetup setup = {
        "./Images/Fond/Fond5.png",
        {"./Images/Scroll/Scroll5/Scroll5.png", "./Images/Scroll/Scroll5/Scroll5.png",
         "./Images/Scroll/Scroll5/Scroll5a.png", "./Images/Scroll/Scroll5/Scroll5a.png"},
        0, makeRect(0, 0, 640, 480), false,
        2, 1,
        "Sound/Tranquilizer.ogg", "Sound/Boss1.ogg",
        568, 8000,
    };
    return setup;
}

SpriteSet* Stage5::createSpriteSet() const {
    return new SpriteSet({DarkAlien::files(), DarkFleche::files(), DarkBloc::files()});
}

void Stage5::spawn(Enemy** slots, SpriteSet& sprites, Uint32 origin) const {
    // Each wave starts from where the one before it left off: the last start
    // time (L1, L2, L3) and the slot after it (I1, I2, I3), written as they go.
    Uint32 last1 = 0, last2 = 0, last3 = 0;
    int next1 = 0, next2 = 0, next3 = 0;
    for (int i = 0; i <= 124; ++i)
        slots[i] = new DarkAlien(screen, sprites, top(48, 48), 20, 20, origin + 500 * (i + 1));
    for (int i = 125; i <= 299; ++i) {
        const Uint32 start = origin + 200 * (i + 1);
        slots[i] = new DarkBloc(screen, sprites, top(30, 30), 15, 15, start);
        last1 = start;
        next1 = i + 1;
    }
    for (int i = 300; i <= 314; ++i) {
        const Uint32 start = last1 + 2000 * (i - next1 + 1);
        slots[i] = new DarkFleche(screen, sprites, arrowFromBelow(), 25, 20, start);
        last2 = start;
        next2 = i + 1;
    }
    for (int i = 315; i <= 499; ++i) {
        const Uint32 start = last2 + 1000 + 150 * (i + 1 - next2);
        slots[i] = new DarkBloc(screen, sprites, top(30, 30), 15, 15, start);
        last3 = start;
        next3 = i + 1;
    }
    for (int i = 500; i <= 539; ++i) {
        const Uint32 start = last3 + 3500 + 500 * (i - next3);
        slots[i] = new DarkAlien(screen, sprites, alienFromAnySide(), 20, 20, start);
        last1 = start;
        next1 = i + 1;
    }
    for (int i = 540; i <= 566; ++i)
        slots[i] = new DarkFleche(screen, sprites, arrowFromBelow(), 25, 20, last1 + 1000 * (i - next1 + 1));
    for (int i = 0; i <= 566; ++i) slots[i]->setColour(4);
    slots[567] = new Boss5(screen, 320 - 314 / 2, 1, 314, 344, 60, 25, origin + 181000);
}
