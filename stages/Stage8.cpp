/*
 * Defines stage 8, where the only enemy is Boss8 and the scenery is done by overrides. Until the
 * boss shows its cue, drawScenery paints the pulse's current picture over the playfield and
 * advances the pulse once a frame. After that, it scrolls the star background instead. skipScenery
 * advances only the pulse, so a practice that starts at the boss sees the glow where it would
 * stand. loadExtraImages must have run before any of these draw.
 */
#include "stages/Stage8.h"

#include <string>

#include "bosses/Boss8.h"
#include "enemies/SpriteSet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Settings.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

StageSetup Stage8::setup() const {
    const char* stars = "./Images/Scroll/Scroll8/Etoile.png";
    return {
        .introCard = "./Images/Fond/Fond8.png",
        .scenery = {stars, stars, stars, stars},
        .sceneryMode = ScrollingBackground::WrapScroll,
        // The stars scroll only from the cue on; the stage-clear sequence shows white.
        .sceneryStep = 6,
        .clearSceneryStep = 0,
        .stageMusic = "Sound/PreludeLast.ogg",
        .bossMusic = "Sound/BossLast.ogg",
        .originOffsetMs = 4000,
        .bossAimsAtHero = true,
        .bossMusicStart = StageSetup::AtCueAfterFade,
    };
}

// Only a boss: an empty set loads nothing.
std::unique_ptr<SpriteSet> Stage8::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{});
}

void Stage8::spawn(Schedule& schedule, Uint32 origin) const {
    // Nothing hurts it until it opens.
    schedule.addBoss<Boss8>(centredAbove(Boss8::body), origin + 16000).setColour(ShotColour::None);
}

void Stage8::loadExtraImages() {
    // Run calls this at the start of each run, so the pictures and a fresh pulse are ready before
    // the first frame.
    blanc = loadImage("./Images/Scroll/Scroll3/Blanc.png");
    eternity = loadNumbered("./Images/Scroll/Scroll8/Eternity", 7);
    pulse = Pulse();
}

void Stage8::freeExtraImages() {
    blanc.reset();
    eternity = {};
}

void Stage8::drawScenery(ScrollingBackground& background, int step, bool) {
    if (cueSeen) {
        background.update(step);
        return;
    }
    // While the pulse's counter is below zero the plain picture is shown; otherwise shownImage
    // picks which of the seven eternity pictures to show, and the reduced-flashing setting affects
    // which one.
    drawOnPlayfield(pulse.counter < 0 ? blanc : eternity[pulse.shownImage(gameSettings().reducedFlashing)]);
    pulse.advance();
}

// Before the cue only the glow moves.
void Stage8::skipScenery(ScrollingBackground&, int, long frames) {
    // The background is left where it is, because the stars scroll only from the cue on.
    for (long k = 0; k < frames; ++k) pulse.advance();
}

void Stage8::drawClearScenery(ScrollingBackground&, int) { drawOnPlayfield(blanc); }
