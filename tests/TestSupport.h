#pragma once
#include <SDL.h>

#include <string>

// A fresh temporary working directory for one test, with links to the
// generated Images/ and Sound/ so screens can load their art. The previous
// working directory is restored and the directory removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return dir; }
    // Writes `content` to a file below the scratch directory, creating folders.
    void writeFile(const std::string& relativePath, const std::string& content) const;
    std::string readFile(const std::string& relativePath) const;

private:
    std::string previous;
    std::string dir;
};

// The generated asset tree the build lays out.
std::string runDirectory();

// Initialises SDL headless and opens the 640 x 480 mode the game uses.
SDL_Surface* openTestScreen();
