// Stand-ins for the SDL calls start-up spends its time in, linked into the
// start-up bench only (see StartupInterposers.h).
#include "bench/StartupInterposers.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <thread>

#include "bench/BenchSupport.h"

// Indexed by Part, so these names must stay in the enum's order, from VideoMode to LoadMusic.
const char* const partNames[PartCount] = {"SDL_SetVideoMode", "Mix_OpenAudio", "SDL_Init",
                                          "IMG_Load (PNG decoding)", "SDL_LoadBMP_RW", "SDL_DisplayFormat",
                                          "Mix_LoadWAV_RW", "Mix_LoadMUS"};
// The game's own thread's calls, and the background decoding's beside them.
double spent[PartCount] = {};
int calls[PartCount] = {};
// One total for all other threads, not split by Part: an IMG_Load on a decoding thread adds here,
// not to spent[DecodePng].
double workerSpent = 0;
int workerCalls = 0;
// Guards the four totals above, since the worker thread's calls add to them too.
std::mutex accounts;

namespace {

// Taken when this file's statics are initialised; any call made from a different thread is booked
// as the worker's.
const std::thread::id mainThread = std::this_thread::get_id();

template <typename Function>
Function realFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Times one call of the real function.
template <typename Function, typename... Args>
auto timed(Part part, Function real, Args... args) {
    // The clock covers only the real call; the lock comes after, so waiting for it is never
    // counted as time spent in SDL.
    const double start = wallMs();
    auto result = real(args...);
    const double took = wallMs() - start;
    std::lock_guard<std::mutex> guard(accounts);
    if (std::this_thread::get_id() == mainThread) {
        spent[part] += took;
        ++calls[part];
    } else {
        workerSpent += took;
        ++workerCalls;
    }
    return result;
}

}  // namespace

extern "C" {
SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    // A function-local static, so the lookup runs once, on the first call, and C++ makes that
    // first initialisation safe across threads.
    static auto real = realFunction<SDL_Surface* (*)(int, int, int, Uint32)>("SDL_SetVideoMode");
    return timed(VideoMode, real, width, height, bpp, flags);
}
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
    static auto real = realFunction<int (*)(int, Uint16, int, int)>("Mix_OpenAudio");
    return timed(Audio, real, frequency, format, channels, chunkSize);
}
int SDL_Init(Uint32 flags) {
    static auto real = realFunction<int (*)(Uint32)>("SDL_Init");
    return timed(Init, real, flags);
}
SDL_Surface* IMG_Load(const char* file) {
    static auto real = realFunction<SDL_Surface* (*)(const char*)>("IMG_Load");
    return timed(DecodePng, real, file);
}
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* source, int freeSource) {
    static auto real = realFunction<SDL_Surface* (*)(SDL_RWops*, int)>("SDL_LoadBMP_RW");
    return timed(DecodeBmp, real, source, freeSource);
}
SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface) {
    static auto real = realFunction<SDL_Surface* (*)(SDL_Surface*)>("SDL_DisplayFormat");
    return timed(Convert, real, surface);
}
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* source, int freeSource) {
    static auto real = realFunction<Mix_Chunk* (*)(SDL_RWops*, int)>("Mix_LoadWAV_RW");
    return timed(LoadSound, real, source, freeSource);
}
Mix_Music* Mix_LoadMUS(const char* file) {
    static auto real = realFunction<Mix_Music* (*)(const char*)>("Mix_LoadMUS");
    return timed(LoadMusic, real, file);
}
}
