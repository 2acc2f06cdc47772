#pragma once

// How a scripted bullet moves. The numbers are the ones the frame trace records.
enum class BulletKind : int {
    Zigzag = 0,
    DriftLeft = 1,        // hovers, then falls drifting ever faster left
    DriftRight = 2,       // the same to the right
    DelayedDiagonal = 3,  // waits, then flies diagonally toward its target's side
    Aimed = 4,            // waits, then flies at the point it was aimed at
    Spiral = 5,           // outward, turning
    Ray = 6,              // straight outward
    RayThenFall = 7,
    SecondRay = 8,        // moves as Ray; no shooter uses it
    BreathingSpiral = 9,  // out, in, out again, then away
    OutAndBack = 10,
};
