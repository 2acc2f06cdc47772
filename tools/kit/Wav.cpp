/*
 * Turns a stereo buffer into a whole WAV file in memory: a 44-byte RIFF header for 16-bit PCM
 * stereo at synth::kRate, then the samples with left and right interleaved. Every header field and
 * sample goes through the little-endian writers below. Samples are clamped and rounded to 16 bits.
 */
#include "kit/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Low byte first, as WAV is little-endian.
void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// For example, 0.5 gives lround(16383.5) = 16384, 1.5 clamps to 32767, and -1 gives -32767.
std::int16_t toPcm(float x) {
    const float clamped = std::clamp(x, -1.f, 1.f);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.f));
}

}  // namespace

std::vector<unsigned char> wavBytes(const synth::Stereo& sound) {
    const std::uint32_t frames = static_cast<std::uint32_t>(sound.frames());
    // Each frame is two channels of two bytes.
    const std::uint32_t dataBytes = frames * 4;
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    const unsigned char riff[] = {'R', 'I', 'F', 'F'}, wave[] = {'W', 'A', 'V', 'E'},
                        fmt[] = {'f', 'm', 't', ' '}, data[] = {'d', 'a', 't', 'a'};
    bytes.insert(bytes.end(), riff, riff + 4);
    // The RIFF size counts everything after its first 8 bytes: the 36 header bytes left plus the
    // data.
    put32(bytes, 36 + dataBytes);
    bytes.insert(bytes.end(), wave, wave + 4);
    bytes.insert(bytes.end(), fmt, fmt + 4);
    put32(bytes, 16);                  // fmt chunk size
    put16(bytes, 1);                   // PCM
    put16(bytes, 2);                   // channels
    put32(bytes, synth::kRate);        // frames per second
    put32(bytes, synth::kRate * 4);    // bytes per second
    put16(bytes, 4);                   // bytes per frame
    put16(bytes, 16);                  // bits per sample
    bytes.insert(bytes.end(), data, data + 4);
    put32(bytes, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The cast keeps the two's-complement bits, so -1 is written as 0xFFFF.
        put16(bytes, static_cast<std::uint16_t>(toPcm(sound.l[i])));
        put16(bytes, static_cast<std::uint16_t>(toPcm(sound.r[i])));
    }
    return bytes;
}
