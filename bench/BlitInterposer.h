#pragma once
// SDL_UpperBlit, which every picture the game draws goes through, stands in
// for SDL's own in the bench binaries only: it passes each call on and clocks
// it, so the benches can tell drawing from the rest of a frame. The game is
// untouched. takeDrawingMs() (BenchSupport.h) reads the total.

// While one lives, blits are SDL's own work inside a flip, not the game's
// drawing, and are not counted.
class BlitsOfTheFlip {
public:
    BlitsOfTheFlip();
    ~BlitsOfTheFlip();
    BlitsOfTheFlip(const BlitsOfTheFlip&) = delete;
    BlitsOfTheFlip& operator=(const BlitsOfTheFlip&) = delete;
};
