#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the game relies on from any file handed to it as a replay, checked on
// one input: the loader either refuses it with a one-line reason, leaving the
// replay it was given as it was, or reads a header within range, and what it
// read writes back and reads again the same. Tried with the game version the
// file claims, so inputs get past the version check, and with another.
// Returns an empty text, or what went wrong.
std::string checkReplayInput(const uint8_t* data, size_t size);
