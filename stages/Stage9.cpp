#include "stages/Stage9.h"

#include <string>

#include "bosses/Boss9.h"
#include "enemies/SpriteSet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "stages/ScrollingBackground.h"

namespace {
const SDL_Rect playfield = makeRect(138, 0, 364, 480);
}  // namespace

StageSetup Stage9::setup() const {
    const char* stars = "./Images/Scroll/Scroll8/Etoile.png";
    StageSetup setup = {
        "./Images/Fond/Fond9.png",
        {stars, stars, stars, stars},
        0, makeRect(0, 0, 640, 480), false,
        0, 0,  // the background object is never shown
        nullptr, "Sound/Final.ogg",
        1, 4000,
    };
    setup.bossAimsAtHero = true;
    setup.firstPauseMs = 2000;
    setup.bossMusicStart = StageSetup::AtCue;
    return setup;
}

// Only a boss: an empty set loads nothing.
SpriteSet* Stage9::createSpriteSet() const { return new SpriteSet({}); }

void Stage9::spawn(Enemy** slots, SpriteSet&, Uint32 origin) const {
    slots[0] = new Boss9(screen, 297, 215, 48, 48, 8, 6, origin + 2500);
    slots[0]->setColour(4);  // untouchable until it wakes
}

void Stage9::loadExtraImages() {
    blanc = loadImage("./Images/Scroll/Scroll3/Blanc.png");
    for (int i = 0; i < 7; ++i) {
        std::string name = "./Images/Scroll/Scroll9/Masque" + (i == 0 ? std::string() : std::to_string(i)) + ".png";
        masks[i] = loadImage(name.c_str());
    }
    pulse = Pulse();
}

void Stage9::freeExtraImages() {
    freeImage(blanc);
    for (SDL_Surface*& image : masks) freeImage(image);
}

void Stage9::drawScenery(ScrollingBackground&, int, bool) {
    if (!cueSeen) {
        blitAt(blanc, screen, playfield);
        return;
    }
    // The mask holds its first picture while the counter waits, 105 frames in all.
    blitAt(masks[pulse.image()], screen, playfield);
    pulse.advance();
}

void Stage9::drawClearScenery(ScrollingBackground&, int) { blitAt(blanc, screen, playfield); }
