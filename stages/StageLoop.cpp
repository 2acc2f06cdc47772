/*
 * Runs a stage for every StageLoop subclass. run loads everything the run needs into a RunParts
 * held by live. It asks the subclass for its setup, sprites and schedule, and can bring the boss
 * forward. It then gives control to play, the frame loop, and afterwards to the game-over or
 * stage-clear sequence chosen by result. Each frame tests the enemies against the hero, then the
 * hero's shots against the enemies, then moves and draws everything. The boss always sits in the
 * last slot. The subclass supplies its own scenery and extra pictures through virtual hooks.
 */
#include "stages/StageLoop.h"

#include <string>

#include "enemies/Enemy.h"
#include "enemies/ImmuneSign.h"
#include "enemies/SpriteSet.h"
#include "engine/Assets.h"
#include "engine/AudioChannel.h"
#include "engine/DigitFont.h"
#include "engine/FrameTimer.h"
#include "engine/GamePad.h"
#include "engine/Input.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "hud/Hud.h"
#include "shots/Deflections.h"
#include "engine/Playfield.h"
#include "engine/Seam.h"
#include "hud/StageReport.h"
#include "hero/Hero.h"
#include "stages/CueMusic.h"
#include "stages/PausePanel.h"
#include "stages/Schedule.h"
#include "stages/ScrollingBackground.h"

namespace {
// With this count, the victory sound plays at frame 100, the report counts down from 355, and the
// tally runs from 372 to the end.
const int clearSequenceFrames = 751;
// Under GAME OVER: the score's plate, its digits centred in the plate's well, NEW BEST below.
const SDL_Rect scorePlateRect = makeRect(menuLayout::scorePlateX, menuLayout::scorePlateY, 0, 0);
const int scoreDigitsX = menuLayout::scorePlateX + menuLayout::scoreWellLeft +
                         (menuLayout::scoreWellWidth - menuLayout::scoreDigitsWidth) / 2;
const int scoreDigitsY = menuLayout::scorePlateY + menuLayout::scoreWellTop;
const SDL_Rect newBestRect = makeRect(menuLayout::newBestX, menuLayout::newBestY, 0, 0);
// Set by run for its duration and restored on return, so a run started inside another leaves the
// outer one recorded again afterwards.
const StageLoop* playing = nullptr;
}  // namespace

// Parts go in the reverse of the order they are declared in: the order a
// finished run lets them go, the scenery first and the sprites last.
struct StageLoop::RunParts {
    // ExtraImages keeps a reference to the stage because its destructor calls back into it.
    explicit RunParts(StageLoop& stage) : extraImages{stage} {}

    // A stage's own pictures go between the game-over pictures and the music.
    struct ExtraImages {
        StageLoop& stage;
        bool loaded = false;
        ~ExtraImages() {
            // Only when loadExtraImages has returned, so a RunParts destroyed before that frees
            // nothing that was never loaded.
            if (loaded) stage.freeExtraImages();
        }
    };

    std::unique_ptr<SpriteSet> sprites;
    OwnedChunk victorySound;
    OwnedMusic gameOverMusic;
    OwnedMusic bossMusic;
    OwnedMusic stageMusic;
    ExtraImages extraImages;
    // What the game-over screen says: the run's score on its plate, NEW BEST.
    std::unique_ptr<DigitFont> scoreDigits;
    OwnedSurface newBestImage;
    OwnedSurface scorePlate;
    ImageSequence gameOverImages;
    OwnedSurface introCard;
    // One entry per scheduled enemy, with the boss last. Finished enemies are reset to null rather
    // than erased, so slot indices never shift.
    std::vector<std::unique_ptr<Enemy>> slots;
    std::unique_ptr<PausePanel> pausePanel;
    std::unique_ptr<GamePad> gamePad;
    std::unique_ptr<StageReport> report;
    std::unique_ptr<Hero> hero;
    std::unique_ptr<Deflections> deflections;
    std::unique_ptr<ImmuneSign> immuneSign;
    std::unique_ptr<Hud> hud;
    std::unique_ptr<FrameTimer> timer;
    std::unique_ptr<ScrollingBackground> background;
};

