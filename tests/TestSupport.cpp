/*
 * Test helpers: a scratch working directory per test, a headless SDL screen, synthetic SDL events
 * pushed into SDL's own queue, a frame-keyed input script driven by the seam's wait callback, and
 * a pixel comparison of an image against the screen. ScratchDir changes the process working
 * directory for its lifetime, so art loaded through relative paths such as "./Images/..." resolves
 * only while one exists. InputScript::install has to run before the loop under test starts,
 * because it empties SDL's queue and pushes frame 0's events then.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include "engine/VirtualSeam.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// The path is the NINEFOLD_RUN_DIR macro, so it is fixed when this file is compiled.
std::string runDirectory() { return NINEFOLD_RUN_DIR; }

ScratchDir::ScratchDir() {
    previous = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "ninefold-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern lives in a mutable
    // string.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "mkdtemp failed";
        // dir stays empty here, so the working directory is left alone and the destructor removes
        // nothing.
        return;
    }
    dir = pattern;
    // The links let relative asset paths resolve to the run directory without copying; these
    // overloads throw if a link cannot be made.
    fs::create_directory_symlink(fs::path(runDirectory()) / "Images", fs::path(dir) / "Images");
    fs::create_directory_symlink(fs::path(runDirectory()) / "Sound", fs::path(dir) / "Sound");
    fs::current_path(dir);
}

ScratchDir::~ScratchDir() {
    // Restored before removal so the process is never left inside a deleted directory.
    fs::current_path(previous);
    std::error_code ignored;
    if (!dir.empty()) {
        // A test may have made folders read-only; give them back before removing.
        for (auto& entry : fs::recursive_directory_iterator(dir, ignored))
            if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all,
                                                     fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
}

// Existing files are truncated; binary mode keeps line endings exactly as given.
void ScratchDir::writeFile(const std::string& relativePath, const std::string& content) const {
    fs::path file = fs::path(dir) / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A missing file yields an empty string rather than an error.
std::string ScratchDir::readFile(const std::string& relativePath) const {
    std::ifstream in(fs::path(dir) / relativePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

SDL_Surface* openTestScreen() {
    // Both drivers must be chosen before SDL_Init, so no display or sound device is needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
        return nullptr;
    }
    // The 32-bit depth matters: drawnAt reads every pixel as a Uint32.
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    if (!screen) ADD_FAILURE() << "SDL_SetVideoMode: " << SDL_GetError();
    return screen;
}

SDL_Event keyDown(SDLKey key) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event joyAxis(int axis, int value) {
    SDL_Event event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = static_cast<Sint16>(value);
    return event;
}

SDL_Event joyButton(int button) {
    SDL_Event event = {};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.type = SDL_JOYBUTTONDOWN;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = SDL_PRESSED;
    return event;
}

SDL_Event quitEvent() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    return event;
}

void pushEvents(const std::vector<SDL_Event>& events) {
    // Each event is copied because SDL_PushEvent takes a non-const pointer.
    for (SDL_Event event : events)
        if (SDL_PushEvent(&event) < 0) ADD_FAILURE() << "SDL_PushEvent: " << SDL_GetError();
}

void InputScript::install(VirtualSeam& seam) {
    // Drop whatever the platform queued before the script begins.
    SDL_Event stale;
    while (SDL_PollEvent(&stale)) {
    }
    // Frame 0's events are pushed before the loop so its very first poll sees them.
    auto first = at.find(0);
    if (first != at.end()) pushEvents(first->second);
    // The lambda captures this, so the script must outlive every call the seam makes to onDelay.
    seam.onDelay = [this](long frame) {
        auto due = at.find(frame);
        if (due != at.end()) pushEvents(due->second);
        if (eachFrame) eachFrame(frame);
        // The failure is reported once, at exactly frameLimit, while the quit events repeat on
        // every later frame: with a limit of 50, a loop that swallows frame 50's Escape still gets
        // another at 51.
        if (frame == frameLimit) ADD_FAILURE() << "loop still running after " << frameLimit << " frames";
        if (frame >= frameLimit) pushEvents({quitEvent(), keyDown(SDLK_ESCAPE)});
    };
}

// Only RGB is compared, alpha ignored; colour-keyed and off-screen pixels are skipped, so a partly
// off-screen image can still match, and an empty image always does.
bool drawnAt(SDL_Surface* screen, SDL_Surface* image, int x, int y) {
    bool keyed = (image->flags & SDL_SRCCOLORKEY) != 0;
    // Both surfaces are locked for direct pixel reads, which assume 32 bits per pixel.
    SDL_LockSurface(screen);
    SDL_LockSurface(image);
    bool same = true;
    for (int row = 0; row < image->h && same; ++row) {
        for (int column = 0; column < image->w && same; ++column) {
            Uint32 pixel =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + row * image->pitch)[column];
            if (keyed && pixel == image->format->colorkey) continue;
            int sx = x + column, sy = y + row;
            if (sx < 0 || sy < 0 || sx >= screen->w || sy >= screen->h) continue;
            Uint32 shown =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + sy * screen->pitch)[sx];
            Uint8 r1, g1, b1, r2, g2, b2;
            SDL_GetRGB(pixel, image->format, &r1, &g1, &b1);
            SDL_GetRGB(shown, screen->format, &r2, &g2, &b2);
            same = r1 == r2 && g1 == g2 && b1 == b2;
        }
    }
    SDL_UnlockSurface(image);
    SDL_UnlockSurface(screen);
    return same;
}
