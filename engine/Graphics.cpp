/*
 * Small drawing helpers for SDL surfaces: rectangles cut to SDL's 16-bit fields, whole-surface
 * blits, a timed explosion strip, and a keyed picture split into column bands so its draws skip
 * columns that are all key colour. pixelAt and columnAllKey read raw pixels and rely on the
 * surface being locked, which the BandedImage constructor does around its scan.
 */
#include "engine/Graphics.h"

#include "engine/Seam.h"
#include "engine/platform/Platform.h"

SDL_Rect makeRect(int x, int y, int w, int h) {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
    return rect;
}

void blitAt(SDL_Surface* source, SDL_Surface* target, SDL_Rect where) {
    SDL_UpperBlit(source, nullptr, target, &where);
}

void drawExplosionStep(SDL_Surface* strip, SDL_Surface* screen, const SDL_Rect& owner, int frameW, int frameH,
                       int periodMs, int& step, Uint32& lastStepTicks) {
    SDL_Rect source = makeRect((step - 1) * frameW, 0, frameW, frameH);
    Uint32 now = currentTicks();
    if (now > lastStepTicks + periodMs) {
        ++step;
        lastStepTicks = now;
    }
    // Centres the frame on the owner: owner x 100, w 40 and frameW 64 give x 88. The size stays 0
    // because the blit takes its size from the source rectangle.
    SDL_Rect target = makeRect(owner.x + owner.w / 2 - frameW / 2, owner.y + owner.h / 2 - frameH / 2, 0, 0);
    if (source.x >= 0) SDL_UpperBlit(strip, &source, screen, &target);
}

namespace {

Uint32 pixelAt(const SDL_Surface* surface, int x, int y) {
    // The pixel's address is its row times the pitch plus its column times the bytes per pixel;
    // 3-byte pixels are put together by byte order.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3: return SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16 : p[2] | p[1] << 8 | p[0] << 16;
    default: return *reinterpret_cast<const Uint32*>(p);
    }
}

bool columnAllKey(SDL_Surface* image, int x) {
    for (int y = 0; y < image->h; ++y)
        if (pixelAt(image, x, y) != platform::colourKey(image)) return false;
    return true;
}

}  // namespace

BandedImage::BandedImage(SDL_Surface* image) : image(image) {
    if (!(image->flags & SDL_SRCCOLORKEY)) {
        bands[count++] = {0, image->w};  // nothing to skip: one plain blit
        return;
    }
    SDL_LockSurface(image);
    bool inBand = false;
    for (int x = 0; x < image->w; ++x) {
        // A new band starts only on a drawn column after an undrawn one, while fewer than maxBands
        // exist. Once the last band has started, inBand stays true, so every later column, drawn
        // or not, extends it to the right edge.
        const bool drawn = !columnAllKey(image, x);
        if (drawn && inBand) {
            ++bands[count - 1].w;
        } else if (drawn && count < maxBands) {
            bands[count++] = {x, 1};
        } else if (count == maxBands) {
            bands[count - 1].w = x + 1 - bands[count - 1].x;  // out of bands: keep the rest in the last
        }
        inBand = drawn || count == maxBands;
    }
    SDL_UnlockSurface(image);
}

void BandedImage::draw(SDL_Surface* target, SDL_Rect where) const {
    for (int i = 0; i < count; ++i) {
        // The band takes the full height, and it is placed at the same offset, so its pixels land
        // where a whole-picture blit would put them.
        SDL_Rect source = makeRect(bands[i].x, 0, bands[i].w, image->h);
        SDL_Rect at = makeRect(where.x + bands[i].x, where.y, 0, 0);
        SDL_UpperBlit(image, &source, target, &at);
    }
}
