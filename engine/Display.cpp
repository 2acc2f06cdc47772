#include "engine/Display.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/Owned.h"
#include "engine/PanelLayout.h"
#include "engine/SafeFile.h"
#include "engine/Seam.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/platform/Platform.h"

namespace {

const int gameWidth = 640;
const int gameHeight = 480;
const Uint32 messageShownMs = 2000;

struct DisplayState {
    SDL_Surface* drawn = nullptr;  // what every screen draws into: `game`, or the window's own surface
    OwnedSurface game;      // the game's surface, where the window shows it scaled
    OwnedSurface composed;  // the frame with a message over it
    std::unique_ptr<GlyphFont> font;
    bool fullScreen = false;
    int windowScale = 1;
    int largestScale = 1;
    // Where the window shows the game, and at which multiple.
    int shownScale = 1;
    int shownLeft = 0;
    int shownTop = 0;
    std::string message[2];
    Uint32 messageFrom = 0;
};

DisplayState& display() {
    static DisplayState state;
    return state;
}

// The largest window size the screen offers: SDL lists the full-screen modes
// largest first, and the first is the screen's own.
int largestScaleOfScreen() {
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN);
    if (!modes || modes == reinterpret_cast<SDL_Rect**>(-1) || !modes[0]) return 1;
    return largestWindowScale(modes[0]->w, modes[0]->h);
}

// The largest whole multiple of the game that fits `video`, centred on black.
void placeGame(DisplayState& state, SDL_Surface* video) {
    state.shownScale = scaleForWindow(video->w, video->h);
    state.shownLeft = (video->w - gameWidth * state.shownScale) / 2;
    state.shownTop = (video->h - gameHeight * state.shownScale) / 2;
    SDL_FillRect(video, nullptr, SDL_MapRGB(video->format, 0, 0, 0));
}

// Sets the mode and works out where the game shows in it.
SDL_Surface* setMode(bool fullScreen, int windowScale) {
    SDL_Surface* video = fullScreen
                             ? SDL_SetVideoMode(gameWidth, gameHeight, 32, platform::videoFlags() | SDL_FULLSCREEN)
                             : SDL_SetVideoMode(gameWidth * windowScale, gameHeight * windowScale, 32,
                                                platform::videoFlags() | SDL_RESIZABLE);
    if (!video) return nullptr;
    DisplayState& state = display();
    state.fullScreen = fullScreen;
    if (!fullScreen) state.windowScale = windowScale;
    placeGame(state, video);
    return video;
}

bool sameFormat(const SDL_Surface* a, const SDL_Surface* b) {
    return a->format->BytesPerPixel == 4 && b->format->BytesPerPixel == 4 && a->format->Rmask == b->format->Rmask &&
           a->format->Gmask == b->format->Gmask && a->format->Bmask == b->format->Bmask;
}

// The message's two lines on a dark band at the foot of the frame.
void drawMessage(DisplayState& state, SDL_Surface* target) {
    const int lineHeight = 20;
    SDL_Rect band = makeRect(0, gameHeight - 2 * lineHeight - 8, gameWidth, 2 * lineHeight + 8);
    SDL_FillRect(target, &band, SDL_MapRGB(target->format, 8, 8, 16));
    for (int line = 0; line < 2; ++line)
        state.font->drawCentred(target, state.message[line],
                                makeRect(0, band.y + 4 + line * lineHeight, gameWidth, lineHeight));
}

}  // namespace

int largestWindowScale(int width, int height) {
    const int scale = std::min(width / gameWidth, height / gameHeight);
    return scale < 1 ? 1 : scale;
}

int scaleForWindow(int width, int height) { return largestWindowScale(width, height); }

int screenWindowScales() { return display().largestScale; }

