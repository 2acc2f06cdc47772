#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the verifier promises for any recording, checked on one input: the
// first byte picks the stage (and the recorded result), the second the
// format, the rest is the recording's reads, wrapped in a well-formed file of
// this game version whose frame count is the number of frames the reads
// hold; so every input reaches the re-simulation. The verdict is one line,
// stays within the recording's frames, and the verifier leaves the seam, the
// generator and the quit request as it found them. Needs Images/ in the
// working directory. Returns an empty text, or what went wrong.
std::string checkReplayVerification(const uint8_t* data, size_t size);
