#pragma once

// The whole program: opens the display and the audio device, shows the title
// screen, then the main menu, and returns the process exit code. `argv` may
// hold --window or --fullscreen, the display for this run.
int runProgram(int argc = 0, char** argv = nullptr);
