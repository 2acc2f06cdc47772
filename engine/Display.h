#pragma once
#include <SDL.h>

#include <functional>
#include <string>

// The game draws every frame into one 640 x 480 surface that lives as long
// as the program. A window shows it at a whole multiple of its size, pixel
// for pixel (each pixel a square of n x n), centred on black when the window
// is larger; full screen shows it as SDL does, scaled to the whole screen.

// Sets the video mode, full screen or a window `windowScale` times 640 x 480,
// and returns the game's surface; null with SDL's error when no mode can be set.
SDL_Surface* openDisplay(bool fullScreen, int windowScale);
// The game's surface, or null before openDisplay.
SDL_Surface* gameSurface();
// Shows a finished frame: the game's surface scaled into the window, with a
// passing message over it; any other surface is flipped as it is.
void presentFrame(SDL_Surface* frame);

// Draws `from` into `to` with each pixel a `scale` x `scale` square, its top
// left corner at (left, top); a scale of 1 is a plain blit.
void scaleFrame(SDL_Surface* from, SDL_Surface* to, int scale, int left, int top);

// Switches between full screen and a window, keeping the game's surface; the
// choice goes into the settings, and the settings file, at once.
void toggleDisplayMode();
// Full screen or a window of the size asked, from the options panel.
void setDisplayMode(bool fullScreen, int windowScale);
// The player resized or maximised the window to `width` x `height`.
void resizeWindow(int width, int height);

// The largest window size that fits a screen of `width` x `height`: the whole
// multiple of 640 x 480 that fits, at least 1.
int largestWindowScale(int width, int height);
// The multiple a window of `width` x `height` shows the game at: the largest
// that fits inside it, at least 1.
int scaleForWindow(int width, int height);
// The largest window size this screen offers (1 before openDisplay).
int screenWindowScales();

// Shows where F12 put the screenshot over the frame for about two seconds
// ("" shows that it could not be saved). Never drawn into the game's surface.
void announceScreenshot(const std::string& path);

// Writes `frame` as a PNG into ./Screenshots/, named by date and time, and
// returns the file's path, or "" after printing one line on why it could not.
std::string saveScreenshot(SDL_Surface* frame);

// The picture as RGB PNG bytes, made in memory so that its file is written in
// one go through the safe path; false with `error` when it cannot be. Packed
// as tight as zlib's default, or `quickly` (three times the bytes, a third of the time).
bool encodeScreenPng(SDL_Surface* surface, std::string& bytes, std::string& error, bool quickly = false);

// Once the display's connection is lost the game can show nothing more: it
// calls `lastWords` (null: nothing) and ends at once with exit code 1. Takes
// effect when the display is an X server; call after the video mode is set.
void endWhenDisplayIsLost();
// What to do before ending then, e.g. save the scores; null clears it.
void setLastWords(std::function<void()> lastWords);
// Runs the last words once, if any are set.
void sayLastWords();
// Has exit() run them too: Xlib's own handler for an X error (a window
// destroyed from outside) calls exit(), as does a picture that cannot load.
void sayLastWordsAtExit();