SDL_Surface* openDisplay(bool fullScreen, int windowScale) {
    DisplayState& state = display();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return nullptr;
    state.largestScale = largestScaleOfScreen();
    windowScale = std::clamp(windowScale, 1, state.largestScale);
    SDL_Surface* video = fullScreen ? setMode(true, windowScale) : nullptr;
    if (!video) video = setMode(false, windowScale);
    if (!video) return nullptr;
    if (!state.drawn && platform::drawsOnWindow()) state.drawn = video;
    if (!state.drawn) {
        const SDL_PixelFormat* f = video->format;
        state.game.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, gameWidth, gameHeight, 32, f->Rmask, f->Gmask,
                                              f->Bmask, 0));
        state.composed.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, gameWidth, gameHeight, 32, f->Rmask, f->Gmask,
                                                  f->Bmask, 0));
        if (!state.game || !state.composed) return nullptr;
        SDL_FillRect(state.game, nullptr, 0);
        state.drawn = state.game;
    }
    return state.drawn;
}

SDL_Surface* gameSurface() { return display().drawn; }

void scaleFrame(SDL_Surface* from, SDL_Surface* to, int scale, int left, int top) {
    if (scale == 1 || !sameFormat(from, to)) {
        SDL_Rect where = makeRect(left, top, 0, 0);
        SDL_BlitSurface(from, nullptr, to, &where);
        return;
    }
    if (left < 0 || top < 0 || left + from->w * scale > to->w || top + from->h * scale > to->h) return;
    SDL_LockSurface(from);
    SDL_LockSurface(to);
    const size_t rowBytes = static_cast<size_t>(from->w) * scale * 4;
    for (int y = 0; y < from->h; ++y) {
        const Uint32* source = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
        Uint8* firstRow = static_cast<Uint8*>(to->pixels) + (top + y * scale) * to->pitch + left * 4;
        Uint32* out = reinterpret_cast<Uint32*>(firstRow);
        for (int x = 0; x < from->w; ++x)
            for (int k = 0; k < scale; ++k) *out++ = source[x];
        // The other rows of the pixel squares are the same row again.
        for (int k = 1; k < scale; ++k) std::memcpy(firstRow + k * to->pitch, firstRow, rowBytes);
    }
    SDL_UnlockSurface(to);
    SDL_UnlockSurface(from);
}

void presentFrame(SDL_Surface* frame) {
    DisplayState& state = display();
    SDL_Surface* video = SDL_GetVideoSurface();
    if (!frame || frame != state.game || !video) {
        if (frame) SDL_Flip(frame);
        return;
    }
    SDL_Surface* shown = state.game;
    if (!state.message[0].empty()) {
        if (realTicks() - state.messageFrom < messageShownMs) {
            SDL_BlitSurface(state.game, nullptr, state.composed, nullptr);
            drawMessage(state, state.composed);
            shown = state.composed;
        } else {
            state.message[0].clear();
        }
    }
    scaleFrame(shown, video, state.shownScale, state.shownLeft, state.shownTop);
    SDL_Flip(video);
}

void setDisplayMode(bool fullScreen, int windowScale) {
    DisplayState& state = display();
    if (!state.game) return;
    windowScale = std::clamp(windowScale, 1, state.largestScale);
    const SDL_Surface* video = SDL_GetVideoSurface();
    const bool sized = video && video->w == gameWidth * windowScale && video->h == gameHeight * windowScale;
    if (video && fullScreen == state.fullScreen && (fullScreen || (windowScale == state.windowScale && sized)))
        return;
    const bool wasFull = state.fullScreen;
    const int wasScale = state.windowScale;
    if (!setMode(fullScreen, windowScale)) setMode(wasFull, wasScale);
}

void toggleDisplayMode() {
    DisplayState& state = display();
    if (!state.game || platform::pageSwitchesFullScreen()) return;
    setDisplayMode(!state.fullScreen, state.windowScale);
    Settings& settings = gameSettings();
    settings.fullScreen = state.fullScreen;
    settings.windowScale = state.windowScale;
    // Kept at once: a game that ends any way at all still remembers it.
    saveSettings(settingsFolder(), settings);
}

void resizeWindow(int width, int height) {
    DisplayState& state = display();
    const SDL_Surface* video = SDL_GetVideoSurface();
    if (!state.game || state.fullScreen || !video || (video->w == width && video->h == height)) return;
    SDL_Surface* resized = SDL_SetVideoMode(width, height, 32, platform::videoFlags() | SDL_RESIZABLE);
    if (!resized) {
        setMode(false, state.windowScale);
        return;
    }
    placeGame(state, resized);
}

