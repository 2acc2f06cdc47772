#pragma once
#include <SDL.h>

#include <functional>

#include "engine/Owned.h"

// The panel over a paused stage: the last frame stays visible, dimmed, under
// three entries: Resume, Options and Leave stage (which asks for a second
// press). While it runs the game clock, the music and the effects are paused.
class PausePanel {
public:
    enum Entry { EntryResume, EntryOptions, EntryLeave };
    enum Outcome { Resumed, LeaveStage, WindowClosed };

    PausePanel(SDL_Surface* screen, int framePeriodMs);

    // Runs until the player resumes or leaves, or the window is closed.
    Outcome run();

    // Opened by the Options entry; none set, the entry does nothing.
    std::function<void()> openOptions;

    // Read by scripts that drive the panel.
    int getSelection() const { return selection; }
    bool isConfirmingLeave() const { return confirming; }

private:
    SDL_Surface* screen;
    int framePeriodMs;
    // One picture per highlighted entry, and Leave stage asking to confirm.
    OwnedSurface pictures[4];
    int selection = EntryResume;
    bool confirming = false;
};

// P, the Pause key, the pause button, or the window losing the focus.
bool isPauseRequest(const SDL_Event& event);
