/*
 * Drives a stage through the virtual input seam. `autopilot`, called on each delay, releases its
 * keys, steers toward the centre of the last enemy slot (x 320 when that slot is empty) and
 * presses the weapon key matching that enemy's colour. `recordStageOneByAutopilot` hooks it in and
 * records stage 1 played with 99999 lives.
 */
#include "Autopilot.h"

#include <memory>

#include "enemies/Enemy.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include "replay/ReplayRecorder.h"
#include "stages/StageCatalogue.h"
#include "stages/StageLoop.h"

void autopilot(VirtualSeam& seam, const StageLoop& stage) {
    const Hero* hero = stage.getHero();
    if (!hero || stage.getSlots().empty()) return;
    const Enemy* boss = stage.getSlots().back().get();
    int wanted = boss ? boss->getRect().x + boss->getRect().w / 2 : 320;
    int centre = hero->getRect().x + 14;
    // Releasing all five keys first means a press lasts only one delay, so the hero stops once it
    // is within two pixels of the target.
    for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d}) seam.release(key);
    if (wanted < centre - 2) seam.press(SDLK_LEFT);
    if (wanted > centre + 2) seam.press(SDLK_RIGHT);
    const ShotColour colour = boss ? boss->getColour() : ShotColour::WeaponA;
    seam.press(colour == ShotColour::WeaponB ? SDLK_f : colour == ShotColour::WeaponC ? SDLK_d : SDLK_g);
}

Replay recordStageOneByAutopilot(SDL_Surface* screen) {
    VirtualSeam seam;
    std::unique_ptr<StageLoop> stage(createStage(1, screen, 13));
    stage->setLives(99999);
    stage->setScore(0);
    seam.onDelay = [&](long) { autopilot(seam, *stage); };
    ReplayRecorder recorder(Replay::StageSelect, 1, 99999, 0, false);
    stage->run();
    return recorder.finish(1, stage->getResult(), stage->getScore());
}
