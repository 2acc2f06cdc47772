#pragma once
#include <SDL.h>

#include <cstddef>
#include <string>

#include "replay/Replay.h"

// SHA-256 of `size` bytes, as 64 lower-case hex digits.
std::string sha256Hex(const Uint8* bytes, std::size_t size);

// What makes a run this run and no other: how it started (mode, stage,
// lives, score, the generator's state, a practice's start) and what the
// player did frame by frame (held keys and pad flags when they change, the
// events the game acts on). The clock, the checkpoints and the file's own
// packing are left out, so a copy re-packed, re-dated or re-clocked is still
// the same run. SHA-256 in hex; empty for reads that are not whole ops.
std::string runDigest(const Replay& replay);
