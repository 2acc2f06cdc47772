#pragma once
// Writes rendered sound to the formats the game loads: WAV for effects,
// Ogg Vorbis for music. Both are 44.1 kHz stereo.
#include <string>
#include <utility>
#include <vector>

#include "kit/Synth.h"

// Each returns false if the file cannot be written completely.
bool writeWav(const std::string& path, const synth::Stereo& sound);  // 16-bit PCM
bool writeOgg(const std::string& path, const synth::Stereo& sound, float quality = 0.4f);

// Write `sound` to root/relativePath, creating folders, and record it in the
// manifest. Any failure prints "Cannot write <path>" and exits with status 1.
void saveWav(const std::string& root, const std::string& relativePath, const synth::Stereo& sound);
void saveOgg(const std::string& root, const std::string& relativePath, const synth::Stereo& sound);
// Renders and encodes songs on all cores, then records them as saveOgg does.
void saveSongs(const std::string& root, const std::vector<std::pair<std::string, synth::Song>>& tracks);
