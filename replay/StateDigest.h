#pragma once
#include <SDL.h>

class StageLoop;

// A hash of what decides how a run goes on from this frame: the hero, every
// enemy and bullet, the score and the random generator. A replay keeps one
// every `checkpointFrames` frames, so a playback that goes another way is
// caught within that many frames, and an edited file is caught even when its
// final score adds up. Reads only: taking it changes nothing.
Uint32 stateDigest(const StageLoop* stage);
