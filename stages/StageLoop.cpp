#include "stages/StageLoop.h"

#include <string>

#include "enemies/Enemy.h"
#include "enemies/SpriteSet.h"
#include "engine/Assets.h"
#include "engine/AudioChannel.h"
#include "engine/DigitFont.h"
#include "engine/FrameTimer.h"
#include "engine/GamePad.h"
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
const int clearSequenceFrames = 751;
// Under GAME OVER: the score's plate, its digits centred in the plate's well, NEW BEST below.
const SDL_Rect scorePlateRect = makeRect(menuLayout::scorePlateX, menuLayout::scorePlateY, 0, 0);
const int scoreDigitsX = menuLayout::scorePlateX + menuLayout::scoreWellLeft +
                         (menuLayout::scoreWellWidth - menuLayout::scoreDigitsWidth) / 2;
const int scoreDigitsY = menuLayout::scorePlateY + menuLayout::scoreWellTop;
const SDL_Rect newBestRect = makeRect(menuLayout::newBestX, menuLayout::newBestY, 0, 0);
}  // namespace

StageLoop::StageLoop(SDL_Surface* screen, int framePeriodMs) : Stage(screen, framePeriodMs) {}

StageLoop::~StageLoop() = default;

void StageLoop::drawScenery(ScrollingBackground& scenery, int step, bool) { scenery.update(step); }

void StageLoop::drawClearScenery(ScrollingBackground& scenery, int step) { scenery.update(step); }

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

void StageLoop::run() {
    const StageSetup config = setup();

    OwnedSurface introCard = loadImage(config.introCard);
    gameOverImages = loadNumbered("./Images/Fond/GameOver", 6);
    scorePlate = loadImageKeyed("./Images/Fond/GameOverScore.png", 0, 0, 0);
    newBestImage = loadImageKeyed("./Images/Fond/GameOverBest.png", 0, 0, 0);
    scoreDigits = std::make_unique<DigitFont>(screen, scoreDigitsX, scoreDigitsY, false);
    loadExtraImages();
    pausePanel = std::make_unique<PausePanel>(screen, framePeriodMs);
    pausePanel->openOptions = openOptions;
    blitAt(introCard, screen, makeRect(0, 0, 640, 480));
    flipScreen(screen);

    std::unique_ptr<SpriteSet> sprites = createSpriteSet();
    result = Quit;
    OwnedMusic stageMusic = config.stageMusic ? loadMusic(config.stageMusic) : OwnedMusic();
    bossMusic = loadMusic(config.bossMusic);
    gameOverMusic = loadMusic("Sound/Adios.ogg");
    victorySound = loadSound("Sound/Victory.wav");

    gamePad = std::make_unique<GamePad>();
    background = std::make_unique<ScrollingBackground>(screen, config.scenery[0], config.scenery[1],
                                                       config.scenery[2], config.scenery[3], config.sceneryMode,
                                                       config.sceneryRect, config.sceneryKeyBlack);
    timer = std::make_unique<FrameTimer>(currentTicks(), framePeriodMs);
    hud = std::make_unique<Hud>(screen);
    deflections = std::make_unique<Deflections>(screen);
    report = std::make_unique<StageReport>(screen);
    hero = std::make_unique<Hero>(screen, Hero::Setup{.start = makeRect(306, 420, 28, 41),
                                                      .lives = lives,
                                                      .shotCapacity = 60,
                                                      .explosionPeriodMs = 20,
                                                      .explosionSteps = 16,
                                                      .explosionFrameW = 64,
                                                      .explosionFrameH = 64});
    // Taken before the 4 s of pauses, so the schedule runs that much ahead of the first frame.
    const Uint32 origin = currentTicks() + config.originOffsetMs;
    Schedule schedule(screen, *sprites);
    spawn(schedule, origin);
    slots = schedule.handOver();

    sleepMs(config.firstPauseMs);
    if (stageMusic) playMusic(stageMusic, 0);
    sleepMs(1000);

    play(config);

    Mix_FadeOutMusic(1000);
    if (result == GameOver) playGameOver();
    if (result == Cleared) playStageClear(config);

    // Everything the run made goes before it returns, in this order.
    background.reset();
    timer.reset();
    hud.reset();
    deflections.reset();
    hero.reset();
    report.reset();
    gamePad.reset();
    pausePanel.reset();
    slots.clear();
    introCard.reset();
    gameOverImages = {};
    scorePlate.reset();
    newBestImage.reset();
    scoreDigits.reset();
    freeExtraImages();
    stageMusic.reset();
    bossMusic.reset();
    gameOverMusic.reset();
    victorySound.reset();
    sprites.reset();
    sleepMs(1000);
}

