#pragma once
#include <SDL.h>

#include <string>

// The few things the desktop and the browser do differently. Each build links
// one of engine/platform/Desktop.cpp and engine/platform/Web.cpp, chosen by
// CMake; the game calls these and never asks which it is.
namespace platform {

// The flags every video mode is set with.
Uint32 videoFlags();

// The game draws straight into the window's surface, which the page scales,
// rather than into a surface of its own that the display scales.
bool drawsOnWindow();

// Decodes the BMP file at `path`; null with SDL's error when it cannot.
SDL_Surface* decodeBitmap(const char* path);

// Decodes the PNG file at `path`; null with SDL's error when it cannot.
// Where pictures decode beside the program, waits for it to finish.
SDL_Surface* decodePicture(const char* path);
// Starts decoding the PNG file at `path` beside the program where that can
// be done, for a later decodePicture of it; nothing elsewhere.
void decodeAhead(const char* path);
// Whether decodePicture(path) would return without waiting.
bool pictureDecoded(const char* path);

// Makes a decoded picture ready to draw and takes it over: the exact colour
// (r, g, b) made transparent when `keyed`, converted to the display's format.
// Null with SDL's error when it cannot.
SDL_Surface* readyPicture(SDL_Surface* decoded, bool keyed, Uint8 r, Uint8 g, Uint8 b);

// How long the music track at `path` plays, in seconds; 0 when it cannot
// tell. The desktop reads its Ogg file; the browser makes its music.
double musicSeconds(const char* path);

// Sleeps about `ms` milliseconds (SDL_Delay).
void delay(Uint32 ms);

// Called often by work that never waits (a replay played headless): where
// the program shares its thread with a page, gives it back now and then so
// that the page stays alive. Nothing elsewhere.
void keepPageAlive();

// SDL's keyboard state, indexed by key.
Uint8* keyboardState();

// Renames `from` to `to` unless something is at `to`: 0, or an errno value
// (EEXIST; EINVAL or ENOSYS where the system cannot rename that way).
int renameExclusive(const char* from, const char* to);

// The transparent colour of a picture with SDL_SRCCOLORKEY set.
Uint32 colourKey(const SDL_Surface* picture);

// Kinds of queued events, for taking some out of the queue and leaving the rest.
enum class EventKinds { Input, Quit, JoyAxis, All };
// Takes up to `most` queued events of `kinds` out, oldest first; the rest
// stay queued in order.
int takeEvents(SDL_Event* events, int most, EventKinds kinds);
// Whether an event of `kinds` is queued; the queue stays as it is.
bool eventQueued(EventKinds kinds);
// Puts `count` events back at the end of the queue, in order.
void putBackEvents(SDL_Event* events, int count);

// Whether pictures may be decoded on a worker thread while the game goes on.
bool workerThreads();

// The page switches its own full screen (F11): the game keeps its display.
bool pageSwitchesFullScreen();

// Calls `lost` when the display's connection goes (an X server's).
void watchDisplayConnection(int (*lost)(void*));

// A file under the game's folder was written, replaced or moved: the browser
// keeps its copy now, so a tab closed after a save loses nothing.
void fileSaved();

// A screenshot was saved at `path`: the browser offers it as a download.
void screenshotSaved(const std::string& path);

}  // namespace platform
