// The effects are levelled by how loud they strike the ear (the loudest
// 50 ms), measured on the generated files the game plays; the deflection's
// tink is measured in its own band against a volley and the music.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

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
    // The graze stays under the shots it powers.
    EXPECT_LT(levels["Graze.wav"].loudness, std::min({a, b, c}) - 3);
}

// Samples -1..1 of each channel (mono: the same in both), and their rate.
struct Samples {
    std::vector<float> left, right, mono;
    int rate = 0;
};

Samples loadWav(const std::string& name) {
    Samples out;
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    const std::string path = runDirectory() + "/Sound/" + name;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return out;
    }
    const Sint16* samples = reinterpret_cast<const Sint16*>(data);
    const size_t channels = format.channels, frames = bytes / 2 / channels;
    for (size_t i = 0; i < frames; ++i) {
        out.left.push_back(samples[i * channels] / 32768.f);
        out.right.push_back(samples[i * channels + channels - 1] / 32768.f);
        out.mono.push_back((out.left.back() + out.right.back()) / 2);
    }
    out.rate = format.freq;
    SDL_FreeWAV(data);
    return out;
}

Samples loadOgg(const std::string& name) {
    Samples out;
    OggVorbis_File ogg;
    const std::string path = runDirectory() + "/Sound/" + name;
    if (ov_fopen(path.c_str(), &ogg) != 0) {
        ADD_FAILURE() << path << ": not read";
        return out;
    }
    const vorbis_info* info = ov_info(&ogg, -1);
    out.rate = static_cast<int>(info->rate);
    const int channels = info->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long frames = ov_read_float(&ogg, &pcm, 4096, &section);
        if (frames <= 0) break;
        for (long i = 0; i < frames; ++i) {
            out.left.push_back(pcm[0][i]);
            out.right.push_back(pcm[channels - 1][i]);
            out.mono.push_back((out.left.back() + out.right.back()) / 2);
        }
    }
    ov_clear(&ogg);
    return out;
}

// Second-order Butterworth sections, twice each side: what lies between
// `low` and `high` Hz.
std::vector<float> band(const Samples& in, double low, double high) {
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        float run(float x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return static_cast<float>(y);
        }
    };
    auto section = [&](double hz, bool highPass) {
        const double w = 2 * 3.14159265358979323846 * hz / in.rate, alpha = std::sin(w) / (2 * std::sqrt(0.5));
        const double c = std::cos(w), a0 = 1 + alpha;
        const double b0 = highPass ? (1 + c) / 2 : (1 - c) / 2, b1 = highPass ? -(1 + c) : 1 - c;
        return Biquad{b0 / a0, b1 / a0, b0 / a0, -2 * c / a0, (1 - alpha) / a0};
    };
    Biquad chain[4] = {section(low, true), section(low, true), section(high, false), section(high, false)};
    std::vector<float> out;
    out.reserve(in.mono.size());
    for (float x : in.mono) {
        for (Biquad& b : chain) x = b.run(x);
        out.push_back(x);
    }
    return out;
}

// RMS level in dBFS of each run of `window` samples, one run after another.
std::vector<double> windowLevels(const std::vector<float>& x, size_t window) {
    std::vector<double> levels;
    for (size_t start = 0; start + window <= x.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += double(x[i]) * x[i];
        levels.push_back(10 * std::log10(sum / window + 1e-20));
    }
    return levels;
}

// The loudest `window` anywhere in `x`, in dBFS.
double loudest(const std::vector<float>& x, size_t window) {
    double sum = 0, best = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += double(x[i]) * x[i];
        if (i >= window) sum -= double(x[i - window]) * x[i - window];
        best = std::max(best, sum);
    }
    return 10 * std::log10(best / std::max<size_t>(1, std::min(window, x.size())) + 1e-20);
}

// A wasted shot is heard over the volley that wasted it and over the music:
// in the band the tink rings in, its loudest 20 ms against the volley's, and
// how often the music is louder there than the tink at its loudest.
TEST(SoundLevels, TinkCutsThroughTheVolleyAndTheMusic) {
    const double low = 4500, high = 12000;
    const Samples tinkSound = loadWav("Deflect.wav"), volley = loadWav("Shot1.wav");
    ASSERT_GT(tinkSound.rate, 0);
    const size_t window = tinkSound.rate / 50;
    const double tink = loudest(band(tinkSound, low, high), window);
    const double shot = loudest(band(volley, low, high), window);
    std::printf("%.0f-%.0f Hz, loudest 20 ms: tink %.1f dB, weapon A volley %.1f dB, tink above by %.1f dB\n", low,
                high, tink, shot, tink - shot);
    EXPECT_GE(tink - shot, 6.0);
    for (const char* music : {"Happy.ogg", "Boss.ogg"}) {
        const Samples track = loadOgg(music);
        ASSERT_GT(track.rate, 0);
        const std::vector<double> levels = windowLevels(band(track, low, high), track.rate / 50);
        const double over = std::count_if(levels.begin(), levels.end(), [&](double l) { return l > tink; });
        std::printf("%-10s 20 ms windows louder than the tink in its band: %.1f %%\n", music,
                    100 * over / levels.size());
        EXPECT_LE(over / levels.size(), 0.02) << music;
    }
    std::fflush(stdout);
}

