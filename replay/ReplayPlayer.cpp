/*
 * Plays a recorded run back by answering the game's inputs from the recording. play installs the
 * player with installSeamTap. Its ticks, held, poll, delay and flip methods then answer the game's
 * clock reads, key reads, event polls, waits and frame flips, each taking the next byte through
 * next and checking it is the kind of read the game asked for. A mismatch calls diverge, which
 * stops playback; once stopped, poll feeds one window close a frame so the stage winds down. The
 * viewer's own keys can stop, speed up, pause, seek, or hand the run to a ReplayRecorder that
 * carries on live. At the end, play compares how the run ended with the recording.
 */
#include "replay/ReplayPlayer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/Assets.h"
#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/QuitRequest.h"
#include "engine/Settings.h"
#include "replay/ReplayRecorder.h"
#include "replay/StateDigest.h"
#include "stages/PausePanel.h"
#include "stages/Stage.h"
#include "stages/StageLoop.h"

namespace {

// The viewer's pause waits this long between polls.
const int viewerFramePeriodMs = 13;
// In fast mode delay divides recorded time by this, so playback runs four times as fast.
const int fastForward = 4;
// Further behind the recording than this, playback stops trying to catch up.
const int mostBehindMs = 250;
// A seek moves ten seconds of play.
const int seekFrames = 10000 / 13;
// How often a playback asks whether to give up.
const Uint32 giveUpCheckFrames = 64;

// Only type, state and key symbol are set; every other field stays zero.
SDL_Event keyDown(SDLKey key) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
}

bool isKey(const SDL_Event& event, SDLKey key) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == key;
}

// Names the kind of a read byte for divergence messages: every byte below 0xf0, and 0xf0 itself,
// is a clock read.
const char* readName(Uint8 op) {
    if (op < ReplayOp::smallTickStepEnd || op == ReplayOp::tickStep) return "a clock read";
    switch (op) {
    case ReplayOp::sameKeys:
    case ReplayOp::newKeys: return "a key read";
    case ReplayOp::noEvent:
    case ReplayOp::event: return "an event poll";
    case ReplayOp::frame: return "a shown frame";
    case ReplayOp::checkpoint: return "a checkpoint";
    default: return "an unknown read";
    }
}

}  // namespace

ReplayPlayer::ReplayPlayer(const Replay& replay, SDL_Surface* screen, std::function<Stage*(int)> stageFor)
    : replay(replay), screen(screen), stageFor(std::move(stageFor)), font("./Images/Options/Font.png") {}

ReplayPlayer::~ReplayPlayer() = default;

