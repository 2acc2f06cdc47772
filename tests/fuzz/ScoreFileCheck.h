#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the game relies on from any score file it may find, checked on one
// input: the input is written to ./Save/Save.zrd below the current directory
// and loaded; the loaded values must be in range. An input longer than the
// game reads must be kept aside unchanged by the save. Then the tail of the input
// is played as records and raises, the state is saved, and loading the saved
// file must give the same state back, byte for byte on a second save.
// Returns an empty text, or what went wrong.
std::string checkScoreFileInput(const uint8_t* data, size_t size);
