/*
 * Defines stage 9, which has only Boss9, at a fixed point 2.5 s after the schedule's origin. The
 * scenery object is never drawn. Before the cue, drawScenery paints the plain picture. From the
 * cue on, it paints the mask that the pulse chooses. There is no stage music, because stageMusic
 * stays null. The boss music starts looping at the cue with no fade first. Without a skipScenery
 * override, the base version is used with a step of 0.
 */
#include "stages/Stage9.h"

#include <string>

#include "bosses/Boss9.h"
#include "enemies/SpriteSet.h"
#include "engine/Assets.h"
#include "engine/Graphics.h"
#include "engine/Settings.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

StageSetup Stage9::setup() const {
    const char* stars = "./Images/Scroll/Scroll8/Etoile.png";
    return {
        .introCard = "./Images/Fond/Fond9.png",
        .scenery = {stars, stars, stars, stars},
        .sceneryMode = ScrollingBackground::WrapScroll,
        // The background object is never shown.
        .sceneryStep = 0,
        .clearSceneryStep = 0,
        .bossMusic = "Sound/Final.ogg",
        .originOffsetMs = 4000,
        .bossAimsAtHero = true,
        .firstPauseMs = 2000,
        .bossMusicStart = StageSetup::AtCue,
    };
}

// Only a boss: an empty set loads nothing.
std::unique_ptr<SpriteSet> Stage9::createSpriteSet() const {
    return std::make_unique<SpriteSet>(std::vector<SpriteType>{});
}

void Stage9::spawn(Schedule& schedule, Uint32 origin) const {
    // Untouchable until it wakes.
    schedule.addBoss<Boss9>({297, 215}, origin + 2500).setColour(ShotColour::None);
}

void Stage9::loadExtraImages() {
    blanc = loadImage("./Images/Scroll/Scroll3/Blanc.png");
    masks = loadNumbered("./Images/Scroll/Scroll9/Masque", 7);
    // Reset on each run, so the mask starts again from its first picture.
    pulse = Pulse();
}

void Stage9::freeExtraImages() {
    blanc.reset();
    masks = {};
}

void Stage9::drawScenery(ScrollingBackground&, int, bool) {
    if (!cueSeen) {
        drawOnPlayfield(blanc);
        return;
    }
    // The mask holds its first picture while the counter waits, 105 frames in all.
    drawOnPlayfield(masks[pulse.shownImage(gameSettings().reducedFlashing)]);
    // Unlike stage 8, the pulse only advances from the cue on; before the cue it stands still.
    pulse.advance();
}

void Stage9::drawClearScenery(ScrollingBackground&, int) { drawOnPlayfield(blanc); }
