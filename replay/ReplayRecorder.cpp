/*
 * Records every seam read of a run as a byte stream in memory while handing the live values on to
 * the game unchanged. Either constructor fills the header and installs the recorder as the seam
 * tap; ticks, held, poll and flip then append opcodes in the order the game reads, and finish
 * uninstalls it and stamps how the run ended. The take-over constructor continues a played
 * recording, so its first reads join the kept bytes without a jump in clock or keys.
 */
#include "replay/ReplayRecorder.h"

#include <ctime>

#include "engine/QuitRequest.h"
#include "engine/Settings.h"
#include "engine/Version.h"
#include "replay/StateDigest.h"
#include "stages/StageLoop.h"
#include "stages/PausePanel.h"

namespace {
// Enough for a whole arcade run, so the frame loop never grows the buffer.
const std::size_t expectedReadBytes = 2u << 20;
}  // namespace

ReplayRecorder::ReplayRecorder(Replay::Mode mode, int startStage, int lives, int score, bool unlimitedLives,
                               const StageStart& start) {
    replay.gameVersion = gameVersion();
    replay.date = static_cast<std::int64_t>(std::time(nullptr));
    replay.mode = mode;
    replay.startStage = startStage;
    replay.lives = lives;
    replay.score = score;
    replay.unlimitedLives = unlimitedLives;
    replay.fromBoss = start.atBoss;
    replay.heldWeapon = start.heldWeapon;
    replay.random = gameRandom().state();
    replay.reads.reserve(expectedReadBytes);
    installSeamTap(this);
}

// With `offsetTaken` false, the first ticks call works out the clock offset; `lastTicks` and
// `lastHeld` start as the playback left them, so that read records a step of 0 and unchanged keys
// record as sameKeys.
ReplayRecorder::ReplayRecorder(const Replay& played, std::size_t readsUpTo, Uint32 frames, Uint32 recordedTicks,
                               const HeldInput& heldKeys)
    : replay(played), lastTicks(recordedTicks), offsetTaken(false), lastHeld(heldKeys), heldRead(true) {
    // A recording without checkpoints goes on without them.
    replay.mode = Replay::Practice;
    replay.date = static_cast<std::int64_t>(std::time(nullptr));
    // Reads past the take-over are dropped; `frames` carries on, so checkpoints stay at the
    // recording's frame numbers.
    replay.reads.resize(readsUpTo);
    replay.reads.reserve(expectedReadBytes);
    replay.frames = frames;
    installSeamTap(this);
}

ReplayRecorder::~ReplayRecorder() {
    if (listening) installSeamTap(nullptr);
}

void ReplayRecorder::playUnderTicket(const std::string& ticket, Uint32 askedAtMs) {
    replay.ticket = ticket;
    ticketAskedAtMs = askedAtMs;
}

const Replay& ReplayRecorder::finish(int endStage, int endResult, int endScore) {
    if (listening) installSeamTap(nullptr);
    // Paused time is wall time since the ticket minus recorded game time: 70000 ms of wall time
    // against a clock that moved 60000 ms gives 10000; a clock that ran ahead gives 0.
    if (listening && !replay.ticket.empty()) {
        const Uint32 wall = realTicks() - ticketAskedAtMs;
        const Uint32 recorded = ticked ? lastTicks - firstTicks : 0;
        replay.pausedMs = wall > recorded ? wall - recorded : 0;
    }
    listening = false;
    replay.endStage = endStage;
    replay.endResult = endResult;
    replay.endScore = endScore;
    return replay;
}

Uint32 ReplayRecorder::ticks(Uint32 gameTicks) {
    if (!offsetTaken) {
        offsetTaken = true;
        // After a take-over at recorded 50000 with a live clock of 2000, the offset is 48000, and
        // unsigned wrap keeps it right even when the live clock is ahead.
        clockOffset = lastTicks - gameTicks;
    }
    gameTicks += clockOffset;
    if (!ticked) firstTicks = gameTicks;
    ticked = true;
    const Sint32 step = static_cast<Sint32>(gameTicks - lastTicks);
    lastTicks = gameTicks;
    // A small non-negative step costs one byte, the step itself.
    if (step >= 0 && step < ReplayOp::smallTickStepEnd) {
        put(static_cast<Uint8>(step));
        return gameTicks;
    }
    put(ReplayOp::tickStep);
    // Zigzag maps signed to unsigned: step -5 becomes 9, step 300 becomes 600.
    Uint32 zigzag = (static_cast<Uint32>(step) << 1) ^ static_cast<Uint32>(step >> 31);
    // Seven bits per byte, lowest first, high bit set on all but the last: 600 is written as 0xD8
    // then 0x04.
    while (zigzag >= 0x80) {
        put(static_cast<Uint8>(zigzag | 0x80));
        zigzag >>= 7;
    }
    put(static_cast<Uint8>(zigzag));
    return gameTicks;
}

HeldInput ReplayRecorder::held(const HeldInput& live) {
    if (heldRead && live == lastHeld) {
        put(ReplayOp::sameKeys);
    } else {
        put(ReplayOp::newKeys);
        put(live.keys);
        put(live.pad);
        lastHeld = live;
        heldRead = true;
    }
    return live;
}

bool ReplayRecorder::poll(SDL_Event* event) {
    if (!pollSeam(event)) {
        put(ReplayOp::noEvent);
        return false;
    }
    // A pause is handed on unrecorded: its panel runs outside the recording.
    if (isPauseRequest(*event)) return true;
    if (event->type == SDL_QUIT) {
        putEvent(ReplayEvent::WindowClose);
    } else if (event->type == SDL_JOYBUTTONDOWN) {
        putEvent(ReplayEvent::JoyButton);
    } else if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_ESCAPE) {
        putEvent(ReplayEvent::Escape);
    } else if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_RETURN) {
        putEvent(ReplayEvent::Return);
    }
    // Anything else no stage acts on: handed on, not kept.
    return true;
}

void ReplayRecorder::delay(Uint32 ms) { seamDelay(ms); }

void ReplayRecorder::flip(SDL_Surface* screen) {
    put(ReplayOp::frame);
    ++replay.frames;
    // In format 2 and later, each checkpoint is followed by the state digest's four bytes, least
    // significant first.
    if (replay.format >= 2 && replay.frames % checkpointFrames == 0) {
        put(ReplayOp::checkpoint);
        const Uint32 digest = stateDigest(StageLoop::inPlay());
        for (int i = 0; i < 4; ++i) put(static_cast<Uint8>(digest >> (8 * i)));
    }
    seamFlip(screen);
}

// A pause that left the stage, or in which the program was asked to quit, is kept; any other pause
// leaves nothing.
void ReplayRecorder::resumed(bool leftStage) {
    if (leftStage) putEvent(ReplayEvent::LeftFromPause);
    else if (programQuitRequested()) putEvent(ReplayEvent::ClosedInPause);
}

void ReplayRecorder::putEvent(ReplayEvent event) {
    put(ReplayOp::event);
    put(static_cast<Uint8>(event));
}
