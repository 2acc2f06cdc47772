/*
 * Builds one SpriteSection per type by calling that type's files function and loading everything
 * it lists. It then finds a section again by matching the function pointer.
 */
#include "enemies/SpriteSet.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Assets.h"

namespace {
OwnedSurface load(const SpriteSectionFiles::Keyed& file) {
    return loadImageKeyed(file.path.c_str(), file.r, file.g, file.b);
}
}  // namespace

SpriteSet::SpriteSet(const std::vector<SpriteType>& types) : types(types) {
    for (SpriteType type : types) {
        const SpriteSectionFiles wanted = type();
        SpriteSection loaded;
        for (const auto& image : wanted.images) loaded.images.push_back(load(image));
        for (const auto& image : wanted.flashImages) loaded.flashImages.push_back(load(image));
        loaded.explosionStrip = load(wanted.explosionStrip);
        loaded.explosionSound = loadSound(wanted.explosionSound.c_str());
        loaded.shotSound = loadSound(wanted.shotSound.c_str());
        loaded.shotImageA = loadBitmapKeyed(wanted.shotImageA.c_str(), 0, 0, 0);
        loaded.shotImageB = loadBitmapKeyed(wanted.shotImageB.c_str(), 0, 0, 0);
        sections.push_back(std::move(loaded));
    }
}

const SpriteSection& SpriteSet::section(SpriteType type) const {
    // sections lines up with types because both are filled in the same order; a type listed twice
    // is loaded twice, and its first section is the one found.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == type) return sections[i];
    std::fprintf(stderr, "ninefold: an enemy's art is missing from its stage's sprite set\n");
    std::abort();
}
