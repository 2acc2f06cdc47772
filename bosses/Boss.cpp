/*
 * Runs a boss from its table of phase rows and draws it. Each update first runs the current phase
 * (a transition frame, a build-up step, or the row's image, volley, voice and move). It then
 * either plays the death cycle or draws the image set picked by the display state, and steps the
 * boss's bullets. hitTest feeds back into that state through damage, the flash and the dying
 * state. Subclasses add volleys through fire and per-phase behaviour through phaseExtras and
 * endExtras.
 */
#include "bosses/Boss.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Assets.h"
#include "engine/AudioChannel.h"
#include "engine/Graphics.h"
#include "engine/Playfield.h"
#include "engine/Seam.h"
#include "engine/Settings.h"

// Entering phase 0 here sets phaseLength before the first update, so every script needs a phase 0
// row or rowFor stops the program.
Boss::Boss(SDL_Surface* screen, Position at, const Body& body, Uint32 startTicks,
           const BossConstants& constants, const std::vector<PhaseRow>& script, int idleImageA, int idleImageB)
    : Enemy(at, body, startTicks, constants.points), screen(screen),
      hitPoints(constants.hitPoints), maxHitPoints(constants.hitPoints),
      bullets(constants.bulletCapacity),
      explosionStrip(loadImageKeyed(constants.explosion.strip, constants.explosion.key[0],
                                    constants.explosion.key[1], constants.explosion.key[2])),
      explosionSound(loadSound("Sound/Explosion_Boss.wav")),
      death({.image = explosionStrip,
             .sound = explosionSound,
             .frameW = constants.explosion.frameW,
             .frameH = constants.explosion.frameH,
             .periodMs = constants.explosion.periodMs,
             .steps = constants.explosion.steps}),
      script(script), idleImageA(idleImageA), idleImageB(idleImageB),
      colourAware(constants.colourAware), leavesField(constants.leavesField) {
    voiceSound = loadSound(constants.voiceSound.c_str());
    shotSound = loadSound("Sound/Shot2.wav");
    enter(0);
}

// Renumbers the states after the two-state setup: a hit leads to Flash (drawn from flashSet), and
// a flash falls back to Transformed (the body set). displayState keeps 0, which is also
// FourStates::Normal, so the boss starts by building itself up.
Boss::Boss(SDL_Surface* screen, Position at, const Body& body, Uint32 startTicks,
           const BossConstants& constants, const std::vector<PhaseRow>& script, const FourStates& four)
    : Boss(screen, at, body, startTicks, constants, script, 0, 0) {
    fourStates = true;
    buildUpEvery = four.buildUpEvery;
    bodyEvery = four.bodyEvery;
    flashState = FourStates::Flash;
    restState = FourStates::Transformed;
    dyingState = FourStates::Dying;
}

// A flash draws flashImages at the current imageIndex, so the flash list needs an entry at every
// index that is shown from images.
void Boss::loadImages(const std::vector<std::string>& normal, const Uint8 normalKey[3],
                      const std::vector<std::string>& flash, const Uint8 flashKey[3]) {
    for (const std::string& path : normal)
        images.push_back(loadImageKeyed(path.c_str(), normalKey[0], normalKey[1], normalKey[2]));
    for (const std::string& path : flash)
        flashImages.push_back(loadImageKeyed(path.c_str(), flashKey[0], flashKey[1], flashKey[2]));
}

void Boss::loadImages(const std::vector<std::string>& buildUp, const Uint8 buildUpKey[3],
                      const std::vector<std::string>& body, const Uint8 bodyKey[3],
                      const std::vector<std::string>& flash, const Uint8 flashKey[3]) {
    loadImages(buildUp, buildUpKey, body, bodyKey);
    for (const std::string& path : flash)
        flashSet.push_back(loadImageKeyed(path.c_str(), flashKey[0], flashKey[1], flashKey[2]));
}

// Returns the index of the pair just added: 0 after the first call, 1 after the second.
int Boss::addBulletImages(const char* pathA, const char* pathB) {
    bulletImages.push_back(loadBitmapKeyed(pathA, 0, 0, 0));
    bulletImages.push_back(loadBitmapKeyed(pathB, 0, 0, 0));
    return static_cast<int>(bulletImages.size()) / 2 - 1;
}

