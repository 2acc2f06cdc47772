// How much a music track develops, measured without listening. For each
// 2 s window: does it repeat an earlier stretch of the track almost exactly
// (a correlation of 0.9 or more at any shift of whole steps)? And which
// stretches are thin: more than 8 dB under the track's own level of
// sample-to-sample change, a level that follows beats, leads and bright
// parts and ignores the bass and slow pads that fill every bar anyway?
//   cd build/run && ../bench/music_bench Sound/Usine.ogg 123 [Sound/Other.ogg BPM ...]
// BPM is the track's tempo: repeats in a sequenced track sit whole steps
// (sixteenth notes) apart.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDown = 4;  // 44.1 kHz to 11 kHz mono is plenty for both figures
constexpr double kRate = 44100.0 / kDown;

std::vector<float> decodeMono(const char* path) {
    std::vector<float> out;
    OggVorbis_File vf;
    if (ov_fopen(path, &vf) != 0) return out;
    const int channels = ov_info(&vf, -1)->channels;
    float sum = 0.f;
    int count = 0;
    for (;;) {
        float** pcm;
        int section;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) sum += pcm[c][i] / channels;
            if (++count == kDown) {
                out.push_back(sum / kDown);
                sum = 0.f;
                count = 0;
            }
        }
    }
    ov_clear(&vf);
    return out;
}

// The first difference: treble and attacks up, bass down, 6 dB an octave.
std::vector<float> changes(const std::vector<float>& x) {
    std::vector<float> d(x.size(), 0.f);
    for (std::size_t i = 1; i < x.size(); ++i) d[i] = x[i] - x[i - 1];
    return d;
}

double energy(const std::vector<float>& x, std::size_t at, std::size_t n) {
    double e = 0;
    for (std::size_t i = at; i < at + n; ++i) e += static_cast<double>(x[i]) * x[i];
    return e;
}

void measure(const char* path, double bpm) {
    const std::vector<float> x = decodeMono(path);
    if (x.empty()) {
        std::printf("%s: cannot decode\n", path);
        return;
    }
    const std::size_t window = static_cast<std::size_t>(2 * kRate);
    const double step = 60.0 / bpm / 4 * kRate;
    const std::size_t windows = x.size() / window;
    const std::vector<float> d = changes(x);
    const double overall = 10 * std::log10(energy(x, 0, x.size()) / x.size() + 1e-20);
    const double presence = 10 * std::log10(energy(d, 0, d.size()) / d.size() + 1e-20);
    int repeats = 0;
    std::vector<bool> quiet(windows, false), repeated(windows, false);
    for (std::size_t w = 0; w < windows; ++w) {
        const std::size_t at = w * window;
        const double e = energy(x, at, window);
        quiet[w] = 10 * std::log10(energy(d, at, window) / window + 1e-20) < presence - 8;
        double best = 0;
        for (int k = 1;; ++k) {
            const double shift = k * step;
            if (shift > at) break;
            const std::size_t from = at - static_cast<std::size_t>(std::lround(shift));
            double dot = 0;
            for (std::size_t i = 0; i < window; ++i) dot += static_cast<double>(x[at + i]) * x[from + i];
            const double norm = std::sqrt(e * energy(x, from, window));
            if (norm > 0) best = std::max(best, dot / norm);
        }
        repeated[w] = best >= 0.9;
        repeats += repeated[w];
    }
    std::printf("%s: %.1f s, level %.1f dB RMS; %d of %zu 2-s windows (%.0f%%) repeat an earlier stretch:", path,
                x.size() / kRate, overall, repeats, windows, 100.0 * repeats / windows);
    for (std::size_t w = 0; w < windows; ++w)
        if (repeated[w]) std::printf(" %zu", 2 * w);
    std::printf(" s; thin:");
    bool any = false;
    for (std::size_t w = 0; w < windows;) {
        if (!quiet[w]) {
            ++w;
            continue;
        }
        std::size_t end = w;
        while (end < windows && quiet[end]) ++end;
        std::printf(" %zu-%zu s", 2 * w, 2 * end);
        any = true;
        w = end;
    }
    std::printf("%s\n", any ? "" : " none");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s TRACK.ogg BPM [TRACK.ogg BPM ...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) measure(argv[i], std::atof(argv[i + 1]));
    return 0;
}
