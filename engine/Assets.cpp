#include "engine/Assets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>

#include "engine/PictureBatch.h"

void cannotLoad(const char* path, const char* reason) {
    std::fprintf(stderr, "Cannot load %s: %s\n", path, reason);
    PictureBatch::stopAll();
    std::exit(1);
}

[[noreturn]] static void cannotLoad(const char* path) { cannotLoad(path, SDL_GetError()); }

namespace {

SDL_Surface* toDisplayFormat(const char* path, SDL_Surface* loaded) {
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    if (!converted) cannotLoad(path);
    return converted;
}

void setKey(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, r, g, b));
}

bool audioOpen() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

}  // namespace

SDL_Surface* loadImage(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) cannotLoad(path);
    return toDisplayFormat(path, loaded);
}

SDL_Surface* loadImageKeyed(const char* path, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) cannotLoad(path);
    setKey(loaded, r, g, b);
    return toDisplayFormat(path, loaded);
}

SDL_Surface* copyImage(SDL_Surface* image) {
    SDL_Surface* copy = SDL_ConvertSurface(image, image->format, image->flags);
    if (!copy) cannotLoad("a copy of a loaded picture");
    return copy;
}

void loadImageSequence(SDL_Surface** images, const int* numbers, int count, std::string (*path)(int number)) {
    for (int i = 0; i < count; ++i) {
        const int* first = std::find(numbers, numbers + i, numbers[i]);
        images[i] = first != numbers + i ? images[first - numbers] : loadImage(path(numbers[i]).c_str());
    }
}

void freeImageSequence(SDL_Surface** images, int count) {
    for (int i = 0; i < count; ++i) {
        if (std::find(images, images + i, images[i]) == images + i) SDL_FreeSurface(images[i]);
    }
    std::fill(images, images + count, nullptr);
}

SDL_Surface* loadBitmap(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) cannotLoad(path);
    SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
    if (!loaded) cannotLoad(path);
    return toDisplayFormat(path, loaded);
}

SDL_Surface* loadBitmapKeyed(const char* path, Uint8 r, Uint8 g, Uint8 b) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) cannotLoad(path);
    SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
    if (!loaded) cannotLoad(path);
    setKey(loaded, r, g, b);
    return toDisplayFormat(path, loaded);
}

Mix_Chunk* loadSound(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) cannotLoad(path);
    if (!audioOpen()) {
        // Decode it anyway, so a broken file is caught on every machine.
        SDL_AudioSpec format;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV_RW(file, 1, &format, &samples, &length)) cannotLoad(path);
        SDL_FreeWAV(samples);
        return nullptr;
    }
    Mix_Chunk* sound = Mix_LoadWAV_RW(file, 1);
    if (!sound) cannotLoad(path);
    return sound;
}

Mix_Music* loadMusic(const char* path) {
    if (!audioOpen()) {
        FILE* file = std::fopen(path, "rb");
        if (!file) cannotLoad(path, std::strerror(errno));
        char magic[4] = {};
        size_t got = std::fread(magic, 1, sizeof magic, file);
        std::fclose(file);
        if (got != sizeof magic || std::memcmp(magic, "OggS", 4) != 0)
            cannotLoad(path, "not an Ogg Vorbis file");
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(path);
    if (!music) cannotLoad(path);
    return music;
}

void playSound(int channel, Mix_Chunk* sound) {
    if (sound) Mix_PlayChannelTimed(channel, sound, 0, -1);
}

void freeImage(SDL_Surface*& image) {
    SDL_FreeSurface(image);
    image = nullptr;
}

void freeSound(Mix_Chunk*& sound) {
    if (sound) Mix_FreeChunk(sound);
    sound = nullptr;
}

void freeMusic(Mix_Music*& music) {
    if (music) Mix_FreeMusic(music);
    music = nullptr;
}

void playMusic(Mix_Music* music, int loops) {
    if (music) Mix_PlayMusic(music, loops);
}
