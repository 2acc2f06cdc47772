#pragma once
#include "replay/Replay.h"
#include "engine/Seam.h"
#include "stages/Stage.h"

// Records a run while it plays: listens in on every read of the game clock,
// the keys, the pad and the events, keeping them in memory; nothing touches
// the disk until the run is over. A pause is left out, as if the game had
// never stopped; a pause that ended the stage is kept as such.
class ReplayRecorder : public SeamTap {
public:
    // Starts listening, and takes the generator's state as the run begins.
    ReplayRecorder(Replay::Mode mode, int startStage, int lives, int score, bool unlimitedLives,
                   const StageStart& start = {});
    // Goes on with `played` from the read at `readsUpTo` on, as a practice:
    // the player took the controls there. `recordedTicks` and `heldKeys` are
    // the clock and keys the playback had given the game last; the game
    // clock carries on from `recordedTicks`.
    ReplayRecorder(const Replay& played, std::size_t readsUpTo, Uint32 frames, Uint32 recordedTicks,
                   const HeldInput& heldKeys);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The run plays under a board's ticket, asked for at `askedAtMs` of the
    // seam's own clock: the file carries it, and at the end the time the
    // recording leaves out (pauses, the wait before its first read).
    void playUnderTicket(const std::string& ticket, Uint32 askedAtMs);

    // Stops listening; the run ended on `endStage` with that stage's result
    // and the score reached.
    const Replay& finish(int endStage, int endResult, int endScore);

    Uint32 ticks(Uint32 gameTicks) override;
    HeldInput held(const HeldInput& live) override;
    bool poll(SDL_Event* event) override;
    void delay(Uint32 ms) override;
    void flip(SDL_Surface* screen) override;
    void resumed(bool leftStage) override;

private:
    void put(Uint8 byte) { replay.reads.push_back(byte); }
    void putEvent(ReplayEvent event);

    Replay replay;
    Uint32 lastTicks = 0;
    Uint32 firstTicks = 0;  // the game clock at the first read, once `ticked`
    bool ticked = false;
    Uint32 ticketAskedAtMs = 0;
    // Added to the game clock: after a take-over, it runs on from the recording's.
    Uint32 clockOffset = 0;
    bool offsetTaken = true;
    HeldInput lastHeld;  // of the last read, once `heldRead`
    bool heldRead = false;
    bool listening = true;
};
