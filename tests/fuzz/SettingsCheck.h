#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the game relies on from any file found as its settings, checked on
// one input written to config/settings.ini under the working directory: the
// loader returns settings within range (a file it refuses leaves the
// defaults), those settings save and load back the same, and a file too big
// to be read is kept aside byte for byte by the save rather than replaced.
// Returns an empty text, or what went wrong.
std::string checkSettingsInput(const uint8_t* data, size_t size);
