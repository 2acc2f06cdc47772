#pragma once
#include <cstdio>
#include <string>
#include <vector>

// What the command line asks for. Help, the version and a mistake are
// answered before any window opens; only Play starts the game.
struct CommandLine {
    enum Action { Play, Help, Version, Mistake, VerifyReplay, ReplayFrames };
    Action action = Play;
    // For this run only, over the settings file; the later of the two wins.
    bool window = false;
    bool fullScreen = false;
    std::string mistake;  // what was wrong, when action is Mistake
    // --replay FILE: plays that recorded run back instead of the game.
    std::string replay;
    // --frames-to DIR: plays that run headless instead, as fast as it goes,
    // and writes every --frames-every'th frame it shows into DIR as PNG.
    std::string framesTo;
    unsigned framesEvery = 300;
    // --frames-drawn N: only the N frames up to each one written are drawn.
    unsigned framesDrawn = 0;
    // --verify-replay FILE...: re-simulates each file headless and says
    // whether it plays as recorded, within --max-seconds each (0: no limit).
    std::vector<std::string> verify;
    double maxSeconds = 0;
};

// Options are read in order and the first help, version or mistake decides,
// as the usual tools do (`ninefold --bogus --help` is a mistake). After
// --verify-replay, every argument that is not an option is a file to verify.
CommandLine parseCommandLine(int argc, const char* const* argv);

std::string helpText();
std::string versionText();
std::string usageText();

// Prints the answer for Help, Version or Mistake and returns the exit code
// (0, or 2 for a mistake; 1 when the answer could not be written).
int answerCommandLine(const CommandLine& options, std::FILE* out, std::FILE* err);