StageLoop::StageLoop(SDL_Surface* screen, int framePeriodMs) : Stage(screen, framePeriodMs) {}

StageLoop::~StageLoop() = default;

const Hero* StageLoop::getHero() const { return live ? live->hero.get() : nullptr; }

const std::vector<std::unique_ptr<Enemy>>& StageLoop::getSlots() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::unique_ptr<Enemy>> noSlots;
    return live ? live->slots : noSlots;
}

void StageLoop::drawScenery(ScrollingBackground& scenery, int step, bool) { scenery.update(step); }

void StageLoop::drawClearScenery(ScrollingBackground& scenery, int step) { scenery.update(step); }

void StageLoop::skipScenery(ScrollingBackground& scenery, int step, long frames) { scenery.skip(step, frames); }

void StageLoop::drawOnPlayfield(SDL_Surface* image) const {
    blitAt(image, screen, makeRect(Playfield::left, Playfield::top, Playfield::right - Playfield::left,
                                   Playfield::bottom - Playfield::top));
}

ImageSequence StageLoop::loadNumbered(const std::string& stem, int count) {
    ImageSequence images;
    for (int i = 0; i < count; ++i)
        images.add(loadImage((stem + (i == 0 ? std::string() : std::to_string(i)) + ".png").c_str()));
    return images;
}

const StageLoop* StageLoop::inPlay() { return playing; }

void StageLoop::run() {
    // Saved so the stage that was in play before can be restored at the end.
    const StageLoop* outer = playing;
    playing = this;
    const StageSetup config = setup();
    // The start request is used once; clearing it means the next run starts normally unless
    // someone sets it again.
    thisRun = nextStart;
    nextStart = {};

    // Made first, so every part loaded below belongs to this run and goes with it.
    live = std::make_unique<RunParts>(*this);
    live->introCard = loadImage(config.introCard);
    live->gameOverImages = loadNumbered("./Images/Fond/GameOver", 6);
    live->scorePlate = loadImageKeyed("./Images/Fond/GameOverScore.png", 0, 0, 0);
    live->newBestImage = loadImageKeyed("./Images/Fond/GameOverBest.png", 0, 0, 0);
    live->scoreDigits = std::make_unique<DigitFont>(screen, scoreDigitsX, scoreDigitsY, false);
    loadExtraImages();
    live->extraImages.loaded = true;
    live->pausePanel = std::make_unique<PausePanel>(screen, framePeriodMs);
    live->pausePanel->openOptions = openOptions;
    // The intro card stays on screen while the music, sprites and scenery below are loaded.
    blitAt(live->introCard, screen, makeRect(0, 0, 640, 480));
    flipScreen(screen);

    live->sprites = createSpriteSet();
    // Stays Quit unless play sets GameOver or Cleared.
    result = Quit;
    live->stageMusic = config.stageMusic ? loadMusic(config.stageMusic) : OwnedMusic();
    live->bossMusic = loadMusic(config.bossMusic);
    live->gameOverMusic = loadMusic("Sound/Adios.ogg");
    live->victorySound = loadSound("Sound/Victory.wav");

    live->gamePad = std::make_unique<GamePad>();
    live->background = std::make_unique<ScrollingBackground>(screen, config.scenery[0], config.scenery[1],
                                                             config.scenery[2], config.scenery[3], config.sceneryMode,
                                                             config.sceneryRect, config.sceneryKeyBlack);
    live->timer = std::make_unique<FrameTimer>(currentTicks(), framePeriodMs);
    live->hud = std::make_unique<Hud>(screen);
    live->deflections = std::make_unique<Deflections>(screen);
    live->immuneSign = std::make_unique<ImmuneSign>(screen);
    live->report = std::make_unique<StageReport>(screen);
    live->hero = std::make_unique<Hero>(screen, Hero::Setup{.start = makeRect(306, 420, 28, 41),
                                                            .lives = lives,
                                                            .shotCapacity = 60,
                                                            .explosionPeriodMs = 20,
                                                            .explosionSteps = 16,
                                                            .explosionFrameW = 64,
                                                            .explosionFrameH = 64});
    // Taken before the 4 s of pauses, so the schedule runs that much ahead of the first frame.
    const Uint32 origin = currentTicks() + config.originOffsetMs;
    Schedule schedule(screen, *live->sprites);
    spawn(schedule, origin);
    live->slots = schedule.handOver();
    // Only a run asked to start at the boss skips frames; otherwise nothing is moved.
    const long skippedFrames = thisRun.atBoss ? bringBossForward(config, origin) : 0;

    sleepMs(config.firstPauseMs);
    // Started a second before the first frame, the music is as far in at the boss's cue.
    if (live->stageMusic && skippedFrames == 0) playMusic(live->stageMusic, 0);
    // The music starts at the time the skipped frames would have taken, e.g. 600 frames at 20 ms
    // start it 12.0 s in.
    if (live->stageMusic && skippedFrames > 0)
        playMusicFrom(live->stageMusic, config.stageMusic, skippedFrames * framePeriodMs / 1000.0);
    sleepMs(1000);

    play(config);

    // Fades whatever plays, stage or boss music, before either closing sequence.
    Mix_FadeOutMusic(1000);
    if (result == GameOver) playGameOver();
    if (result == Cleared) playStageClear(config);

    // Everything the run made goes before it returns, in the order RunParts gives.
    live.reset();
    sleepMs(1000);
    playing = outer;
}