ReplayPlayer::Outcome ReplayPlayer::play() {
    // The game's own generator state is saved here and restored at the end, so watching a replay
    // leaves the game's sequence as it was.
    const RandomGenerator::State savedRandom = gameRandom().state();
    gameRandom().restore(replay.random);
    installSeamTap(this);

    int lives = replay.lives;
    int score = replay.score;
    int lastStage = replay.startStage;
    int result = -1;
    // Stages run from the start stage up to 9; only an arcade run that clears a stage goes on to
    // the next.
    for (int k = replay.startStage; k <= 9; ++k) {
        // As the arcade run: no stage starts after a window close.
        if (programQuitRequested()) break;
        Stage* stage = stageFor(k);
        stage->setLives(lives);
        stage->setScore(score);
        // What the run's bests were then is not kept: the score, without NEW BEST.
        stage->setGameOverNote({.showsScore = true});
        if (k == replay.startStage) stage->setStart({.atBoss = replay.fromBoss, .heldWeapon = replay.heldWeapon});
        // Stages before showFromStage, and any stage played while seeking, run without drawing or
        // sound.
        setUnseen(k < showFromStage || seekTarget > 0);
        stage->run();
        lastStage = k;
        result = stage->getResult();
        lives = stage->getLivesLeft();
        score = stage->getScore();
        // Set by a backward seek. Every piece of playback state is reset to the recording's start,
        // and k is set so that the loop's ++k lands on the start stage again.
        if (restarting) {
            // Back to the start, played through unseen up to the frame sought.
            restarting = stopped = diverged = quitSentThisFrame = false;
            at = 0;
            lastTicks = frames = 0;
            recordedHeld = HeldInput{};
            scriptedPause = scriptStep = 0;
            gameRandom().restore(replay.random);
            lives = replay.lives;
            score = replay.score;
            k = replay.startStage - 1;
            continue;
        }
        if (stopped || replay.mode != Replay::Arcade || result != Cleared) break;
    }
    endStage = lastStage;
    endScore = score;

    setUnseen(false);
    // After a takeover, the recorder completes the recording with how the live run ended.
    if (live) practice = live->finish(lastStage, result, score);
    installSeamTap(nullptr);
    gameRandom().restore(savedRandom);
    // A window closed in live play is the program's to answer.
    if (live) return TakenOver;
    // A window close the recording holds ended the run, not the program.
    if (!viewerClosed) clearProgramQuit();

    if (viewerClosed) return WindowClosed;
    if (diverged) return Diverged;
    if (stopped) return Stopped;
    // Recorded so the end-of-run mismatches below report the frame they were found in.
    divergedFrame = frames;
    auto differs = [&](const char* name, long played, long recorded) {
        what = std::string(name) + " " + std::to_string(played) + " where the recording has " +
               std::to_string(recorded);
        why = what;
        return Diverged;
    };
    // Checked in order: every read used, frame count, last stage, its result, and the score. The
    // first mismatch is reported, for example "the run ended on stage 3 where the recording has
    // 4".
    if (at != replay.reads.size()) {
        what = "the run ended before the end of its recording";
        why = "the run ended in frame " + std::to_string(frames) + ", before the end of its recording";
        return Diverged;
    }
    if (frames != replay.frames) return differs("the run ended after frame", frames, replay.frames);
    if (lastStage != replay.endStage) return differs("the run ended on stage", lastStage, replay.endStage);
    if (result != replay.endResult) return differs("the last stage's result is", result, replay.endResult);
    if (score != replay.endScore) return differs("the score is", score, replay.endScore);
    return AsRecorded;
}

bool ReplayPlayer::next(Uint8& byte) {
    if (at >= replay.reads.size()) {
        // A run cut short (its window destroyed, its display lost) was kept
        // up to its last frame and marked as left: the recording ends there.
        if (replay.endResult == Quit && frames >= replay.frames) {
            stop(false);
            return false;
        }
        diverge("the game read on past the end of the recording");
        return false;
    }
    // at moves past each byte taken, so reads are used strictly once and in order.
    byte = replay.reads[at++];
    return true;
}

void ReplayPlayer::diverge(const std::string& wentOtherWay) {
    // Only the first divergence is kept. Once stopped, by the viewer or by an earlier divergence,
    // later calls leave what and why as they are.
    if (!stopped) {
        diverged = true;
        what = wentOtherWay;
        divergedFrame = frames;
        why = what + ", in frame " + std::to_string(frames);
    }
    stopped = true;
}

void ReplayPlayer::stop(bool windowClosed) {
    stopped = true;
    // A window close, once seen, stays recorded even if a later stop is not one.
    viewerClosed = viewerClosed || windowClosed;
}

