#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <string>

#include "engine/ImageSequence.h"
#include "engine/Owned.h"

// How every image, sound and music file is loaded. A file that is missing or
// cannot be decoded stops the program with "Cannot load <path>: <reason>" and
// exit code 1: running on with a null surface would only crash later.

// Prints "Cannot load <path>: <reason>" and ends the process with exit code 1.
[[noreturn]] void cannotLoad(const char* path, const char* reason);

// PNG drawn without transparency, converted to the display format.
OwnedSurface loadImage(const char* path);
// PNG with the exact colour (r, g, b) transparent.
OwnedSurface loadImageKeyed(const char* path, Uint8 r, Uint8 g, Uint8 b);
// A surface of its own with the same pixels, format and colour key: far
// cheaper than decoding the file again.
OwnedSurface copyImage(SDL_Surface* image);
// The PNG pictures path(numbers[i]) for i in [0, count), unkeyed, for an
// animation that shows some pictures more than once (back and forth): each
// picture is decoded once and its repeats share its surface.
ImageSequence loadImageSequence(const int* numbers, int count, const std::function<std::string(int number)>& path);
// While one lives, every picture loaded is kept: loaded again, it is copied
// from the one kept instead of decoded again. A practice keeps its stage's
// pictures between tries, so that a retry starts at once.
class KeptPictures {
public:
    KeptPictures();
    ~KeptPictures();
    KeptPictures(const KeptPictures&) = delete;
    KeptPictures& operator=(const KeptPictures&) = delete;

private:
    KeptPictures* outer;
    std::map<std::string, OwnedSurface> pictures;
    friend OwnedSurface keptPicture(const std::string&, const std::function<OwnedSurface()>&);
};

// BMP drawn without transparency.
OwnedSurface loadBitmap(const char* path);
// BMP with the exact colour (r, g, b) transparent.
OwnedSurface loadBitmapKeyed(const char* path, Uint8 r, Uint8 g, Uint8 b);

// Whether an audio device is open; without one the mixer has no channels.
bool audioOpen();

// Without an audio device these still check that the file is there and
// readable, then return an empty handle: the game plays on silently.
OwnedChunk loadSound(const char* path);
OwnedMusic loadMusic(const char* path);

// Plays once on a fixed channel, cutting off what that channel played.
void playSound(int channel, Mix_Chunk* sound);

// Starts music: loops -1 repeats for ever, 0 plays once. Silent without audio.
void playMusic(Mix_Music* music, int loops);
// Plays `music`, loaded from the Ogg Vorbis file `path`, once from `seconds`
// in; nothing when it would have ended by then.
void playMusicFrom(Mix_Music* music, const char* path, double seconds);
