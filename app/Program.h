#pragma once
#include "app/CommandLine.h"

// The program from its entry point: answers --help, --version and mistakes
// on the command line without opening a window, and otherwise plays.
int runProgram(int argc, char** argv);

// The whole game: opens the display and the audio device, shows the title
// screen, then the main menu, and returns the process exit code.
int runProgram(const CommandLine& options = CommandLine());