void announceScreenshot(const std::string& path) {
    DisplayState& state = display();
    if (!state.game) return;
    if (!state.font) state.font = std::make_unique<GlyphFont>("./Images/Options/Font.png");
    if (path.empty()) {
        state.message[0] = "SCREENSHOT NOT SAVED";
        state.message[1] = "THE TERMINAL SAYS WHY";
    } else {
        namespace fs = std::filesystem;
        std::error_code failure;
        fs::path where = fs::absolute(path, failure);
        if (failure) where = path;
        state.message[0] = "SCREENSHOT " + where.filename().string();
        state.message[1] = "IN " + where.parent_path().string();
        // The end of a long folder tells where it is; its start is cut.
        const size_t fits = gameWidth / layout::glyphWidth - 2;
        if (state.message[1].size() > fits) state.message[1] = "..." + state.message[1].substr(state.message[1].size() - fits + 3);
    }
    state.messageFrom = realTicks();
}

namespace {

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool encodeScreenPng(SDL_Surface* surface, std::string& bytes, std::string& error, bool quickly) {
    bytes.clear();
    std::vector<png_byte> row(surface->w * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        error = "cannot encode the picture";
        return false;
    }
    png_set_write_fn(png, &bytes, appendPngBytes, nullptr);
    if (quickly) png_set_compression_level(png, 1);
    png_set_IHDR(png, info, surface->w, surface->h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    SDL_LockSurface(surface);
    const int pixelBytes = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* line = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, line + x * pixelBytes, pixelBytes);
            SDL_GetRGB(pixel, surface->format, &row[x * 3], &row[x * 3 + 1], &row[x * 3 + 2]);
        }
        png_write_row(png, row.data());
    }
    SDL_UnlockSurface(surface);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string saveScreenshot(SDL_Surface* frame) {
    if (!frame) return "";
    const std::string folder = "Screenshots";
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // Shots in one second get a number; a name taken by anything, a planted
    // link too, is passed over, never written through.
    auto nameFor = [&](int n) {
        return std::string("Ninefold_") + stamp + (n == 0 ? "" : "_" + std::to_string(n + 1)) + ".png";
    };
    std::string bytes, error, path;
    int failure = makeFolder(folder);
    if (failure == 0 && encodeScreenPng(frame, bytes, error) &&
        writeNewFile(folder, nameFor, 1000, bytes, path, failure)) {
        // Where it went, for a player who cannot guess the game's folder.
        std::error_code unknown;
        std::printf("Screenshot saved as %s\n", std::filesystem::absolute(path, unknown).c_str());
        std::fflush(stdout);
        platform::screenshotSaved(path);
        return path;
    }
    if (error.empty()) error = std::strerror(failure);
    std::fprintf(stderr, "Error saving screenshot in %s: %s\n", folder.c_str(), error.c_str());
    return "";
}

namespace {

std::function<void()>& lastWordsHook() {
    static std::function<void()> hook;
    return hook;
}

// Xlib calls this from deep inside a pump or a flip, when the server is
// gone; there is no way back into the frame loop, so it ends the process
// here. Closing the display again would only fail, hence _Exit.
int displayLost(void*) {
    std::fprintf(stderr, "Lost the connection to the display; leaving\n");
    sayLastWords();
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

void setLastWords(std::function<void()> lastWords) { lastWordsHook() = std::move(lastWords); }

void sayLastWordsAtExit() {
    // The hook is made before the handler is registered, so that it is
    // destroyed after the handler has run, not before.
    lastWordsHook();
    std::atexit(sayLastWords);
}

void sayLastWords() {
    // Taken out first: a save that ends in another exit must not run twice.
    std::function<void()> words = std::move(lastWordsHook());
    lastWordsHook() = nullptr;
    if (words) words();
}

void endWhenDisplayIsLost() {
    platform::watchDisplayConnection(displayLost);
}
