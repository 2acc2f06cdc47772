#include "engine/Display.h"

#include <dlfcn.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/SafeFile.h"
#include "engine/Settings.h"

void toggleDisplayMode() {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (!screen) return;
    if (SDL_WM_ToggleFullScreen(screen)) gameSettings().fullScreen = (screen->flags & SDL_FULLSCREEN) != 0;
}

void setDisplayMode(bool fullScreen) {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen && ((screen->flags & SDL_FULLSCREEN) != 0) != fullScreen) toggleDisplayMode();
}

namespace {

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The picture as PNG bytes, made in memory so that the file is written in
// one go through the safe path.
bool encodeScreenPng(SDL_Surface* surface, std::string& bytes, std::string& error) {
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

}  // namespace

bool writeScreenPng(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::string bytes;
    if (!encodeScreenPng(surface, bytes, error)) return false;
    const std::filesystem::path where(path);
    const std::string folder = where.has_parent_path() ? where.parent_path().string() : ".";
    int failure = 0;
    if (replaceFile(folder, where.filename().string(), bytes, failure)) return true;
    error = std::strerror(failure);
    return false;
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
    // Looked up rather than linked: SDL loads Xlib only for an X display.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler) setHandler(displayLost);
}
