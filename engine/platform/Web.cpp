#include "engine/platform/Platform.h"

#include <SDL_image.h>
#include <emscripten.h>

#include <algorithm>
#include <cerrno>

namespace platform {

// The page's canvas: a surface of the browser's own, with no palette.
Uint32 videoFlags() { return SDL_SWSURFACE; }

// A blit into any surface but the window's reads the whole surface back
// from its canvas: far too slow to draw every frame through one.
bool drawsOnWindow() { return true; }

// The browser's own decoder, off the page's thread (engine/platform/web/library.js).
extern "C" {
void ninefold_decodeAhead(const char* path);
int ninefold_pictureState(const char* path);  // 0 while decoding, 1 decoded, -1 failed or never asked
SDL_Surface* ninefold_pictureSurface(const char* path);
void ninefold_copyPictureRows(const char* path, SDL_Surface* surface, int first, int count);
void ninefold_dropPicture(const char* path);
double ninefold_musicSeconds(const char* path);
}

// The page makes the music (engine/platform/web/music.js), and knows each track's length.
double musicSeconds(const char* path) { return ninefold_musicSeconds(path); }

void decodeAhead(const char* path) { ninefold_decodeAhead(path); }

bool pictureDecoded(const char* path) { return ninefold_pictureState(path) != 0; }

namespace {
// Copied into a surface at most this many at a time: a stage's tallest
// scenery in one go held the page for a tenth of a second on a slow machine.
const int copiedPixels = 512 * 1024;
// Loading gives the page its thread back once it has held it this long:
// pictures decoded ahead are taken one after another without a wait.
const double longestHoldMs = 25;
double heldSince = 0;  // when the game last had its thread back from the page

void sleepFor(unsigned ms) {
    emscripten_sleep(ms);
    heldSince = emscripten_get_now();
}

void letPageIn() {
    if (emscripten_get_now() - heldSince > longestHoldMs) sleepFor(0);
}
}  // namespace

// Decoding on the page's thread froze the page for the whole of a stage's
// loading: the browser decodes instead, and the waits leave the page free
// to draw and take input, as the desktop's loading does.
SDL_Surface* decodePicture(const char* path) {
    ninefold_decodeAhead(path);
    while (ninefold_pictureState(path) == 0) sleepFor(1);
    SDL_Surface* picture = ninefold_pictureSurface(path);
    // What the browser cannot decode goes to SDL's decoder, which says why.
    if (!picture) return IMG_Load(path);
    const int rows = picture->w > 0 && copiedPixels / picture->w > 0 ? copiedPixels / picture->w : 1;
    for (int first = 0; first < picture->h; first += rows) {
        letPageIn();
        ninefold_copyPictureRows(path, picture, first, rows);
    }
    ninefold_dropPicture(path);
    return picture;
}

// The browser's SDL reads no BMP itself; the browser's decoder does.
SDL_Surface* decodeBitmap(const char* path) { return decodePicture(path); }

// The browser's SDL draws pictures as canvases, which know no colour key:
// the key becomes alpha, once, here.
SDL_Surface* readyPicture(SDL_Surface* decoded, bool keyed, Uint8 r, Uint8 g, Uint8 b) {
    if (!keyed) return decoded;
    if (SDL_LockSurface(decoded) != 0) return decoded;
    const SDL_PixelFormat* f = decoded->format;
    if (f->BytesPerPixel == 4) {
        const Uint32 rgb = f->Rmask | f->Gmask | f->Bmask;
        const Uint32 key = SDL_MapRGB(decoded->format, r, g, b) & rgb;
        for (int y = 0; y < decoded->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(decoded->pixels) + y * decoded->pitch);
            for (int x = 0; x < decoded->w; ++x)
                if ((row[x] & rgb) == key) row[x] = 0;  // alpha 0
        }
    }
    SDL_UnlockSurface(decoded);
    return decoded;
}

namespace {

bool isKind(const SDL_Event& event, EventKinds kinds) {
    switch (kinds) {
    case EventKinds::Input:
        return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_JOYAXISMOTION ||
               event.type == SDL_JOYBALLMOTION || event.type == SDL_JOYHATMOTION ||
               event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP;
    case EventKinds::Quit: return event.type == SDL_QUIT;
    case EventKinds::JoyAxis: return event.type == SDL_JOYAXISMOTION;
    case EventKinds::All: return true;
    }
    return false;
}

// The browser's SDL can neither peek nor take events by kind: the whole
// queue is taken out here and the rest put back in order.
SDL_Event drained[256];

}  // namespace

int takeEvents(SDL_Event* events, int most, EventKinds kinds) {
    int count = 0;
    while (count < 256 && SDL_PollEvent(&drained[count])) ++count;
    int taken = 0;
    for (int i = 0; i < count; ++i) {
        if (taken < most && isKind(drained[i], kinds)) events[taken++] = drained[i];
        else SDL_PushEvent(&drained[i]);
    }
    return taken;
}

bool eventQueued(EventKinds kinds) {
    int count = 0;
    while (count < 256 && SDL_PollEvent(&drained[count])) ++count;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found = found || isKind(drained[i], kinds);
        SDL_PushEvent(&drained[i]);
    }
    return found;
}

void putBackEvents(SDL_Event* events, int count) {
    for (int i = 0; i < count; ++i) SDL_PushEvent(&events[i]);
}

namespace {
// How far the waits so far have run past what they were asked, in ms: a
// browser's timer wakes a millisecond or more late, and a wait under 4 ms
// takes 4. Below 0, by under a millisecond, when a wait slept only the whole
// milliseconds of what it was asked.
double behind = 0;
// Lateness beyond about a frame is let go: the game then runs slow, as on a
// slow desktop, rather than catching up in a burst.
const double mostBehind = 13;
}  // namespace

// What the waits ran over is taken off the next ones, carried over until it
// is made up, so the frames keep their length on average.
void delay(Uint32 ms) {
    const double start = emscripten_get_now();
    const double asked = ms - behind;
    if (asked >= 1) sleepFor(static_cast<unsigned>(asked));
    behind = std::clamp(behind + (emscripten_get_now() - start) - ms, -1.0, mostBehind);
}

// Long enough for hundreds of frames between the page's turns, short enough
// that the page still draws and answers its test driver several times a second.
void keepPageAlive() {
    if (emscripten_get_now() - heldSince > 100) sleepFor(0);
}

// The same array under the name of a later SDL.
Uint8* keyboardState() { return const_cast<Uint8*>(SDL_GetKeyboardState(nullptr)); }

// The browser's file system has no exclusive rename: the caller links instead.
int renameExclusive(const char*, const char*) { return ENOSYS; }

// Never asked: a key has become alpha at load, and no picture keeps one.
Uint32 colourKey(const SDL_Surface*) { return 0; }

// Threads would need shared memory the page is not served with.
bool workerThreads() { return false; }

bool pageSwitchesFullScreen() { return true; }

// The page stays as long as the tab does.
void watchDisplayConnection(int (*)(void*)) {}

void fileSaved() {
    EM_ASM({ if (Module.ninefoldSaved) Module.ninefoldSaved(); });
}

void screenshotSaved(const std::string& path) {
    EM_ASM({ if (Module.ninefoldOffer) Module.ninefoldOffer(UTF8ToString($0)); }, path.c_str());
}

}  // namespace platform
