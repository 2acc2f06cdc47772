#pragma once

// Set by every window close (SIGTERM and SIGINT arrive as one) as the event
// is polled: each screen that sees it leaves, and the main menu saves and
// ends the program, so a close anywhere ends the game.
void requestProgramQuit();
bool programQuitRequested();
void clearProgramQuit();
