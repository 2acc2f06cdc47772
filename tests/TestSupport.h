#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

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

class VirtualSeam;

// Events a script pushes into SDL's queue.
SDL_Event keyDown(SDLKey key);
SDL_Event joyAxis(int axis, int value);
SDL_Event joyButton(int button);
SDL_Event quitEvent();
void pushEvents(const std::vector<SDL_Event>& events);

// Input keyed by frame: the events listed for frame n are pushed when the
// loop's n-th wait ends, so frame n's polling sees them (frame 0's are pushed
// before the loop starts). `eachFrame` runs after the push, to record state.
// Past `frameLimit` frames it pushes window-close and Escape every frame, so
// a loop that ignores the script still ends and the test fails instead of hanging.
struct InputScript {
    std::map<long, std::vector<SDL_Event>> at;
    std::function<void(long)> eachFrame;
    long frameLimit = 20000;

    void install(VirtualSeam& seam);
};

// True when every non-key pixel of `image` appears on `screen` at (x, y).
bool drawnAt(SDL_Surface* screen, SDL_Surface* image, int x, int y);
