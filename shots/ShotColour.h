#pragma once

// A hero shot's colour is the weapon that fired it; an enemy's colour says
// which shots hurt it. The numbers are the ones the frame trace records.
enum class ShotColour : int {
    WeaponA = 0,
    WeaponB = 1,
    WeaponC = 2,
    Any = 3,   // an enemy every shot hurts
    None = 4,  // an enemy no shot hurts
};
