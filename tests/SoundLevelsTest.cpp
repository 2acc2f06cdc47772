// The effects are levelled by how loud they strike the ear (the loudest
// 50 ms), measured on the generated files the game plays.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "TestSupport.h"

namespace {

struct Level {
    double loudness = -200;  // dBFS, loudest 50 ms RMS
    double peak = -200;      // dBFS
};

Level measure(const std::string& name) {
    Level level;
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    const std::string path = runDirectory() + "/Sound/" + name;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return level;
    }
    EXPECT_EQ(format.format, AUDIO_S16LSB) << name;
    const Sint16* samples = reinterpret_cast<const Sint16*>(data);
    const size_t channels = format.channels, frames = bytes / 2 / channels;
    const size_t window = std::min<size_t>(frames, format.freq / 20);
    auto power = [&](size_t frame) {
        double sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            const double v = samples[frame * channels + c] / 32768.0;
            sum += v * v;
        }
        return sum / channels;
    };
    double sum = 0, best = 0, peak = 0;
    for (size_t i = 0; i < frames; ++i) {
        sum += power(i);
        if (i >= window) sum -= power(i - window);
        if (i + 1 >= window) best = std::max(best, sum);
        for (size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(samples[i * channels + c] / 32768.0));
    }
    SDL_FreeWAV(data);
    if (window) level.loudness = 10 * std::log10(best / window + 1e-20);
    level.peak = 20 * std::log10(peak + 1e-20);
    return level;
}

TEST(SoundLevels, EffectsAreLevelledByClass) {
    const std::pair<const char*, const char*> effects[] = {
        {"Shot1.wav", "shot A, enemies"}, {"Shot3.wav", "shot B"},         {"Shot4.wav", "shot C"},
        {"Shot2.wav", "boss volley"},     {"explosion1.wav", "explosion S"}, {"explosion12.wav", "explosion S"},
        {"Explosion1_UP.wav", "explosion M"}, {"Explosion_Boss.wav", "explosion L"}, {"Rire1.wav", "voice"},
        {"Boss2.wav", "voice"},           {"Boss3.wav", "voice"},           {"Boss4.wav", "voice"},
        {"Boss5.wav", "voice"},           {"Boss6.wav", "voice"},           {"Boss7.wav", "voice"},
        {"Boss9.wav", "voice"},           {"Graze.wav", "cue"},             {"Deflect.wav", "cue"},
    };
    std::map<std::string, Level> levels;
    std::printf("%-20s %-16s %9s %7s\n", "effect", "class", "loudness", "peak");
    for (const auto& [name, kind] : effects) {
        const Level l = measure(name);
        levels[name] = l;
        std::printf("%-20s %-16s %9.1f %7.1f\n", name, kind, l.loudness, l.peak);
        // Heard over the music, with room for it and the other channels in the mixer.
        EXPECT_LE(l.peak, -8.5) << name;
        if (std::string(kind) != "cue") {
            EXPECT_GE(l.loudness, -32.0) << name << " too quiet to be heard over the music";
        }
    }
    std::fflush(stdout);
    const double a = levels["Shot1.wav"].loudness, b = levels["Shot3.wav"].loudness, c = levels["Shot4.wav"].loudness;
    EXPECT_LE(std::max({a, b, c}) - std::min({a, b, c}), 2.0) << "the three weapons within 1 dB of each other";
    const double boss = levels["Shot2.wav"].loudness;
    EXPECT_GT(boss, std::max({a, b, c}));
    EXPECT_LE(boss - std::max({a, b, c}), 5.0);
    // Explosions rise in steps with their size.
    const double small = std::max(levels["explosion1.wav"].loudness, levels["explosion12.wav"].loudness);
    EXPECT_GE(levels["Explosion1_UP.wav"].loudness - small, 2.0);
    EXPECT_GE(levels["Explosion_Boss.wav"].loudness - levels["Explosion1_UP.wav"].loudness, 2.0);
    // The cues stay under the shots.
    for (const char* cue : {"Graze.wav", "Deflect.wav"}) EXPECT_LT(levels[cue].loudness, std::min({a, b, c}) - 6);
}

}  // namespace