Uint32 ReplayPlayer::ticks(Uint32) {
    // While stopped or paused, the clock stands at its last value and no read is taken.
    if (stopped || gameClockPaused()) return lastTicks;
    Uint8 op;
    if (!next(op)) return lastTicks;
    // A byte below 0xf0 is itself the step in milliseconds: 0x05 moves the clock 5 ms.
    if (op < ReplayOp::smallTickStepEnd) {
        lastTicks += op;
    } else if (op == ReplayOp::tickStep) {
        Uint32 zigzag = 0;
        Uint8 byte = 0x80;
        // Base-128, low group first: seven bits per byte, with the high bit meaning more follows.
        // Five bytes cover 32 bits, so a fifth byte still marked "more" counts as damage.
        for (int shift = 0; shift < 35 && (byte & 0x80); shift += 7) {
            if (!next(byte)) return lastTicks;
            zigzag |= static_cast<Uint32>(byte & 0x7f) << shift;
        }
        if (byte & 0x80) {
            diverge("the recording is damaged");
            return lastTicks;
        }
        // Zigzag decoding: even values step forward by half, odd ones back by half rounded up. 4
        // gives +2 and 3 gives -2; unsigned wrap makes a backward step lower the clock.
        lastTicks += (zigzag >> 1) ^ (0u - (zigzag & 1));
    } else {
        diverge(std::string("the game read the clock where the recording has ") + readName(op));
    }
    return lastTicks;
}

HeldInput ReplayPlayer::held(const HeldInput&) {
    if (!stopped && !gameClockPaused()) {
        Uint8 op;
        if (next(op)) {
            Uint8 keys = 0, pad = 0;
            if (op == ReplayOp::newKeys) {
                // A new-keys read carries the action bits, then the pad flags; they stay held
                // until the next change.
                if (next(keys) && next(pad)) recordedHeld = HeldInput{keys, pad};
            } else if (op != ReplayOp::sameKeys) {
                diverge(std::string("the game read the keys where the recording has ") + readName(op));
            }
        }
    }
    // After a stop no keys are held, so the recorded input no longer steers the ship.
    if (stopped) recordedHeld = HeldInput{};
    return recordedHeld;
}

bool ReplayPlayer::poll(SDL_Event* event) {
    // The viewer's keys are read at each of the game's polls, so they take effect between the
    // game's own reads.
    takeViewerInput();
    // After a takeover, events come from the live machine.
    if (live) return live->poll(event);
    if (gameClockPaused()) {
        // The pause panel, told what the player chose there.
        if (scriptedPause == static_cast<int>(ReplayEvent::ClosedInPause) && scriptStep == 0) {
            ++scriptStep;
            event->type = SDL_QUIT;
            requestProgramQuit();
            return true;
        }
        const SDLKey leave[] = {SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_RETURN};
        if (scriptedPause == static_cast<int>(ReplayEvent::LeftFromPause) && scriptStep < 4) {
            *event = keyDown(leave[scriptStep++]);
            return true;
        }
        return false;
    }
    if (stopped) {
        // One window close a frame ends whatever the stage is doing.
        if (quitSentThisFrame) return false;
        // flip clears this flag, so each frame gets at most one synthesised quit.
        quitSentThisFrame = true;
        *event = SDL_Event{};
        event->type = SDL_QUIT;
        return true;
    }
    Uint8 op;
    // When the recording runs out, next has already stopped or diverged playback, so the retry
    // lands in the stopped branch.
    if (!next(op)) return poll(event);
    if (op == ReplayOp::noEvent) return false;
    Uint8 kind = 0;
    // Kinds at or above Count are not events, so they count as a mismatch.
    if (op != ReplayOp::event || !next(kind) || kind >= static_cast<Uint8>(ReplayEvent::Count)) {
        diverge(std::string("the game polled events where the recording has ") + readName(op));
        return poll(event);
    }
    *event = SDL_Event{};
    switch (static_cast<ReplayEvent>(kind)) {
    case ReplayEvent::Escape: *event = keyDown(SDLK_ESCAPE); break;
    case ReplayEvent::Return: *event = keyDown(SDLK_RETURN); break;
    case ReplayEvent::JoyButton:
        // Any button but the one that pauses here.
        event->type = SDL_JOYBUTTONDOWN;
        event->jbutton.state = SDL_PRESSED;
        // Button 1 if pause is bound to button 0, otherwise button 0, so the press is never taken
        // for a pause.
        event->jbutton.button = gameSettings().button(PadAction::Pause) == 0 ? 1 : 0;
        break;
    case ReplayEvent::WindowClose:
        event->type = SDL_QUIT;
        requestProgramQuit();
        break;
    case ReplayEvent::LeftFromPause:
    case ReplayEvent::ClosedInPause:
        // The pause and the choice made in it are one recorded event: the pause key now, then the
        // scripted steps while the game's clock is paused.
        scriptedPause = kind;
        scriptStep = 0;
        *event = keyDown(SDLK_PAUSE);
        break;
    case ReplayEvent::Count: break;
    }
    return true;
}