long StageLoop::bringBossForward(const StageSetup& config, Uint32 origin) {
    // The boss is always the last slot.
    Enemy* boss = live->slots.back().get();
    const Uint32 bossStart = boss->getStartTicks();
    // origin minus the offset is the moment loading ended; adding the first pause and the
    // one-second wait gives the tick of the first frame.
    const Uint32 firstFrame = origin - config.originOffsetMs + config.firstPauseMs + 1000;
    // Rounded up to whole frames: with 20 ms frames and the boss due 50 ms after the first frame,
    // frames = 3 and everything moves 60 ms earlier. The result is 0 if the boss is already due.
    const long frames = bossStart > firstFrame ? (bossStart - firstFrame + framePeriodMs - 1) / framePeriodMs : 0;
    const Uint32 earlier = static_cast<Uint32>(frames * framePeriodMs);
    for (std::unique_ptr<Enemy>& enemy : live->slots) {
        // Enemies due before the boss are removed and their slots left null. Every other enemy,
        // the boss included, keeps its spacing to the boss.
        if (enemy.get() != boss && enemy->getStartTicks() < bossStart) enemy.reset();
        else enemy->startEarlier(earlier);
    }
    // The scenery moves through as many frames as the boss was moved forward, so it stands where
    // it would be at the boss's arrival.
    skipScenery(*live->background, config.sceneryStep, frames);
    return frames;
}

