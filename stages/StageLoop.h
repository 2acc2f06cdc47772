#pragma once
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ImageSequence.h"
#include "engine/Owned.h"
#include "stages/ScrollingBackground.h"
#include "stages/Stage.h"

class DigitFont;
class Enemy;
class FrameTimer;
class GamePad;
class Hero;
class Hud;
class PausePanel;
class Schedule;
class ScrollingBackground;
class SpriteSet;
class StageReport;

// What a stage brings to the shared loop: its pictures, music, scenery and
// the enemies of its schedule.
struct StageSetup {
    const char* introCard;
    const char* scenery[4];
    ScrollingBackground::Mode sceneryMode;
    SDL_Rect sceneryRect = {0, 0, 640, 480};
    bool sceneryKeyBlack = false;
    int sceneryStep;       // pixels per frame in play
    int clearSceneryStep;  // and during the stage-clear sequence
    const char* stageMusic = nullptr;  // none: the stage plays no music of its own
    const char* bossMusic;
    // The schedule's time zero, counted from the end of the set-up's loading.
    int originOffsetMs;
    // The boss aims at where the hero stood at the end of the previous frame.
    bool bossAimsAtHero = false;
    // The wait between the intro card and the stage music; a null
    // `stageMusic` plays nothing.
    int firstPauseMs = 3000;
    // Once the hero is hit, the rest of the frame's enemies are not tested
    // against it.
    bool heroTestsStopAtHit = false;
    // When the boss music starts: once nothing plays during the fight, or,
    // looping, at the boss's cue (after fading out the stage music, or at once).
    enum BossMusicStart { WhenSilent, AtCueAfterFade, AtCue };
    BossMusicStart bossMusicStart = WhenSilent;
};

// The frame loop every stage runs: intro card, play until the boss is gone
// or the lives run out, then the stage-clear or game-over sequence.
class StageLoop : public Stage {
public:
    StageLoop(SDL_Surface* screen, int framePeriodMs);
    ~StageLoop() override;

    void run() override;

    // Read by scripts that drive a stage.
    int getKills() const { return kills; }
    // Null while no run plays.
    const Hero* getHero() const;
    // Every enemy slot in slot order, the boss last; empty while no run plays.
    const std::vector<std::unique_ptr<Enemy>>& getSlots() const;
    int getSlotCount() const { return static_cast<int>(getSlots().size()); }
    long getFrame() const { return frame; }
    // The stage whose `run` is playing, or null: what a replay's checkpoints hash.
    static const StageLoop* inPlay();

protected:
    virtual StageSetup setup() const = 0;
    virtual std::unique_ptr<SpriteSet> createSpriteSet() const = 0;
    // Adds the stage's enemies in slot order; `origin` is the schedule's time zero.
    virtual void spawn(Schedule& schedule, Uint32 origin) const = 0;

    // A stage's own steps; the defaults are what most stages do.
    // Pictures of its own, loaded after the game-over images and freed with them.
    virtual void loadExtraImages() {}
    virtual void freeExtraImages() {}
    // Draws the scenery of a frame in play. `bossEngaged`: the boss slot has
    // started and its boss is engaged, as it stands before this frame's passes.
    virtual void drawScenery(ScrollingBackground& background, int step, bool bossEngaged);
    // Leaves the scenery as `frames` frames in play before the boss would
    // have, drawing nothing: for a practice that starts at the boss.
    virtual void skipScenery(ScrollingBackground& background, int step, long frames);
    // Draws the scenery of a frame of the stage-clear sequence.
    virtual void drawClearScenery(ScrollingBackground& background, int step);
    // Pass 3 found the boss engaged in this frame.
    virtual void bossEngagedThisFrame() {}
    // Draws one of the stage's own pictures over the playfield band.
    void drawOnPlayfield(SDL_Surface* image) const;
    // `stem`.png, then `stem`1.png up to `stem`(count - 1).png.
    static ImageSequence loadNumbered(const std::string& stem, int count);

    // Raised for good once pass 3 finds the engaged boss showing its cue.
    bool cueSeen = false;

private:
    void play(const StageSetup& setup);
    // Brings the boss's cue to the first frame: the enemies that came before
    // it are gone, the rest of the schedule comes as much earlier, and the
    // scenery stands where it would. The frames skipped.
    long bringBossForward(const StageSetup& setup, Uint32 origin);
    void testEnemiesAgainstHero(Uint32 now, bool stopAtHit);
    void playGameOver();
    void playStageClear(const StageSetup& setup);

    // Everything a run makes, alive only while `run` plays.
    struct RunParts;
    std::unique_ptr<RunParts> live;
    int kills = 0;
    long frame = 0;
    StageStart thisRun;
};