void ReplayPlayer::setUnseen(bool on) {
    // Only a change does any work, so the volumes are saved once for each unseen stretch.
    if (on == unseen) return;
    unseen = on;
    if (on) {
        // Every blit is clipped away: the stages draw nothing.
        SDL_Rect nowhere = makeRect(0, 0, 0, 0);
        SDL_SetClipRect(screen, &nowhere);
        // A volume of -1 reads the current setting without changing it; it is restored when
        // drawing resumes.
        shownMusicVolume = Mix_VolumeMusic(-1);
        Mix_VolumeMusic(0);
        if (audioOpen()) {
            shownEffectsVolume = Mix_Volume(0, -1);
            Mix_Volume(-1, 0);
        }
        return;
    }
    SDL_SetClipRect(screen, nullptr);
    // Nothing started unseen goes on sounding.
    Mix_HaltMusic();
    Mix_VolumeMusic(shownMusicVolume);
    if (audioOpen()) {
        Mix_HaltChannel(-1);
        Mix_Volume(-1, shownEffectsVolume);
    }
    // Pacing restarts from the next delay, so time spent unseen is not made up by rushing.
    paced = false;
}

void ReplayPlayer::delay(Uint32 ms) {
    // No waiting while stopped, unpaced, unseen or paused; a seek therefore runs as fast as the
    // machine allows.
    if (stopped || unpaced || unseen || gameClockPaused()) return;
    if (!paced) {
        paced = true;
        realBase = realTicks();
        recordedBase = lastTicks;
    }
    // Kept to the recorded clock, so the work of each frame is not added to its wait.
    const Uint32 due = realBase + (lastTicks + ms - recordedBase) / (fast ? fastForward : 1);
    const Sint32 wait = static_cast<Sint32>(due - realTicks());
    if (wait > 0) seamDelay(static_cast<Uint32>(wait));
    // More than 250 ms late, the next call rebases instead of rushing to catch up.
    if (wait < -mostBehindMs) paced = false;
}

void ReplayPlayer::flip(SDL_Surface* target) {
    // Frames shown while paused are drawn but neither counted nor read from the recording.
    if (gameClockPaused()) {
        if (!unseen) seamFlip(target);
        return;
    }
    quitSentThisFrame = false;
    if (!stopped) {
        Uint8 op;
        if (next(op)) {
            if (op != ReplayOp::frame) {
                diverge(std::string("the game showed a frame where the recording has ") + readName(op));
            } else if (++frames > replay.frames) {
                diverge("the run went on past the recording's " + std::to_string(replay.frames) + " frames");
            } else if (replay.format >= 2 && frames % checkpointFrames == 0) {
                checkpoint();
            }
        }
        // The give-up callback is asked only every 64 frames.
        if (giveUp && frames % giveUpCheckFrames == 0 && giveUp()) stop(false);
    }
    // A seek ends at the frame sought, and playback is shown and heard again from there.
    if (seekTarget > 0 && frames >= seekTarget) {
        seekTarget = 0;
        setUnseen(false);
    }
    if (unseen) return;
    drawMark();
    seamFlip(target);
}

void ReplayPlayer::checkpoint() {
    Uint8 op = 0;
    if (!next(op)) return;
    if (op != ReplayOp::checkpoint) {
        diverge(std::string("the recording has ") + readName(op) + " where a checkpoint belongs");
        return;
    }
    Uint32 recorded = 0;
    for (int i = 0; i < 4; ++i) {
        Uint8 byte = 0;
        if (!next(byte)) return;
        // Four bytes, low first, rebuilt into the recorded digest.
        recorded |= static_cast<Uint32>(byte) << (8 * i);
    }
    // The digest of the stage now in play must equal the one recorded at the same frame.
    if (recorded != stateDigest(StageLoop::inPlay())) diverge("the game's state differs from the checkpoint's");
}

