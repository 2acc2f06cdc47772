#pragma once

// The 60-frame pulse of the last two stages' scenery: seven pictures, 0 up
// to 6 and back down to 1, five frames each. Its counter starts at -100, so
// the first cycle begins 100 frames late.
struct Pulse {
    int counter = -100;

    // The picture of the current frame, 0 to 6; the first one while waiting.
    int image() const;
    // The picture to draw: with reduced flashing the pulse swings half as
    // far (0 to 3), at the same slow pace.
    int shownImage(bool reducedFlashing) const { return reducedFlashing ? image() / 2 : image(); }
    void advance() { counter = counter == 59 ? 0 : counter + 1; }
};
