#pragma once
#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/ImageSequence.h"
#include "engine/Owned.h"

class GlyphFont;

enum TitleResult { TitleQuit = 0, TitleStart = 1, TitleStartUnlimited = 2 };

// Credit animation, controls picture, then the animated title with its
// blinking prompt. Returns whether and how the player starts.
class TitleScreen {
public:
    TitleScreen(SDL_Surface* screen, int framePeriodMs);
    ~TitleScreen();
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;

    int run();

    // Work for the slack at the end of each frame, before its wait: the
    // menu prepares its pictures there while the title plays.
    void setBetweenFrames(std::function<void()> work) { betweenFrames = std::move(work); }

    // 1 to 3 while running; lets a script know where the player is.
    int currentPhase() const { return phase; }

    // The controls picture with the keys and buttons the settings give now.
    void drawControls();

private:
    void playPicturePhase(SDL_Surface* const* frames, int frameCount, int holdFrames, class FrameLoop& loop,
                          bool controls = false);
    int playTitlePhase(class FrameLoop& loop);
    // What every phase does after a frame's events, before its wait.
    void endFrame();

    SDL_Surface* screen;
    int framePeriodMs;
    ImageSequence programmerFrames;
    ImageSequence titleFrames;
    OwnedSurface controlsImage;
    OwnedSurface coinImage;
    std::unique_ptr<GlyphFont> keyFont;
    std::function<void()> betweenFrames;
    bool inputArmed = false;
    int phase = 0;
};
