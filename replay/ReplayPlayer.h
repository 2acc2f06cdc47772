#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/GlyphFont.h"
#include "replay/Replay.h"
#include "engine/Seam.h"

class ReplayRecorder;
class Stage;

// Plays a recorded run back through the real stages, in real time with
// their music and sounds: every read of the game clock, the keys, the pad
// and the events is answered from the recording. The viewer's own keys
// only steer the playback: P or Pause pauses, Space runs at four times the
// speed (by not waiting), Escape stops. A small REPLAY mark sits on the HUD.
// Where seeking is allowed, Right and Left move ten seconds on and back.
// Where taking over is allowed, T hands the controls to the viewer at that
// very read: the run goes on live from there, recorded as a practice.
class ReplayPlayer : public SeamTap {
public:
    enum Outcome { AsRecorded, Diverged, Stopped, WindowClosed, TakenOver };
    static const SDLKey takeOverKey = SDLK_t;

    // `stageFor` gives the stage of each number, 1 to 9.
    ReplayPlayer(const Replay& replay, SDL_Surface* screen, std::function<Stage*(int)> stageFor);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Plays the run to its end, or until it goes another way than recorded
    // or the viewer stops it. The generator is left as it was.
    Outcome play();

    // What went another way, and in which frame; after Diverged.
    const std::string& divergence() const { return why; }
    // The same, in parts: the frame, and what went another way there.
    Uint32 divergedAt() const { return divergedFrame; }
    const std::string& whatDiverged() const { return what; }
    Uint32 framesShown() const { return frames; }
    // The stage the playback ended on, and its score then; after play.
    int lastStage() const { return endStage; }
    int finalScore() const { return endScore; }

    // After TakenOver: the whole run, the recording up to the take-over and
    // the live play after it, as a practice replay.
    const Replay& practiceRun() const { return practice; }

    bool allowTakeOver = false;
    // Right and Left seek ten seconds on and back (back plays the run again
    // from its start, unseen, as fast as it goes); the frame and the time of
    // play show under the mark.
    bool allowSeeking = false;
    // Runs without waiting at all, for tests.
    bool unpaced = false;
    // Tests that compare frames with the recording's leave the mark out.
    bool showMark = true;
    // The first stage shown: the ones before it are played through unseen,
    // without drawing, sound or waits, so the run shows from that stage's start.
    int showFromStage = 0;
    // Stops the playback once this returns true, asked every few frames: how
    // a verification keeps to its limits.
    std::function<bool()> giveUp;

    bool throughPauses() const override { return true; }
    Uint32 ticks(Uint32 gameTicks) override;
    HeldInput held(const HeldInput& live) override;
    bool poll(SDL_Event* event) override;
    void delay(Uint32 ms) override;
    void flip(SDL_Surface* screen) override;
    void resumed(bool) override { scriptedPause = 0; }

private:
    bool next(Uint8& byte);
    void diverge(const std::string& what);
    void stop(bool windowClosed);
    void takeViewerInput();
    void pauseForViewer();
    void drawMark();
    void setUnseen(bool on);
    void checkpoint();
    void takeOver();
    void seek(int byFrames);

    const Replay& replay;
    SDL_Surface* screen;
    std::function<Stage*(int)> stageFor;
    GlyphFont font;

    std::size_t at = 0;
    Uint32 lastTicks = 0;
    Uint32 frames = 0;
    HeldInput recordedHeld;
    // The recording's pause that ended the stage, acted out through the panel.
    int scriptedPause = 0;  // 0 none, else the recorded ReplayEvent
    int scriptStep = 0;

    bool stopped = false;
    bool diverged = false;
    bool viewerClosed = false;
    bool quitSentThisFrame = false;
    bool fast = false;
    std::string why;
    std::string what;
    Uint32 divergedFrame = 0;
    int endStage = 0;
    int endScore = 0;
    // The recorder the game reads through once the viewer has taken over.
    std::unique_ptr<ReplayRecorder> live;
    Replay practice;
    Uint32 seekTarget = 0;  // shown again from this frame; 0: not seeking
    bool restarting = false;
    char position[32] = {};

    bool unseen = false;
    int shownMusicVolume = 0;
    int shownEffectsVolume = 0;

    // Real time is kept to the recorded clock from here.
    Uint32 realBase = 0;
    Uint32 recordedBase = 0;
    bool paced = false;
};
