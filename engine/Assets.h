#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

// How every image, sound and music file is loaded. A file that is missing or
// cannot be decoded stops the program with "Cannot load <path>: <reason>" and
// exit code 1: running on with a null surface would only crash later.

// Prints "Cannot load <path>: <reason>" and ends the process with exit code 1.
[[noreturn]] void cannotLoad(const char* path, const char* reason);

// PNG drawn without transparency, converted to the display format.
SDL_Surface* loadImage(const char* path);
// PNG with the exact colour (r, g, b) transparent.
SDL_Surface* loadImageKeyed(const char* path, Uint8 r, Uint8 g, Uint8 b);
// A surface of its own with the same pixels, format and colour key: far
// cheaper than decoding the file again.
SDL_Surface* copyImage(SDL_Surface* image);
// Fills images[0..count) with the PNG pictures path(numbers[i]), unkeyed, for
// an animation that shows some pictures more than once (back and forth):
// each picture is decoded once and its repeats share its surface, so the
// sequence must be freed with freeImageSequence.
void loadImageSequence(SDL_Surface** images, const int* numbers, int count, std::string (*path)(int number));
// Frees each distinct surface of images[0..count) once and clears every slot.
void freeImageSequence(SDL_Surface** images, int count);
// BMP drawn without transparency.
SDL_Surface* loadBitmap(const char* path);
// BMP with the exact colour (r, g, b) transparent.
SDL_Surface* loadBitmapKeyed(const char* path, Uint8 r, Uint8 g, Uint8 b);

// Without an audio device these still check that the file is there and
// readable, then return null: the game plays on silently.
Mix_Chunk* loadSound(const char* path);
Mix_Music* loadMusic(const char* path);

// Plays once on a fixed channel, cutting off what that channel played.
void playSound(int channel, Mix_Chunk* sound);

void freeImage(SDL_Surface*& image);
void freeSound(Mix_Chunk*& sound);
void freeMusic(Mix_Music*& music);

// Starts music: loops -1 repeats for ever, 0 plays once. Silent without audio.
void playMusic(Mix_Music* music, int loops);
