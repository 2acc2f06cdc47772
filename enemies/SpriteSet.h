#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "engine/Owned.h"

// The art and sounds of one regular enemy type, loaded once per stage and
// borrowed by every enemy of that type.
struct SpriteSection {
    std::vector<OwnedSurface> images;
    std::vector<OwnedSurface> flashImages;
    OwnedSurface explosionStrip;
    OwnedChunk explosionSound;
    OwnedChunk shotSound;
    OwnedSurface shotImageA;
    OwnedSurface shotImageB;
};

// What to load into one section.
struct SpriteSectionFiles {
    struct Keyed {
        std::string path;
        Uint8 r, g, b;
    };
    std::vector<Keyed> images;
    std::vector<Keyed> flashImages;
    Keyed explosionStrip;
    std::string explosionSound;
    std::string shotSound;
    std::string shotImageA;  // BMP, keyed black
    std::string shotImageB;
};

// A regular enemy type as its sprite set knows it: the type's own `files`.
using SpriteType = SpriteSectionFiles (*)();

// A stage's regular enemy art: one section per type, loaded in the stage's
// order and found by type.
class SpriteSet {
public:
    explicit SpriteSet(const std::vector<SpriteType>& types);

    // The section of `type`. A type the set was not made with is a fault in
    // the stage: the game stops with a message rather than draw garbage.
    const SpriteSection& section(SpriteType type) const;

private:
    std::vector<SpriteType> types;
    std::vector<SpriteSection> sections;
};