void StageLoop::play(const StageSetup& config) {
    // Fixed for the whole run, because slots are only ever reset, never removed.
    const int slotCount = getSlotCount();
    const int bossSlot = slotCount - 1;
    int bossLevel = 0;
    bool bossDefeated = false;
    bool firstFrameDone = false;
    int heroX = 0, heroY = 0;  // where the hero stood at the end of the previous frame
    // The flag makes the cue fade out the music playing before the boss music starts.
    CueMusic cueMusic(config.bossMusicStart == StageSetup::AtCueAfterFade);
    kills = 0;
    frame = 0;
    // Reset for each run, since the same stage object can be played again.
    cueSeen = false;
    // The weapon a practice starts with, held for the player until a weapon key of theirs.
    int heldWeapon = thisRun.heldWeapon;

    for (;; ++frame) {
        const Uint32 now = currentTicks();
        bool bossPhase = false;
        bool quitRequested = false;

        SDL_Event event;
        while (pollEvent(&event)) {
            // An Escape left over from the menu is dropped in the first frame.
            bool leave = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && firstFrameDone;
            if (event.type == SDL_QUIT) leave = true;
            // The frame goes on after the pause as if it had never stopped.
            if (!quitRequested && isPauseRequest(event)) leave = live->pausePanel->run() != PausePanel::Resumed;
            if (leave) {
                quitRequested = true;
                // Leaving the stage loses the stage's score.
                score = 0;
            }
        }
        firstFrameDone = true;
        // Checked only after the queue is drained, so all the frame's events are consumed before
        // returning.
        if (quitRequested) {
            result = Quit;
            return;
        }

        HeldInput input = readHeldInput(live->gamePad.get());
        // heldWeapon 1 to 3 sets the bit of WeaponA, WeaponA + 1 or WeaponA + 2. The code treats
        // the three weapon actions as consecutive. Any weapon key the player presses drops the
        // held weapon for the rest of the run.
        if (heldWeapon != 0) {
            if (input.holds(Action::WeaponA) || input.holds(Action::WeaponB) || input.holds(Action::WeaponC))
                heldWeapon = 0;
            else
                input.keys |= 1 << (static_cast<int>(Action::WeaponA) + heldWeapon - 1);
        }
        // Read before this frame's passes, so the scenery sees the boss as the previous frame left
        // it; null once the boss slot has been reset.
        const Enemy* boss = live->slots[bossSlot].get();
        drawScenery(*live->background, config.sceneryStep, boss && boss->hasStarted(now) && boss->isEngaged());

        testEnemiesAgainstHero(now, config.heroTestsStopAtHit);
        // Pass 2: the hero's shots against the enemies; one shot harms one enemy.
        for (int i = 0; i < slotCount; ++i) {
            Enemy* enemy = live->slots[i].get();
            if (!enemy || !enemy->hasStarted(now)) continue;
            int shot = enemy->hitTest(live->hero->getShots());
            if (shot == -1) continue;
            // The deflection takes the shot's rectangle before removeShot, which would drop the
            // shot at that index.
            if (enemy->wasLastHitHarmless()) live->deflections->add(live->hero->getShots().at(shot)->getRect());
            live->hero->removeShot(shot);
            if (enemy->isDying()) {
                // Points and the kill count come from a hit that leaves the enemy dying.
                score += enemy->getPoints();
                ++kills;
            }
        }

        live->hero->fire(input);
        live->hero->move(input);
        live->hero->update();

        // Pass 3: enemies move, fire and draw over the hero.
        for (int i = 0; i < slotCount; ++i) {
            Enemy* enemy = live->slots[i].get();
            if (!enemy || !enemy->hasStarted(now)) continue;
            // The boss's level, cue and defeat are read only while it is engaged; before that the
            // HUD shows level 0.
            if (i == bossSlot && enemy->isEngaged()) {
                bossLevel = enemy->getLifeLevel();
                bossPhase = true;
                bossEngagedThisFrame();
                if (config.bossAimsAtHero) enemy->setHeroPosition(heroX, heroY);
                // Once set, it is never cleared during the run, so the cue's effects hold.
                if (enemy->getCue()) cueSeen = true;
                bossDefeated = enemy->isDefeated();
            }
            if (!enemy->update()) {
                live->slots[i].reset();
                // The frame still finishes, drawing and flipping the screen, before play returns
                // with Cleared.
                if (i == bossSlot) result = Cleared;
            }
        }

        // Over every enemy, under the sparks: why shots glance off.
        for (int i = 0; i < slotCount; ++i) {
            const Enemy* enemy = live->slots[i].get();
            if (enemy && enemy->hasStarted(now)) live->immuneSign->drawOn(*enemy);
        }
        live->deflections->draw();
        live->hud->draw(live->hero->getLives(), bossLevel, score, bossPhase, live->hero->getPowerFrames());
        flipScreen(screen);
        if (config.bossMusicStart == StageSetup::WhenSilent) {
            // In this mode the boss music plays once, starting when nothing else is playing during
            // the fight.
            if (!Mix_PlayingMusic() && bossPhase) playMusic(live->bossMusic, 0);
        } else {
            switch (cueMusic.afterFrame(cueSeen, Mix_PlayingMusic())) {
            case CueMusic::FadeOut:
                Mix_FadeOutMusic(500);
                break;
            case CueMusic::Start:
                playMusic(live->bossMusic, -1);
                break;
            case CueMusic::Nothing:
                break;
            }
        }
        // Waits out the rest of the frame period, so each loop takes one frame.
        live->timer->waitFrame(currentTicks());

        // Checked before Cleared, so a frame that both loses the last life and ends the boss is a
        // game over.
        if (live->hero->getLives() == 0) {
            result = GameOver;
            return;
        }
        if (result == Cleared) {
            live->hero->resetPose();
            return;
        }
        // Repeated on each frame after the defeat, until the boss slot empties.
        if (bossDefeated) live->hero->holdInvulnerable();
        // Saved for the next frame, where the boss aims at this position.
        heroX = live->hero->getRect().x;
        heroY = live->hero->getRect().y;
    }
}