void ReplayPlayer::seek(int by) {
    // The target is never below frame 1: from frame 500, a backward seek gives max(1, 500 - 769) =
    // 1.
    const Uint32 target = static_cast<Uint32>(std::max(1, static_cast<int>(frames) + by));
    if (target > frames) {
        // On through the recording unseen, as fast as it goes.
        seekTarget = std::min(target, replay.frames);
        setUnseen(true);
        return;
    }
    // The game cannot go back: the stage is left and the run played again
    // from its start, unseen up to the frame sought.
    seekTarget = target;
    // With both flags set, the stage winds down through the stopped path, and play then starts the
    // run again from its first stage.
    restarting = true;
    stopped = true;
    setUnseen(true);
}

void ReplayPlayer::takeOver() {
    // From this read on the recorder answers the game, from the live machine,
    // and keeps the recording up to here in front of what follows.
    live = std::make_unique<ReplayRecorder>(replay, at, frames, lastTicks, recordedHeld);
    fast = false;
}

void ReplayPlayer::drawMark() {
    if (!showMark) return;
    const bool practice = replay.mode == Replay::Practice;
    const char* mark = practice ? (fast ? "PRACTICE 4X" : "PRACTICE") : (fast ? "REPLAY 4X" : "REPLAY");
    font.drawCentred(screen, mark, makeRect(502, 312, 138, 18));
    if (!allowSeeking) return;
    // Where the playback stands, for seeking: the frame and the time of play.
    const Uint32 seconds = frames * 13 / 1000;
    std::snprintf(position, sizeof position, "%u %u:%02u", frames, seconds / 60, seconds % 60);
    font.drawCentred(screen, position, makeRect(502, 352, 138, 18));
}

void ReplayPlayer::takeViewerInput() {
    SDL_Event event;
    while (pollSeam(&event)) {
        if (event.type == SDL_QUIT) {
            stop(true);
        } else if (isKey(event, SDLK_ESCAPE)) {
            stop(false);
        } else if (isKey(event, SDLK_SPACE)) {
            fast = !fast;
            paced = false;
        } else if (isPauseRequest(event) && !gameClockPaused() && !stopped) {
            pauseForViewer();
        } else if (isKey(event, takeOverKey) && allowTakeOver && !live && !unseen && !stopped &&
                   !gameClockPaused()) {
            takeOver();
        } else if ((isKey(event, SDLK_RIGHT) || isKey(event, SDLK_LEFT)) && allowSeeking && !unseen && !stopped &&
                   !gameClockPaused()) {
            seek(isKey(event, SDLK_RIGHT) ? seekFrames : -seekFrames);
        }
    }
}

void ReplayPlayer::pauseForViewer() {
    Mix_PauseMusic();
    Mix_Pause(-1);
    font.drawCentred(screen, "PAUSED", makeRect(502, 332, 138, 18));
    seamFlip(screen);
    bool paused = true;
    // Waits here, polling every 13 ms, until another pause request, Escape or a window close; a
    // pause request that comes from losing focus does not resume.
    while (paused) {
        seamDelay(viewerFramePeriodMs);
        SDL_Event event;
        while (paused && pollSeam(&event)) {
            if (event.type == SDL_QUIT) {
                stop(true);
                paused = false;
            } else if (isKey(event, SDLK_ESCAPE)) {
                stop(false);
                paused = false;
            } else if (isPauseRequest(event) && !losesFocus(event)) {
                paused = false;
            }
        }
    }
    Mix_ResumeMusic();
    Mix_Resume(-1);
    // Pacing rebases, so the time spent paused is not made up by rushing.
    paced = false;
}
