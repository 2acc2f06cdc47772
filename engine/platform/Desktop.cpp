/*
 * Carries out the platform calls for the desktop with SDL's own facilities. Pictures decode on the
 * calling thread, so none is ever pending, and events are filtered with SDL_PeepEvents masks.
 * Renames call the system, and the display watch calls Xlib. musicSeconds reads only an Ogg Vorbis
 * file's first and last bytes rather than decoding it.
 */
#include "engine/platform/Platform.h"

#include <SDL_image.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

Uint32 videoFlags() { return SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF; }

bool drawsOnWindow() { return false; }

SDL_Surface* decodeBitmap(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    // SDL_LoadBMP_RW is told to close the file itself, decoded or not; a file that cannot be
    // opened gives null with SDL's error already set.
    return file ? SDL_LoadBMP_RW(file, 1) : nullptr;
}

SDL_Surface* decodePicture(const char* path) { return IMG_Load(path); }

// A worker thread decodes ahead on the desktop (PictureBatch).
void decodeAhead(const char*) {}

// decodePicture never waits here, since decodeAhead starts nothing.
bool pictureDecoded(const char*) { return true; }

SDL_Surface* readyPicture(SDL_Surface* decoded, bool keyed, Uint8 r, Uint8 g, Uint8 b) {
    if (keyed) SDL_SetColorKey(decoded, SDL_SRCCOLORKEY, SDL_MapRGB(decoded->format, r, g, b));
    // The key is set before converting so that SDL_DisplayFormat carries it over; the decoded
    // surface is freed either way, so on failure the caller is left holding nothing.
    SDL_Surface* converted = SDL_DisplayFormat(decoded);
    SDL_FreeSurface(decoded);
    return converted;
}

namespace {
Uint32 maskOf(EventKinds kinds) {
    switch (kinds) {
    case EventKinds::Input:
        return SDL_KEYDOWNMASK | SDL_KEYUPMASK | SDL_JOYAXISMOTIONMASK | SDL_JOYBALLMOTIONMASK | SDL_JOYHATMOTIONMASK |
               SDL_JOYBUTTONDOWNMASK | SDL_JOYBUTTONUPMASK;
    case EventKinds::Quit: return SDL_QUITMASK;
    case EventKinds::JoyAxis: return SDL_JOYAXISMOTIONMASK;
    case EventKinds::All: break;
    }
    return SDL_ALLEVENTS;
}
}  // namespace

int takeEvents(SDL_Event* events, int most, EventKinds kinds) {
    return SDL_PeepEvents(events, most, SDL_GETEVENT, maskOf(kinds));
}

bool eventQueued(EventKinds kinds) {
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, maskOf(kinds)) > 0;
}

void putBackEvents(SDL_Event* events, int count) {
    if (count > 0) SDL_PeepEvents(events, count, SDL_ADDEVENT, 0);
}

void delay(Uint32 ms) { SDL_Delay(ms); }

void keepPageAlive() {}

Uint8* keyboardState() { return SDL_GetKeyState(nullptr); }

int renameExclusive(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

Uint32 colourKey(const SDL_Surface* picture) { return picture->format->colorkey; }

bool workerThreads() { return true; }

bool pageSwitchesFullScreen() { return false; }

void watchDisplayConnection(int (*lost)(void*)) {
    // Looked up rather than linked: SDL loads Xlib only for an X display.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    // With RTLD_NOLOAD the lookup succeeds only when SDL has already loaded Xlib, so under any
    // other display nothing is watched.
    if (!xlib) return;
    using Handler = int (*)(void*);
    auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler) setHandler(lost);
}

// The disk keeps what was written.
void fileSaved() {}

// Printed where it went, by the display.
void screenshotSaved(const std::string&) {}

double musicSeconds(const char* path) {
    // The sample rate is in the first page's identification header, the
    // samples played by the end in the last page's granule position.
    FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    unsigned char head[512] = {};
    // The identification header is packet type 1 then "vorbis", with the sample rate little-endian
    // at bytes 12 to 15, hence the 16 bytes the scan needs.
    const size_t headSize = std::fread(head, 1, sizeof head, file);
    const unsigned char* id = nullptr;
    for (size_t at = 0; at + 16 <= headSize && !id; ++at)
        if (head[at] == 1 && std::memcmp(head + at + 1, "vorbis", 6) == 0) id = head + at;
    std::vector<unsigned char> tail(1u << 16);
    long tailStart = 0;
    // The last 64 KiB are read: from the start for a shorter file, or when seeking to the end
    // fails.
    if (std::fseek(file, 0, SEEK_END) == 0) tailStart = std::max(0L, std::ftell(file) - static_cast<long>(tail.size()));
    std::fseek(file, tailStart, SEEK_SET);
    tail.resize(std::fread(tail.data(), 1, tail.size(), file));
    std::fclose(file);
    if (!id) return 0;
    const Uint32 rate = id[12] | id[13] << 8 | id[14] << 16 | static_cast<Uint32>(id[15]) << 24;
    // Scanning backward makes the first "OggS" found the last page, whose granule position is 8
    // bytes little-endian from byte 6; a granule of 441000 at 44100 Hz gives 10 seconds. A zero
    // rate returns 0 before any division.
    for (size_t at = tail.size() >= 14 ? tail.size() - 14 : 0; rate > 0 && at-- > 0;) {
        if (std::memcmp(tail.data() + at, "OggS", 4) != 0) continue;
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | tail[at + 6 + i];
        return static_cast<double>(granule) / rate;
    }
    return 0;
}

}  // namespace platform
