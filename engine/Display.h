#pragma once
#include <SDL.h>

#include <functional>
#include <string>

// Switches between full screen and a 640 x 480 window, keeping the surface
// every screen object holds; the choice goes into the settings.
void toggleDisplayMode();
// Full screen or a window, whichever is asked, from the options panel.
void setDisplayMode(bool fullScreen);

// Writes `frame` as a PNG into ./Screenshots/, named by date and time, and
// returns the file's path, or "" after printing one line on why it could not.
std::string saveScreenshot(SDL_Surface* frame);

// Writes `surface` as an RGB PNG at `path`; false and `error` set on failure.
bool writeScreenPng(SDL_Surface* surface, const std::string& path, std::string& error);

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
