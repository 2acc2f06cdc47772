#pragma once
// A rendered sound as the bytes of a 16-bit PCM WAV file, 44.1 kHz stereo.
// Apart from the Vorbis encoder so that the browser, which makes the music
// where it plays, can link it alone.
#include <vector>

#include "kit/Synth.h"

std::vector<unsigned char> wavBytes(const synth::Stereo& sound);
