#pragma once

// Set when the player closes the window somewhere that cannot leave the
// program at once (a stage, a sequence); every menu loop that sees it saves
// and leaves as if its own window-close had arrived.
void requestProgramQuit();
bool programQuitRequested();
void clearProgramQuit();
