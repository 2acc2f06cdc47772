#pragma once
#include <SDL.h>

#include "replay/Replay.h"

class StageLoop;
class VirtualSeam;

// Scripted play for a stage in progress: flies under the boss (or holds the
// middle of the field) and fires the weapon whose colour hurts it. Does
// nothing while the stage is not playing.
void autopilot(VirtualSeam& seam, const StageLoop& stage);

// Stage 1 from the stage list flown by the autopilot to its end, recorded.
Replay recordStageOneByAutopilot(SDL_Surface* screen);
