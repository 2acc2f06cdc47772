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

bool writeScreenPng(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<png_byte> row(surface->w * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        error = "cannot encode the picture";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, surface->w, surface->h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* line = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, line + x * bytes, bytes);
            SDL_GetRGB(pixel, surface->format, &row[x * 3], &row[x * 3 + 1], &row[x * 3 + 2]);
        }
        png_write_row(png, row.data());
    }
    SDL_UnlockSurface(surface);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

std::string saveScreenshot(SDL_Surface* frame) {
    if (!frame) return "";
    namespace fs = std::filesystem;
    std::error_code failure;
    fs::create_directories("Screenshots", failure);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&now));
    // Two shots in one second get a number rather than overwrite each other.
    std::string path = std::string("Screenshots/Ninefold_") + stamp + ".png";
    for (int n = 2; fs::exists(path, failure); ++n)
        path = std::string("Screenshots/Ninefold_") + stamp + "_" + std::to_string(n) + ".png";
    std::string error;
    if (writeScreenPng(frame, path, error)) return path;
    // A half-written file is no screenshot.
    fs::remove(path, failure);
    std::fprintf(stderr, "Error saving screenshot %s: %s\n", path.c_str(), error.c_str());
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
    if (lastWordsHook()) lastWordsHook()();
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

void setLastWords(std::function<void()> lastWords) { lastWordsHook() = std::move(lastWords); }

void endWhenDisplayIsLost() {
    // Looked up rather than linked: SDL loads Xlib only for an X display.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler) setHandler(displayLost);
}
