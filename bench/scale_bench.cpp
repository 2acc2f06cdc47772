// What showing the game in a larger window costs a frame: the whole-multiple
// scaling at the flip, for each window size, on the CPU that runs the game.
// Prints the median and the slowest of many frames, in microseconds.
//
// Usage: scale_bench [FRAMES]   (default 600)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Display.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    if (frames < 1) return 1;
    SDL_Surface* game = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xff0000, 0xff00, 0xff, 0);
    if (!game) return 1;
    // Something other than one colour, so no cache line is the same as the next.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            static_cast<Uint32*>(game->pixels)[y * game->pitch / 4 + x] = static_cast<Uint32>(x * 2654435761u ^ y);
    std::printf("window size | median us/frame | slowest us/frame\n");
    for (int scale = 1; scale <= 4; ++scale) {
        SDL_Surface* window =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 640 * scale, 480 * scale, 32, 0xff0000, 0xff00, 0xff, 0);
        if (!window) return 1;
        std::vector<double> times(frames);
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            scaleFrame(game, window, scale, 0, 0);
            times[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        std::sort(times.begin(), times.end());
        std::printf("%dx (%dx%d) | %.0f | %.0f\n", scale, 640 * scale, 480 * scale, times[frames / 2], times.back());
        SDL_FreeSurface(window);
    }
    SDL_FreeSurface(game);
    return 0;
}
