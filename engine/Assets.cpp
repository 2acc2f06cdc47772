/*
 * Loads pictures, sounds and music, ending the process through cannotLoad on the first file that
 * fails. Pictures are decoded by the platform layer and converted to the display format. While a
 * KeptPictures lives, each picture is stored by name and later loads copy it. KeptPictures objects
 * nest: each makes itself current and restores the one before when destroyed, so they must end in
 * reverse order of creation. Without an audio device, sounds and music are only checked and come
 * back empty.
 */
#include "engine/Assets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PictureBatch.h"
#include "engine/QuitRequest.h"
#include "engine/platform/Platform.h"

void cannotLoad(const char* path, const char* reason) {
    std::fprintf(stderr, "Cannot load %s: %s\n", path, reason);
    PictureBatch::stopAll();
    std::exit(1);
}

// This overload gives the last error SDL recorded as the reason.
[[noreturn]] static void cannotLoad(const char* path) { cannotLoad(path, SDL_GetError()); }

namespace {

// The decoded picture goes as soon as it is converted.
OwnedSurface toDisplayFormat(const char* path, OwnedSurface loaded, bool keyed = false, Uint8 r = 0, Uint8 g = 0,
                             Uint8 b = 0) {
    OwnedSurface converted(platform::readyPicture(loaded.release(), keyed, r, g, b));
    if (!converted) cannotLoad(path);
    return converted;
}

OwnedSurface decodePng(const char* path) {
    OwnedSurface loaded(platform::decodePicture(path));
    if (!loaded) cannotLoad(path);
    return loaded;
}

OwnedSurface decodeBmp(const char* path) {
    OwnedSurface loaded(platform::decodeBitmap(path));
    if (!loaded) cannotLoad(path);
    return loaded;
}

}  // namespace

bool audioOpen() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec returns 0 when the mixer has no open device.
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

namespace {
KeptPictures* keptNow = nullptr;

std::string keyedName(const char* path, Uint8 r, Uint8 g, Uint8 b) {
    // The path a.png with key 255, 0, 255 becomes "a.png keyed 255,0,255", which is kept apart
    // from its unkeyed load and from other key colours.
    return std::string(path) + " keyed " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}
}  // namespace

KeptPictures::KeptPictures() : outer(keptNow) { keptNow = this; }

KeptPictures::~KeptPictures() { keptNow = outer; }

OwnedSurface keptPicture(const std::string& name, const std::function<OwnedSurface()>& load) {
    // With no KeptPictures alive, the file is decoded every time.
    if (!keptNow) return load();
    auto found = keptNow->pictures.find(name);
    // The first load stores the decoded surface and still hands out a copy, so the kept surface is
    // never changed by a caller.
    if (found == keptNow->pictures.end()) found = keptNow->pictures.emplace(name, load()).first;
    return copyImage(found->second);
}

OwnedSurface loadImage(const char* path) {
    return keptPicture(path, [&] { return toDisplayFormat(path, decodePng(path)); });
}

OwnedSurface loadImageKeyed(const char* path, Uint8 r, Uint8 g, Uint8 b) {
    return keptPicture(keyedName(path, r, g, b), [&] { return toDisplayFormat(path, decodePng(path), true, r, g, b); });
}

OwnedSurface copyImage(SDL_Surface* image) {
    OwnedSurface copy(SDL_ConvertSurface(image, image->format, image->flags));
    if (!copy) cannotLoad("a copy of a loaded picture");
    return copy;
}

ImageSequence loadImageSequence(const int* numbers, int count, const std::function<std::string(int number)>& path) {
    // Each file once; all of them asked at the start, for a platform that
    // decodes beside the program to have the next ready while one is taken.
    std::vector<std::string> paths(count);
    for (int i = 0; i < count; ++i) {
        // For numbers {1, 2, 3, 2, 1}, only indices 0 to 2 get a path, and indices 3 and 4 later
        // repeat positions 1 and 0.
        if (std::find(numbers, numbers + i, numbers[i]) != numbers + i) continue;
        paths[i] = path(numbers[i]);
        platform::decodeAhead(paths[i].c_str());
    }
    ImageSequence images;
    for (int i = 0; i < count; ++i) {
        const int* first = std::find(numbers, numbers + i, numbers[i]);
        if (first != numbers + i) images.repeat(static_cast<int>(first - numbers));
        else images.add(loadImage(paths[i].c_str()));
    }
    return images;
}

OwnedSurface loadBitmap(const char* path) {
    return keptPicture(path, [&] { return toDisplayFormat(path, decodeBmp(path)); });
}

OwnedSurface loadBitmapKeyed(const char* path, Uint8 r, Uint8 g, Uint8 b) {
    return keptPicture(keyedName(path, r, g, b), [&] { return toDisplayFormat(path, decodeBmp(path), true, r, g, b); });
}

OwnedChunk loadSound(const char* path) {
    // The file is opened first, so a missing file stops the program whether or not audio is open.
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) cannotLoad(path);
    if (!audioOpen()) {
        // Decode it anyway, so a broken file is caught on every machine.
        SDL_AudioSpec format;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        // With freesrc set to 1 the file is closed here, as Mix_LoadWAV_RW does below.
        if (!SDL_LoadWAV_RW(file, 1, &format, &samples, &length)) cannotLoad(path);
        SDL_FreeWAV(samples);
        return {};
    }
    OwnedChunk sound(Mix_LoadWAV_RW(file, 1));
    if (!sound) cannotLoad(path);
    return sound;
}

void freeMusic(Mix_Music* music) {
    // Mix_FreeMusic waits for a fade-out to end; when the program is quitting, halting first ends
    // the fade at once.
    if (programQuitRequested() && Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
    Mix_FreeMusic(music);
}

OwnedMusic loadMusic(const char* path) {
    if (!audioOpen()) {
        FILE* file = std::fopen(path, "rb");
        if (!file) cannotLoad(path, std::strerror(errno));
        char magic[4] = {};
        size_t got = std::fread(magic, 1, sizeof magic, file);
        std::fclose(file);
        // A file shorter than four bytes fails this check as well.
        if (got != sizeof magic || std::memcmp(magic, "OggS", 4) != 0)
            cannotLoad(path, "not an Ogg Vorbis file");
        return {};
    }
    OwnedMusic music(Mix_LoadMUS(path));
    if (!music) cannotLoad(path);
    return music;
}

void playSound(int channel, Mix_Chunk* sound) {
    // A null sound, as loaded without audio, is skipped; the ticks value -1 sets no time limit.
    if (sound) Mix_PlayChannelTimed(channel, sound, 0, -1);
}

void playMusic(Mix_Music* music, int loops) {
    if (music) Mix_PlayMusic(music, loops);
}

void playMusicFrom(Mix_Music* music, const char* path, double seconds) {
    // A 90-second track asked to start from 95 seconds plays nothing; a fade-in time of 0 starts
    // it straight away at that position.
    if (music && seconds < platform::musicSeconds(path)) Mix_FadeInMusicPos(music, 0, 0, seconds);
}

