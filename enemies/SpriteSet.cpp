#include "enemies/SpriteSet.h"

#include "engine/Assets.h"

namespace {
SDL_Surface* load(const SpriteSectionFiles::Keyed& file) {
    return loadImageKeyed(file.path.c_str(), file.r, file.g, file.b);
}
}  // namespace

SpriteSet::SpriteSet(const std::vector<SpriteSectionFiles>& files) {
    for (const SpriteSectionFiles& wanted : files) {
        SpriteSection loaded;
        for (const auto& image : wanted.images) loaded.images.push_back(load(image));
        for (const auto& image : wanted.flashImages) loaded.flashImages.push_back(load(image));
        loaded.explosionStrip = load(wanted.explosionStrip);
        loaded.explosionSound = loadSound(wanted.explosionSound.c_str());
        loaded.shotSound = loadSound(wanted.shotSound.c_str());
        loaded.shotImageA = loadBitmapKeyed(wanted.shotImageA.c_str(), 0, 0, 0);
        loaded.shotImageB = loadBitmapKeyed(wanted.shotImageB.c_str(), 0, 0, 0);
        sections.push_back(loaded);
    }
}

SpriteSet::~SpriteSet() {
    for (SpriteSection& section : sections) {
        for (SDL_Surface*& image : section.images) freeImage(image);
        for (SDL_Surface*& image : section.flashImages) freeImage(image);
        freeImage(section.explosionStrip);
        freeSound(section.explosionSound);
        freeSound(section.shotSound);
        freeImage(section.shotImageA);
        freeImage(section.shotImageB);
    }
}
