/*
 * Keeps up to eight short spark animations cut from one image strip, plus a throttled sound. add
 * claims a slot and may play the tink; draw advances the tink counter and ages the sparks. With no
 * strip loaded, images stays 0 and a spark is freed after its first draw.
 */
#include "shots/Deflections.h"

#include "engine/Assets.h"
#include "engine/AudioChannel.h"
#include "engine/Graphics.h"

Deflections::Deflections(SDL_Surface* screen) : screen(screen) {
    strip = loadImageKeyed("./Images/Tirs/Deflect.png", 255, 0, 255);
    tink = loadSound("Sound/Deflect.wav");
    if (strip) {
        size = strip->h;
        images = size > 0 ? strip->w / size : 0;
    }
}

void Deflections::add(SDL_Rect shot) {
    // The spark sits on the shot's nose, where it struck.
    Spark* slot = &sparks[0];
    // A free slot is taken at once. When none is free, the spark with the highest age is replaced.
    for (Spark& s : sparks) {
        if (s.age == -1) {
            slot = &s;
            break;
        }
        if (s.age > slot->age) slot = &s;  // all glowing: the oldest gives way
    }
    *slot = {shot.x + shot.w / 2 - size / 2, shot.y - size / 2, 0};
    // framesSinceTink only grows in draw, so at least 16 drawn frames separate two tinks.
    if (framesSinceTink >= tinkInterval) {
        playSound(AudioChannel::deflect, tink);
        framesSinceTink = 0;
    }
}

void Deflections::draw() {
    if (framesSinceTink < tinkInterval) ++framesSinceTink;
    for (Spark& s : sparks) {
        if (s.age == -1) continue;
        SDL_Rect part = makeRect(s.age / framesPerImage * size, 0, size, size);
        SDL_Rect at = makeRect(s.x, s.y, size, size);
        SDL_BlitSurface(strip, &part, screen, &at);
        // Example: with a 5-image strip, a spark glows for 10 frames and shows each image for 2.
        if (++s.age >= images * framesPerImage) s.age = -1;
    }
}
