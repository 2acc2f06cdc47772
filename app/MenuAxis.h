#pragma once
#include <SDL.h>

// Turns joystick axis events into menu steps. An analog stick sends an event
// whenever its value changes, so a step is taken only when axis 1 leaves the
// centre (beyond +-3000), and one frame never takes more than one step.
class MenuAxis {
public:
    // For the first axis event of a frame: -1 (up), +1 (down) or 0. Also takes
    // the other axis events already queued off the queue, noting where the
    // stick went, so they cannot step in later frames; the first of all these
    // events that pushes axis 1 off centre gives the step.
    int step(const SDL_JoyAxisEvent& event);
    // Back from a game mode, which took the stick's events: where the stick
    // went meanwhile is unknown, so the next push off centre steps.
    void recentre() { zone = 0; }

private:
    // -1 up, 0 centre, +1 down; returns true when it entered a new zone off centre.
    bool track(const SDL_JoyAxisEvent& event);

    int zone = 0;
};
