#include "engine/platform/Platform.h"

#include <SDL_image.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace platform {

Uint32 videoFlags() { return SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF; }

bool drawsOnWindow() { return false; }

SDL_Surface* decodeBitmap(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    return file ? SDL_LoadBMP_RW(file, 1) : nullptr;
}

SDL_Surface* decodePicture(const char* path) { return IMG_Load(path); }

// A worker thread decodes ahead on the desktop (PictureBatch).
void decodeAhead(const char*) {}

bool pictureDecoded(const char*) { return true; }

SDL_Surface* readyPicture(SDL_Surface* decoded, bool keyed, Uint8 r, Uint8 g, Uint8 b) {
    if (keyed) SDL_SetColorKey(decoded, SDL_SRCCOLORKEY, SDL_MapRGB(decoded->format, r, g, b));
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
    if (!xlib) return;
    using Handler = int (*)(void*);
    auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler) setHandler(lost);
}

// The disk keeps what was written.
void fileSaved() {}

// Printed where it went, by the display.
void screenshotSaved(const std::string&) {}

}  // namespace platform