// Pass 1: the enemies' bullets and bodies against the hero.
void StageLoop::testEnemiesAgainstHero(Uint32 now, bool stopAtHit) {
    // When the hero is already hit, nothing in this frame is tested against it.
    if (stopAtHit && live->hero->isHit()) return;
    for (int i = 0; i < getSlotCount(); ++i) {
        Enemy* enemy = live->slots[i].get();
        if (!enemy || !enemy->hasStarted(now)) continue;
        live->hero->checkBullets(enemy->getBullets());
        if (stopAtHit && live->hero->isHit()) return;
        // A dying enemy's body no longer touches the hero, though its bullets still can.
        if (!enemy->isDying()) live->hero->checkContact(enemy->getRect(), enemy->getMarginX(), enemy->getMarginY());
        if (stopAtHit && live->hero->isHit()) return;
    }
}

void StageLoop::playGameOver() {
    // Lets the stage music's fade finish before the game-over music starts.
    sleepMs(2000);
    playMusic(live->gameOverMusic, 0);
    int image = 0;
    bool done = false;
    while (!done) {
        blitAt(live->gameOverImages[image], screen, makeRect(0, 0, 640, 480));
        // The six game-over pictures cycle, one per frame.
        image = (image + 1) % 6;
        if (gameOverNote.showsScore) {
            blitAt(live->scorePlate, screen, scorePlateRect);
            live->scoreDigits->drawNumber(score);
            if (beatsBest()) blitAt(live->newBestImage, screen, newBestRect);
        }
        flipScreen(screen);
        live->timer->waitFrame(currentTicks());
        // Return or a button ends it, other keys do nothing; closing the
        // window ends it too, and then the game. The pause button pauses.
        SDL_Event event;
        // Stops at the first event that ends the screen; later events stay in the queue.
        while (!done && pollEvent(&event)) {
            if (isPauseRequest(event)) {
                done = live->pausePanel->run() != PausePanel::Resumed;
                continue;
            }
            bool key = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN;
            done = key || event.type == SDL_JOYBUTTONDOWN || event.type == SDL_QUIT;
        }
    }
    Mix_FadeOutMusic(1000);
}

void StageLoop::playStageClear(const StageSetup& config) {
    // The surviving lives carry over, because the next run's hero is built with this count.
    lives = live->hero->getLives();
    for (int k = 0; k < clearSequenceFrames; ++k) {
        if (k == 100) playSound(AudioChannel::victory, live->victorySound);
        drawClearScenery(*live->background, config.clearSceneryStep);
        live->hero->update();
        live->hud->draw(live->hero->getLives(), 0, score, false, live->hero->getPowerFrames());
        // The countdown shows 5 for frames 355 to 359, then 4, 3 and 2 for four frames each, and 1
        // from frame 372 on, when the tally also starts.
        if (k >= 355) live->report->show(k < 360 ? 5 : k < 364 ? 4 : k < 368 ? 3 : k < 372 ? 2 : 1);
        if (k >= 372) live->report->tally(live->hero->getLives(), kills, score);
        flipScreen(screen);
        live->timer->waitFrame(currentTicks());
        // Nothing skips the sequence; only a pause, leaving from the pause
        // panel or a window close is taken from the queue here, the rest
        // is dropped as the next stage's first frame would drop it.
        SDL_Event event;
        while (pollEvent(&event)) {
            bool leave = event.type == SDL_QUIT;
            // Here only LeaveStage leaves. Any other pause result carries on with the sequence.
            if (isPauseRequest(event) && live->pausePanel->run() == PausePanel::LeaveStage) {
                result = Quit;
                score = 0;
                leave = true;
            }
            if (leave) {
                // Closing the window returns with result still Cleared, while leaving from the
                // pause panel returns with Quit and a score of 0.
                Mix_FadeOutMusic(1000);
                return;
            }
        }
    }
    Mix_FadeOutMusic(1000);
}
