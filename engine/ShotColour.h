#pragma once

// A hero shot's colour is the weapon that fired it; an enemy's colour says
// which shots hurt it. Plain ints underneath, so the colour fields stay ints.
namespace ShotColour {
enum Value : int {
    WeaponA = 0,
    WeaponB = 1,
    WeaponC = 2,
    Any = 3,   // an enemy every shot hurts
    None = 4,  // an enemy no shot hurts
};
}  // namespace ShotColour