// For max 500 the thresholds are 0, 84, 167, 250, 334 and 417, so 500 hit points give 6, 300 give
// 4, and 0 or less give 0.
int Boss::lifeLevelFor(int hp, int max) {
    int level = 0;
    for (int k = 0; k < 6; ++k) {
        int threshold = (max * k + 5) / 6;  // ceil for non-negative values
        if (hp > threshold) ++level;
    }
    return level;
}

// Rows are tried in table order, so a guarded row must come before the fallback row of its phase.
// Phases outside 0 to 63 never match, which keeps the shift in enter within 64 bits.
const PhaseRow& Boss::rowFor(int wanted) const {
    for (const PhaseRow& row : script)
        if (row.phase == wanted && wanted >= 0 && wanted < 64 && guardHolds(row)) return row;
    std::fprintf(stderr, "Boss script has no phase %d\n", wanted);
    std::abort();
}

bool Boss::guardHolds(const PhaseRow& row) const {
    return (!row.whileAbove || hitPoints > *row.whileAbove) && (!row.whileAtMost || hitPoints <= *row.whileAtMost);
}

// Both ends are inclusive, and overlapping stretches add up.
void Boss::stepAlong(const Path& path, int frame, int& dx, int& dy) {
    for (const Stretch& s : path) {
        if (frame >= s.from && frame <= s.to) {
            dx += s.dx;
            dy += s.dy;
        }
    }
}

// A phase of length L takes L + 1 updates: frames 0 to L - 1 run the row, and the update where
// phaseFrame reaches L runs only the transition.
void Boss::runScript() {
    if (hitPoints <= 0) return;
    const PhaseRow& row = rowFor(phase);
    if (phaseFrame == phaseLength) {
        endPhase(row);  // a transition frame does not move
        return;
    }
    if (fourStates && displayState == FourStates::Normal) {
        buildUp();  // all a boss does while it builds itself up
        return;
    }
    if (row.attackMode >= 0) attackMode = row.attackMode;
    if (row.idle) animate();
    // With fireEvery 20 and fireUntil 300, volleys leave on phase frames 0, 20, ..., 300, sixteen
    // in all.
    if (row.fireEvery > 0 && phaseFrame % row.fireEvery == 0 &&
        (row.fireUntil < 0 || phaseFrame <= row.fireUntil))
        fire();  // from where the boss stood at the start of the frame
    if (row.voiceFirst && phaseFrame == 0) playSound(AudioChannel::bossVoice, voiceSound);
    int dx = row.dx, dy = row.dy;
    phaseExtras(row, dx, dy);
    if (row.path) stepAlong(*row.path, phaseFrame, dx, dy);
    ++phaseFrame;
    moveBy(dx, dy);
}

// buildUpEvery is a divisor and must be positive. The image also advances on frame 0: starting
// from image 0 with four images and buildUpEvery 5, frames 0, 5 and 10 show images 1, 2 and 3, and
// frame 15 keeps 3 and forces the transition.
void Boss::buildUp() {
    if (phaseFrame == 0) playSound(AudioChannel::bossVoice, voiceSound);
    if (phaseFrame % buildUpEvery == 0 && ++imageIndex == static_cast<int>(images.size())) {
        imageIndex = static_cast<int>(images.size()) - 1;
        phaseFrame = phaseLength;  // the transition runs on the next frame
        return;
    }
    ++phaseFrame;
}

void Boss::animate() {
    if (fourStates) {
        if (phaseFrame % bodyEvery == 0) imageIndex = (imageIndex + 1) % static_cast<int>(flashImages.size());
    } else if (phaseFrame % 8 == 0) {
        imageIndex = imageIndex == idleImageB ? idleImageA : idleImageB;
    }
}

// With repeatTimes 2, the first two ends raise sweepCount to 1 and 2 and go to repeatPhase; the
// third resets it and goes to next. A nextMode is replaced on the next phase's first running frame
// when that row sets its own attackMode.
void Boss::endPhase(const PhaseRow& row) {
    int next = row.next, image = row.image;
    if (row.repeatTimes > 0) {
        if (sweepCount == row.repeatTimes) {
            sweepCount = 0;
        } else {
            ++sweepCount;
            next = row.repeatPhase;
            image = row.repeatImage;
        }
    }
    if (row.atEnd & PhaseRow::Voice) playSound(AudioChannel::bossVoice, voiceSound);
    if (row.atEnd & PhaseRow::Engage) setEngaged();
    if (fourStates && (row.atEnd & PhaseRow::Transform)) displayState = FourStates::Transformed;
    if (row.nextMode >= 0) attackMode = row.nextMode;
    enter(next);
    if (image >= 0) imageIndex = image;
    endExtras(row);
}

