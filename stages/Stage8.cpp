#include "stages/Stage8.h"

#include <string>

#include "bosses/Boss8.h"
#include "enemies/SpriteSet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "stages/ScrollingBackground.h"

namespace {
const SDL_Rect playfield = makeRect(138, 0, 364, 480);
}  // namespace

StageSetup Stage8::setup() const {
    const char* stars = "./Images/Scroll/Scroll8/Etoile.png";
    StageSetup setup = {
        "./Images/Fond/Fond8.png",
        {stars, stars, stars, stars},
        0, makeRect(0, 0, 640, 480), false,
        6, 0,  // the stars scroll only from the cue on; the stage-clear sequence shows white
        "Sound/PreludeLast.ogg", "Sound/BossLast.ogg",
        1, 4000,
    };
    setup.bossAimsAtHero = true;
    setup.bossMusicStart = StageSetup::AtCueAfterFade;
    return setup;
}

// Only a boss: an empty set loads nothing.
SpriteSet* Stage8::createSpriteSet() const { return new SpriteSet({}); }

void Stage8::spawn(Enemy** slots, SpriteSet&, Uint32 origin) const {
    slots[0] = new Boss8(screen, 320 - 364 / 2, 1 - 390, 364, 390, 25, 10, origin + 16000);
    slots[0]->setColour(4);  // nothing hurts it until it opens
}

void Stage8::loadExtraImages() {
    blanc = loadImage("./Images/Scroll/Scroll3/Blanc.png");
    for (int i = 0; i < 7; ++i) {
        std::string name = "./Images/Scroll/Scroll8/Eternity" + (i == 0 ? std::string() : std::to_string(i)) + ".png";
        eternity[i] = loadImage(name.c_str());
    }
    pulse = Pulse();
}

void Stage8::freeExtraImages() {
    freeImage(blanc);
    for (SDL_Surface*& image : eternity) freeImage(image);
}

void Stage8::drawScenery(ScrollingBackground& background, int step, bool) {
    if (cueSeen) {
        background.update(step);
        return;
    }
    blitAt(pulse.counter < 0 ? blanc : eternity[pulse.image()], screen, playfield);
    pulse.advance();
}

void Stage8::drawClearScenery(ScrollingBackground&, int) { blitAt(blanc, screen, playfield); }
