// The floor for start-up: a bare SDL 1.2 program that sets the game's video
// mode (640 x 480, 32 bits, full screen, double-buffered) and flips a black
// screen every 13 ms, and nothing else: no images, no audio, no game, and
// only SDL linked.
// startup_bench --versus-bare runs it beside the game; on its own it flips
// for two seconds:
//   ../bench/bare_sdl
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double wallMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A field of /proc/self/status, in KiB.
long statusKb(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0) kb = std::atol(line + length);
    std::fclose(status);
    return kb;
}

double processCpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const double mainEntered = wallMs();
    const bool child = argc == 4 && std::strcmp(argv[1], "--child") == 0;
    const int frames = child ? 10 : 154;

    const Uint32 flags = SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF;
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, flags | SDL_FULLSCREEN);
    if (!screen) screen = SDL_SetVideoMode(640, 480, 32, flags);
    if (!screen) {
        std::fprintf(stderr, "Unable to set 640x480 video: %s\n", SDL_GetError());
        return 1;
    }
    double firstFrame = 0, firstFrameCpu = 0;
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Flip(screen);
        if (frame == 0) {
            firstFrame = wallMs();
            firstFrameCpu = processCpuMs();
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_Delay(13);
    }
    if (child) {
        // The same report as the game's start-up child; it has no menu.
        const double started = std::atof(argv[2]);
        FILE* report = std::fopen(argv[3], "w");
        if (!report) return 1;
        std::fprintf(report, "%f %f %f %f %f %ld %ld %ld\n", mainEntered - started, firstFrame - started,
                     firstFrameCpu, 0.0, 0.0, statusKb("VmHWM:"), statusKb("RssAnon:"), statusKb("RssFile:"));
        std::fclose(report);
    }
    SDL_Quit();
    return 0;
}