// The music meter's weighting (a presence shelf and a rumble cut) and
// its loudness of both channels together, over samples [from, to).
double weightedLoudness(const Samples& in, size_t from, size_t to) {
    struct Stage {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    const double twoPi = 2 * 3.14159265358979323846;
    auto shelf = [&] {
        const double a = std::pow(10.0, 4.0 / 40.0), w = twoPi * 1500.0 / in.rate;
        const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5)), c = std::cos(w), sa = 2 * std::sqrt(a) * alpha;
        const double a0 = (a + 1) - (a - 1) * c + sa;
        return Stage{a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                     a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                     ((a + 1) - (a - 1) * c - sa) / a0};
    };
    auto rumbleCut = [&] {
        const double w = twoPi * 38.0 / in.rate, alpha = std::sin(w), c = std::cos(w), a0 = 1 + alpha;
        return Stage{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
    };
    double power = 0;
    for (const std::vector<float>* channel : {&in.left, &in.right}) {
        Stage s1 = shelf(), s2 = rumbleCut();
        double sum = 0;
        for (size_t i = 0; i < std::min(to, channel->size()); ++i) {
            const double y = s2.run(s1.run((*channel)[i]));
            if (i >= from) sum += y * y;
        }
        power += sum / std::max<size_t>(1, to - from);
    }
    return -0.691 + 10 * std::log10(power + 1e-20);
}

// The loudest 400 ms, stepped by 100 ms, as a loudness meter shows it.
double momentaryMax(const Samples& in) {
    const size_t window = in.rate * 2 / 5, step = in.rate / 10;
    double best = -200;
    for (size_t from = 0; from == 0 || from + window <= in.left.size(); from += step)
        best = std::max(best, weightedLoudness(in, from, from + window));
    return best;
}

// A sound as the game plays it: once, or restarted on its channel every
// `everyMs` for two seconds, each start cutting the one before.
Samples played(const Samples& once, int everyMs) {
    if (everyMs == 0) return once;
    Samples out = once;
    const size_t period = size_t(once.rate) * everyMs / 1000, length = size_t(once.rate) * 2;
    out.left.assign(length, 0);
    out.right.assign(length, 0);
    for (size_t i = 0; i < length; ++i) {
        const size_t k = i % period;
        if (k < once.left.size()) out.left[i] = once.left[k], out.right[i] = once.right[k];
    }
    return out;
}

// The mix at the default volumes (both at full): each effect as the game
// plays it, on the meter the music is mastered with, against the music.
TEST(SoundLevels, EffectsSitWithTheMusic) {
    double music = -200;
    std::printf("%-22s %10s\n", "music", "LUFS");
    for (const char* track : {"Happy.ogg", "Grotte.ogg", "Boss.ogg"}) {
        const Samples s = loadOgg(track);
        ASSERT_GT(s.rate, 0);
        const double l = weightedLoudness(s, 0, s.left.size());
        std::printf("%-22s %10.1f\n", track, l);
        music = std::max(music, l);
    }
    // A held fire button starts a volley every eighth 13 ms frame.
    const int heldFireMs = 104;
    struct Effect {
        const char* file;
        const char* as;
        int everyMs;
    };
    const Effect effects[] = {
        {"Shot1.wav", "weapon A, held", heldFireMs}, {"Shot3.wav", "weapon B, held", heldFireMs},
        {"Shot4.wav", "weapon C, held", heldFireMs}, {"Graze.wav", "graze", 0},
        {"Deflect.wav", "wasted shot", 0},          {"explosion1.wav", "small explosion", 0},
        {"Explosion_Boss.wav", "boss explosion", 0},
    };
    std::printf("%-22s %-18s %10s %12s\n", "effect", "played", "LUFS (max", "to music)");
    std::map<std::string, double> against;
    for (const Effect& e : effects) {
        const double l = momentaryMax(played(loadWav(e.file), e.everyMs));
        against[e.file] = l - music;
        std::printf("%-22s %-18s %10.1f %+11.1f LU\n", e.file, e.as, l, l - music);
    }
    std::fflush(stdout);
    // Firing is heard a few LU under the music, never lost under it; the
    // graze, a single short swish, still within earshot of it.
    for (const char* weapon : {"Shot1.wav", "Shot3.wav", "Shot4.wav"}) {
        EXPECT_GE(against[weapon], -7.0) << weapon << " held: lost under the music";
        EXPECT_LE(against[weapon], 0.0) << weapon << " held: over the music";
    }
    EXPECT_GE(against["Graze.wav"], -16.0);
    EXPECT_GT(against["Explosion_Boss.wav"], 0.0) << "a boss's end over the music";
}

}  // namespace
