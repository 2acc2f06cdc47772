/*
 * Starts the game with default options; command-line arguments are ignored.
 */
#include "app/Program.h"

int main(int, char**) { return runProgram(); }
