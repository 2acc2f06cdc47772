#pragma once

#include <string>

// One copy of the game at a time in a player folder: two copies would each
// keep their own scores and the last to save would wipe the other's. The
// lock is the system's (fcntl) on a file in the folder, so it goes when the
// process ends however it ends; the file left behind blocks nobody.

// Takes the lock on `path` for the rest of the process. False, after
// printing "Ninefold is already running (process N)", when another process
// holds it. A lock that cannot be had for another reason (a read-only
// folder, something planted at the name) is told as a warning and the game
// plays on: the saves will say what fails.
bool playAlone(const std::string& path);

// What a lock attempt found: taken; held by `holder` (0 when the system
// cannot say who); or not possible, with `error`.
struct CopyLock {
    enum Outcome { Taken, Held, Failed };
    Outcome outcome = Failed;
    long holder = 0;
    int error = 0;
};
CopyLock lockForThisProcess(const std::string& path);
