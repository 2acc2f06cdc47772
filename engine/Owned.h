#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

// The sole owner of one loaded surface, sound or music, freed when the owner
// goes or at reset(); null-safe and move-only.
//
// It lends its pointer implicitly, so drawing and playing calls take the
// handle where they took the raw pointer, and a raw SDL_Surface*, Mix_Chunk*
// or Mix_Music* anywhere in the game is always borrowed, never freed. Only a
// handle that stays alive lends: taking the pointer of a temporary (a loader's
// result stored into a raw pointer) does not compile, since it would dangle.
template <class T, void (*Free)(T*)>
class Owned {
public:
    Owned() = default;
    explicit Owned(T* resource) : resource(resource) {}
    Owned(Owned&& other) noexcept : resource(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        reset(other.release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    operator T*() const& { return resource; }
    operator T*() const&& = delete;
    T* operator->() const { return resource; }

    // Frees what it holds now, and holds `replacement` instead.
    void reset(T* replacement = nullptr) {
        T* old = std::exchange(resource, replacement);
        if (old) Free(old);
    }
    // Another handle's pointer would be freed twice.
    void reset(const Owned&) = delete;
    // Gives the pointer up without freeing it.
    T* release() { return std::exchange(resource, nullptr); }

private:
    T* resource = nullptr;
};

using OwnedSurface = Owned<SDL_Surface, SDL_FreeSurface>;
using OwnedChunk = Owned<Mix_Chunk, Mix_FreeChunk>;
// Frees music. SDL_mixer waits for a fading tune to fall silent before it
// lets it go; a program that is quitting stops it instead, so a close never
// waits a second for a fade-out.
void freeMusic(Mix_Music* music);
using OwnedMusic = Owned<Mix_Music, freeMusic>;
