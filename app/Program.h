#pragma once

// The whole program: opens the display and the audio device, shows the title
// screen, then the main menu, and returns the process exit code.
int runProgram();