// The length comes from the row whose guard holds at entry, and firstLength applies only on the
// first entry into a phase.
void Boss::enter(int next) {
    const PhaseRow& row = rowFor(next);
    const std::uint64_t bit = std::uint64_t{1} << next;
    bool first = !(entered & bit);
    entered |= bit;
    phase = next;
    phaseFrame = 0;
    phaseLength = first && row.firstLength > 0 ? row.firstLength : row.length;
}

void Boss::fireVolley(const Volley& volley) {
    fireVolley(&volley, 1);
}

// Each search resumes at the slot just filled, which is now taken. On running out, bullets already
// placed stay and no sound plays.
void Boss::fireVolley(const Volley* parts, int count) {
    int slot = 0;
    for (int part = 0; part < count; ++part) {
        const Volley& volley = parts[part];
        for (const auto& legs : volley.bullets) {
            slot = freeSlot(slot);
            if (slot < 0) return;  // out of slots: the rest is dropped, silently
            SDL_Rect from = makeRect(rect.x + volley.offsetX, rect.y + volley.offsetY, volley.w, volley.h);
            bullets.place(slot, Bullet(screen, bulletImages[2 * volley.imagePair],
                                       bulletImages[2 * volley.imagePair + 1], from, legs));
        }
    }
    playShotSound();
}

int Boss::freeSlot(int slot) const { return bullets.freeSlot(slot); }

void Boss::playShotSound() {
    playSound(AudioChannel::enemyVolley, shotSound);
}

// The rect is saved before the script moves the boss, so leaving the field is judged on the
// position at the start of the frame.
bool Boss::update() {
    bool stays = true;
    const SDL_Rect before = rect;
    runScript();
    if (leavesField && hitPoints > 0 && outsideField(before)) {
        death.skip();
        displayState = dyingState;
    }
    if (displayState == dyingState) {
        if (death.exploding()) {
            if (death.drawStep(screen, rect)) defeated = true;
        } else if (death.lingerEnds()) {
            stays = false;
        }
    } else {
        // Each living state draws its own array, in declared order.
        const std::vector<OwnedSurface>* sets[3] = {&images, &flashImages, &flashSet};
        // With reduced flashing a boss lights up at most three times a
        // second; the hit counts all the same, only the picture differs.
        int shown = displayState;
        if (displayState == flashState && gameSettings().reducedFlashing && framesSinceFlashShown < flashGapFrames)
            shown = restState;
        // The counter stops at flashGapFrames and restarts at 0 after a shown flash, so flash
        // pictures appear at least 26 frames apart.
        if (shown == flashState) framesSinceFlashShown = 0;
        else if (framesSinceFlashShown < flashGapFrames) ++framesSinceFlashShown;
        blitAt((*sets[shown])[imageIndex], screen, rect);
        if (displayState == flashState) displayState = restState;  // a flash lasts one frame
    }
    bullets.stepAll();
    return stays;
}

bool Boss::outsideField(SDL_Rect at) {
    return at.x + at.w < Playfield::left || at.x > Playfield::right || at.y > 640 || at.y + at.h < Playfield::top;
}

bool Boss::isImmune() const {
    // Before it is engaged every shot is absorbed or flies on; after, only
    // shots of its colour count, and no shot has the colour `None`.
    if (displayState == dyingState) return false;
    return !engaged || (colourAware && colour == ShotColour::None);
}

// Returns the index of the shot that hit, or -1 when the shot flies on; a harmless hit still
// returns the index. A hit that leaves fewer than 1 hit point starts the death cycle instead of a
// flash.
int Boss::hitTest(const BulletPool& shots) {
    if (displayState == dyingState) return -1;
    if (fourStates && !engaged) return -1;  // still building up: the shot flies on
    bool matched = true;
    int index = colourAware ? findColouredBulletHit(shots, matched) : findBulletHit(shots);
    if (index == -1) return -1;
    lastHitHarmless = !engaged || !matched;
    if (lastHitHarmless) return index;  // absorbed without harm
    hitPoints -= shots.at(index)->getDamage();
    lifeLevel = lifeLevelFor(hitPoints, maxHitPoints);
    if (hitPoints < 1) {
        displayState = dyingState;
        death.begin();
    } else {
        displayState = flashState;
    }
    return index;
}
