/*
 * One process-wide flag that records a quit request until it is cleared.
 */
#include "engine/QuitRequest.h"

namespace {
bool requested = false;
}

void requestProgramQuit() { requested = true; }
bool programQuitRequested() { return requested; }
void clearProgramQuit() { requested = false; }
