#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Random.h"

// One recorded run: where it started, how it ended, and everything the game
// read while it played, in the order it read it (see ReplayOp).
struct Replay {
    // A practice run is kept apart and never counts for a score.
    enum Mode : Uint8 { Arcade = 0, StageSelect = 1, Practice = 2 };
    // Version 2 adds the checkpoints; version 1 files play on without them.
    // Version 3 adds where a practice starts; older files start as designed.
    // Version 4 adds the board's ticket and the time spent paused.
    static const int formatVersion = 4;
    static const int oldestFormatVersion = 1;

    int format = formatVersion;

    std::string gameVersion;
    std::int64_t date = 0;  // seconds since 1970, UTC
    Mode mode = Arcade;
    int startStage = 1;
    int lives = 24;
    int score = 0;
    bool unlimitedLives = false;
    RandomGenerator::State random = {};
    // A practice's start: at the boss's cue, with a weapon held (1 to 3, A to C).
    bool fromBoss = false;
    int heldWeapon = 0;

    int endStage = 1;   // the stage the run ended on
    int endResult = 0;  // that stage's result
    int endScore = 0;
    Uint32 frames = 0;  // frames shown while recording
    // The board's ticket the run was played under (none: empty), and how
    // long its pauses lasted, which the recording leaves out.
    std::string ticket;
    Uint32 pausedMs = 0;

    std::vector<Uint8> reads;
};

// The reads, one or a few bytes each: a tick count as its difference from
// the one before, the held keys and pad flags when they change, each polled
// event the game acts on, each shown frame, and every `checkpointFrames`
// frames a checkpoint of the game's state.
namespace ReplayOp {
const Uint8 smallTickStepEnd = 0xf0;  // below: a tick read that many ms on
const Uint8 tickStep = 0xf0;          // then a zigzag varint step
const Uint8 sameKeys = 0xf1;
const Uint8 newKeys = 0xf2;           // then the action bits and the pad flags
const Uint8 noEvent = 0xf3;
const Uint8 event = 0xf4;             // then a ReplayEvent
const Uint8 frame = 0xf5;
const Uint8 checkpoint = 0xf6;        // then the state's digest, 4 bytes, low first
}  // namespace ReplayOp

// Every this many frames shown, a checkpoint follows the frame (format 2 on).
const Uint32 checkpointFrames = 300;

// The events a stage acts on; the rest are not kept.
enum class ReplayEvent : Uint8 { Escape, Return, JoyButton, WindowClose, LeftFromPause, ClosedInPause, Count };


// The file: a fixed header, then the reads compressed with zlib.
std::vector<Uint8> encodeReplay(const Replay& replay);

// What a file's header says, read without the recording behind it.
struct ReplayHeader {
    Replay run;  // all but the reads
    Uint32 readsSize = 0;  // what the recording unpacks to
    Uint32 readsCrc = 0;
    Uint32 packedSize = 0;  // the compressed recording that follows
    std::size_t size = 0;   // bytes the header takes
};
// The header of `run` (its reads left out) as encodeReplay writes it, before
// a recording of these sizes and checksum.
std::vector<Uint8> encodeReplayHeader(const Replay& run, Uint32 readsSize, Uint32 readsCrc, Uint32 packedSize);
// False with a one-line reason for bytes that do not start with a whole,
// sound header of a format this game reads, or, when `gameVersion` is not
// empty, that another version recorded.
bool readReplayHeader(const Uint8* bytes, std::size_t size, const std::string& gameVersion,
                      ReplayHeader& header, std::string& reason);
// False with a one-line reason for anything that is not a whole, intact
// replay of this format and game version.
bool decodeReplay(const Uint8* bytes, std::size_t size, const std::string& gameVersion, Replay& replay,
                  std::string& reason);
// Reads and decodes a file no larger than `maxReplayFileBytes`.
bool loadReplay(const std::string& path, const std::string& gameVersion, Replay& replay, std::string& reason);

const std::size_t maxTicketLength = 200;
const std::size_t maxReplayFileBytes = 8u << 20;
const std::size_t maxReplayReadBytes = 64u << 20;