void StageLoop::play(const StageSetup& config) {
    const int slotCount = getSlotCount();
    const int bossSlot = slotCount - 1;
    int bossLevel = 0;
    bool bossDefeated = false;
    bool firstFrameDone = false;
    int heroX = 0, heroY = 0;  // where the hero stood at the end of the previous frame
    CueMusic cueMusic(config.bossMusicStart == StageSetup::AtCueAfterFade);
    kills = 0;
    frame = 0;
    cueSeen = false;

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
            if (!quitRequested && isPauseRequest(event)) leave = pausePanel->run() != PausePanel::Resumed;
            if (leave) {
                quitRequested = true;
                score = 0;
            }
        }
        firstFrameDone = true;
        if (quitRequested) {
            result = Quit;
            return;
        }

        const Uint8* pad = gamePad->poll();
        const Uint8* keys = keyboardState();
        const Enemy* boss = slots[bossSlot].get();
        drawScenery(*background, config.sceneryStep, boss && boss->hasStarted(now) && boss->isEngaged());

        testEnemiesAgainstHero(now, config.heroTestsStopAtHit);
        // Pass 2: the hero's shots against the enemies; one shot harms one enemy.
        for (int i = 0; i < slotCount; ++i) {
            Enemy* enemy = slots[i].get();
            if (!enemy || !enemy->hasStarted(now)) continue;
            int shot = enemy->hitTest(hero->getShots());
            if (shot == -1) continue;
            if (enemy->wasLastHitHarmless()) deflections->add(hero->getShots().at(shot)->getRect());
            hero->removeShot(shot);
            if (enemy->isDying()) {
                score += enemy->getPoints();
                ++kills;
            }
        }

        hero->fire(keys, pad);
        hero->move(keys, pad);
        hero->update();

        // Pass 3: enemies move, fire and draw over the hero.
        for (int i = 0; i < slotCount; ++i) {
            Enemy* enemy = slots[i].get();
            if (!enemy || !enemy->hasStarted(now)) continue;
            if (i == bossSlot && enemy->isEngaged()) {
                bossLevel = enemy->getLifeLevel();
                bossPhase = true;
                bossEngagedThisFrame();
                if (config.bossAimsAtHero) enemy->setHeroPosition(heroX, heroY);
                if (enemy->getCue()) cueSeen = true;
                bossDefeated = enemy->isDefeated();
            }
            if (!enemy->update()) {
                slots[i].reset();
                if (i == bossSlot) result = Cleared;
            }
        }

        deflections->draw();
        hud->draw(hero->getLives(), bossLevel, score, bossPhase, hero->getPowerFrames());
        flipScreen(screen);
        if (config.bossMusicStart == StageSetup::WhenSilent) {
            if (!Mix_PlayingMusic() && bossPhase) playMusic(bossMusic, 0);
        } else {
            switch (cueMusic.afterFrame(cueSeen, Mix_PlayingMusic())) {
            case CueMusic::FadeOut:
                Mix_FadeOutMusic(500);
                break;
            case CueMusic::Start:
                playMusic(bossMusic, -1);
                break;
            case CueMusic::Nothing:
                break;
            }
        }
        timer->waitFrame(currentTicks());

        if (hero->getLives() == 0) {
            result = GameOver;
            return;
        }
        if (result == Cleared) {
            hero->resetPose();
            return;
        }
        if (bossDefeated) hero->holdInvulnerable();
        heroX = hero->getRect().x;
        heroY = hero->getRect().y;
    }
}

// Pass 1: the enemies' bullets and bodies against the hero.
void StageLoop::testEnemiesAgainstHero(Uint32 now, bool stopAtHit) {
    if (stopAtHit && hero->isHit()) return;
    for (int i = 0; i < getSlotCount(); ++i) {
        Enemy* enemy = slots[i].get();
        if (!enemy || !enemy->hasStarted(now)) continue;
        hero->checkBullets(enemy->getBullets());
        if (stopAtHit && hero->isHit()) return;
        if (!enemy->isDying()) hero->checkContact(enemy->getRect(), enemy->getMarginX(), enemy->getMarginY());
        if (stopAtHit && hero->isHit()) return;
    }
}

void StageLoop::playGameOver() {
    sleepMs(2000);
    playMusic(gameOverMusic, 0);
    int image = 0;
    bool done = false;
    while (!done) {
        blitAt(gameOverImages[image], screen, makeRect(0, 0, 640, 480));
        image = (image + 1) % 6;
        if (gameOverNote.showsScore) {
            blitAt(scorePlate, screen, scorePlateRect);
            scoreDigits->drawNumber(score);
            if (beatsBest()) blitAt(newBestImage, screen, newBestRect);
        }
        flipScreen(screen);
        timer->waitFrame(currentTicks());
        // Return or a button ends it, other keys do nothing; closing the
        // window ends it too, and then the game. The pause button pauses.
        SDL_Event event;
        while (!done && pollEvent(&event)) {
            if (isPauseRequest(event)) {
                done = pausePanel->run() != PausePanel::Resumed;
                continue;
            }
            bool key = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN;
            done = key || event.type == SDL_JOYBUTTONDOWN || event.type == SDL_QUIT;
        }
    }
    Mix_FadeOutMusic(1000);
}

void StageLoop::playStageClear(const StageSetup& config) {
    lives = hero->getLives();
    for (int k = 0; k < clearSequenceFrames; ++k) {
        if (k == 100) playSound(AudioChannel::victory, victorySound);
        drawClearScenery(*background, config.clearSceneryStep);
        hero->update();
        hud->draw(hero->getLives(), 0, score, false, hero->getPowerFrames());
        if (k >= 355) report->show(k < 360 ? 5 : k < 364 ? 4 : k < 368 ? 3 : k < 372 ? 2 : 1);
        if (k >= 372) report->tally(hero->getLives(), kills, score);
        flipScreen(screen);
        timer->waitFrame(currentTicks());
        // Nothing skips the sequence; only a pause, leaving from the pause
        // panel or a window close is taken from the queue here, the rest
        // is dropped as the next stage's first frame would drop it.
        SDL_Event event;
        while (pollEvent(&event)) {
            bool leave = event.type == SDL_QUIT;
            if (isPauseRequest(event) && pausePanel->run() == PausePanel::LeaveStage) {
                result = Quit;
                score = 0;
                leave = true;
            }
            if (leave) {
                Mix_FadeOutMusic(1000);
                return;
            }
        }
    }
    Mix_FadeOutMusic(1000);
}
