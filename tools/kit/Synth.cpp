#include "kit/Synth.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>
#include <thread>
#include <utility>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr float kLn1000 = 6.9077553f;  // a fall of 60 dB

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

std::size_t secondsToFrames(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}

// Per-sample multiplier that takes a level down by 60 dB in `t60` seconds.
float decayCoef(float t60) { return std::exp(-kLn1000 / (std::max(t60, 1e-4f) * kRate)); }

// Removes the band-limited step's aliasing around a saw or pulse edge.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Balance law: a centred source keeps full level on both sides.
void panGains(float pan, float& gl, float& gr) {
    pan = std::clamp(pan, -1.f, 1.f);
    gl = pan > 0.f ? 1.f - pan : 1.f;
    gr = pan < 0.f ? 1.f + pan : 1.f;
}

// A short linear fade on the last frames so a truncated tail never clicks.
void fadeTail(Stereo& s, std::size_t frames) {
    const std::size_t n = s.frames();
    frames = std::min(frames, n);
    for (std::size_t i = 0; i < frames; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(frames);
        s.l[n - 1 - i] *= g;
        s.r[n - 1 - i] *= g;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Basics

void Stereo::mix(const Stereo& src, std::size_t at, float gainL, float gainR) {
    if (at >= frames()) return;
    const std::size_t n = std::min(src.frames(), frames() - at);
    for (std::size_t i = 0; i < n; ++i) {
        l[at + i] += src.l[i] * gainL;
        r[at + i] += src.r[i] * gainR;
    }
}

Rng::Rng(std::uint64_t seed) : state_(mixSeed(seed, 0x9E3779B97F4A7C15ull) | 1u) {}

std::uint32_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

float Rng::uniform() { return static_cast<float>(next() >> 8) * (1.f / 16777216.f); }
float Rng::bipolar() { return uniform() * 2.f - 1.f; }

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t index) {
    // splitmix64 finaliser over the combined value.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double midiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }
float dbToGain(float db) { return std::pow(10.f, db / 20.f); }
float gainToDb(float gain) { return gain <= 0.f ? -200.f : 20.f * std::log10(gain); }

Envelope::Envelope(const Adsr& adsr)
    : a_(adsr),
      attackStep_(1.f / (std::max(adsr.attack, 1e-4f) * kRate)),
      decayCoef_(decayCoef(adsr.decay)),
      releaseCoef_(decayCoef(adsr.release)) {}

float Envelope::next(bool gate) {
    // Reports the level before stepping, so every note starts from silence.
    const float out = level_;
    if (!gate) {
        level_ *= releaseCoef_;
    } else if (attacking_) {
        level_ += attackStep_;
        if (level_ >= 1.f) {
            level_ = 1.f;
            attacking_ = false;
        }
    } else {
        level_ = a_.sustain + (level_ - a_.sustain) * decayCoef_;
    }
    return out;
}

void Svf::set(float cutoffHz, float q) {
    const float fc = std::clamp(cutoffHz, 10.f, 0.45f * kRate);
    g_ = static_cast<float>(std::tan(kPi * fc / kRate));
    k_ = 1.f / std::max(q, 0.05f);
    a1_ = 1.f / (1.f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

void Svf::process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.f * v1 - ic1_;
    ic2_ = 2.f * v2 - ic2_;
    low = v2;
    band = v1;
    high = x - k_ * v1 - v2;
}

void OnePole::set(float cutoffHz) {
    a_ = 1.f - static_cast<float>(std::exp(-kTwoPi * std::max(cutoffHz, 1.f) / kRate));
}

float OnePole::lowpass(float x) {
    y_ += a_ * (x - y_);
    return y_;
}

// ---------------------------------------------------------------------------
// Tone voices

Stereo renderNote(const Patch& p, double hz, double gate, float velocity, std::uint64_t seed) {
    const std::size_t gateFrames = std::max<std::size_t>(1, secondsToFrames(gate));
    const std::size_t frames = gateFrames + secondsToFrames(std::max(p.amp.release, 0.005f));
    Stereo out(frames);
    Rng rng(seed);

    struct Osc {
        double phase = 0.0, modPhase = 0.0, ratio = 1.0;
        float gl = 1.f, gr = 1.f;
    };
    const int voices = std::max(1, p.unison);
    std::vector<Osc> osc(static_cast<std::size_t>(voices));
    // Uncorrelated voices add in power, so keep the sum near one voice's level.
    const float unisonGain = 1.f / std::sqrt(static_cast<float>(voices));
    for (int u = 0; u < voices; ++u) {
        Osc& o = osc[static_cast<std::size_t>(u)];
        const double offset = voices > 1 ? static_cast<double>(u) / (voices - 1) - 0.5 : 0.0;
        o.ratio = std::exp2(offset * p.detuneCents / 1200.0);
        const float pan = static_cast<float>(offset * 2.0) * p.spread;
        const double angle = (pan + 1.0) * kPi / 4.0;
        o.gl = static_cast<float>(std::cos(angle) * std::sqrt(2.0)) * unisonGain;
        o.gr = static_cast<float>(std::sin(angle) * std::sqrt(2.0)) * unisonGain;
        // Free-running phases keep stacked saws from starting as one spike.
        if (voices > 1) o.phase = rng.uniform();
    }

    // Additive partials go into one cycle of table, leaving out any that
    // would fold back above Nyquist at the highest pitch the note reaches.
    std::vector<float> table;
    if (p.wave == Wave::Additive) {
        const std::size_t size = 2048;
        table.assign(size + 1, 0.f);
        const double highest = hz * std::exp2((std::max(0.f, p.pitchSemis) + p.detuneCents / 200.f +
                                               p.vibratoCents / 100.f) / 12.0);
        float peak = 0.f;
        for (std::size_t k = 0; k < p.harmonics.size(); ++k) {
            const double partial = static_cast<double>(k + 1);
            if (p.harmonics[k] == 0.f || highest * partial >= 0.45 * kRate) continue;
            for (std::size_t i = 0; i < size; ++i)
                table[i] += p.harmonics[k] * static_cast<float>(std::sin(kTwoPi * partial * i / size));
        }
        for (std::size_t i = 0; i < size; ++i) peak = std::max(peak, std::fabs(table[i]));
        if (peak > 0.f)
            for (float& v : table) v /= peak;
        table[size] = table[0];
    }

    Envelope amp(p.amp), fenv(p.filterEnv);
    Svf svfL, svfR;
    const float keyOctaves = p.keyTrack * static_cast<float>(std::log2(hz / 261.63));
    const float q = p.resonance;
    double subPhase = 0.0;
    double pitchOffset = p.pitchSemis;
    const double pitchCoef = p.pitchTime > 0.f ? std::exp(-1.0 / (p.pitchTime * kRate)) : 0.0;
    double fmIndex = p.fmIndex;
    const double fmCoef = p.fmDecay > 0.f ? decayCoef(p.fmDecay) : 1.0;
    const float drive = 1.f + 3.f * p.drive;
    const float level = velocity * p.gain;

    for (std::size_t i = 0; i < frames; ++i) {
        const bool gateOn = i < gateFrames;
        const double t = static_cast<double>(i) / kRate;
        double semis = pitchOffset;
        pitchOffset *= pitchCoef;
        if (p.vibratoCents > 0.f) {
            const double ramp = p.vibratoDelay > 0.f ? std::min(1.0, t / p.vibratoDelay) : 1.0;
            semis += p.vibratoCents / 100.0 * ramp * std::sin(kTwoPi * p.vibratoHz * t);
        }
        const double f = semis != 0.0 ? hz * std::exp2(semis / 12.0) : hz;

        float left = 0.f, right = 0.f;
        for (Osc& o : osc) {
            const double dt = std::min(f * o.ratio / kRate, 0.49);
            double v = 0.0;
            switch (p.wave) {
                case Wave::Sine:
                    v = std::sin(kTwoPi * o.phase);
                    break;
                case Wave::Triangle:
                    v = 4.0 * std::fabs(o.phase - 0.5) - 1.0;
                    break;
                case Wave::Saw:
                    v = 2.0 * o.phase - 1.0 - polyBlep(o.phase, dt);
                    break;
                case Wave::Pulse: {
                    const double pw = std::clamp(static_cast<double>(p.pulseWidth), 0.02, 0.98);
                    v = o.phase < pw ? 1.0 : -1.0;
                    v += polyBlep(o.phase, dt);
                    v -= polyBlep(std::fmod(o.phase + 1.0 - pw, 1.0), dt);
                    break;
                }
                case Wave::Fm:
                    v = std::sin(kTwoPi * o.phase + fmIndex * std::sin(kTwoPi * o.modPhase));
                    o.modPhase += dt * p.fmRatio;
                    o.modPhase -= std::floor(o.modPhase);
                    break;
                case Wave::Noise:
                    v = rng.bipolar();
                    break;
                case Wave::Additive: {
                    const double x = o.phase * 2048.0;
                    const std::size_t at = static_cast<std::size_t>(x);
                    const double frac = x - static_cast<double>(at);
                    v = table[at] + (table[at + 1] - table[at]) * frac;
                    break;
                }
            }
            o.phase += dt;
            if (o.phase >= 1.0) o.phase -= 1.0;
            left += static_cast<float>(v) * o.gl;
            right += static_cast<float>(v) * o.gr;
        }
        fmIndex *= fmCoef;
        if (p.subLevel > 0.f) {
            const float s = static_cast<float>(std::sin(kTwoPi * subPhase)) * p.subLevel;
            subPhase += f * 0.5 / kRate;
            subPhase -= std::floor(subPhase);
            left += s;
            right += s;
        }
        if (p.noiseLevel > 0.f) {
            const float n = rng.bipolar() * p.noiseLevel;
            left += n;
            right += n;
        }

        const float fe = fenv.next(gateOn);
        if (p.filter != FilterMode::None) {
            // Retuning every few samples is inaudible and saves most of the tan() calls.
            if ((i & 7) == 0) {
                const float cutoff =
                    p.cutoff * std::exp2(p.filterEnvOctaves * fe + keyOctaves);
                svfL.set(cutoff, q);
                svfR.set(cutoff, q);
            }
            svfL.process(left);
            svfR.process(right);
            switch (p.filter) {
                case FilterMode::Lowpass:
                    left = svfL.low;
                    right = svfR.low;
                    break;
                case FilterMode::Bandpass:
                    left = svfL.band;
                    right = svfR.band;
                    break;
                case FilterMode::Highpass:
                    left = svfL.high;
                    right = svfR.high;
                    break;
                case FilterMode::None:
                    break;
            }
        }
        if (p.drive > 0.f) {
            left = std::tanh(left * drive) / drive;
            right = std::tanh(right * drive) / drive;
        }
        const float a = amp.next(gateOn) * level;
        out.l[i] = left * a;
        out.r[i] = right * a;
    }
    fadeTail(out, 64);
    return out;
}

// ---------------------------------------------------------------------------
// Drums

namespace {

// Six detuned square waves: the clangy core of hats and cymbals.
class Metal {
public:
    explicit Metal(float tune) {
        static const double kRatios[6] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
        for (int i = 0; i < 6; ++i) step_[i] = 317.0 * tune * kRatios[i] / kRate;
    }
    float next() {
        float sum = 0.f;
        for (int i = 0; i < 6; ++i) {
            phase_[i] += step_[i];
            if (phase_[i] >= 1.0) phase_[i] -= 1.0;
            sum += phase_[i] < 0.5 ? 1.f : -1.f;
        }
        return sum / 6.f;
    }

private:
    double phase_[6] = {0.0, 0.31, 0.57, 0.12, 0.83, 0.45};
    double step_[6];
};

Stereo renderKick(float vel, Rng& rng, float tune, float decay) {
    const float t60 = 0.55f * decay;
    Stereo out(secondsToFrames(t60));
    double phase = 0.0;
    OnePole clickHp;
    clickHp.set(2000.f);
    const float amount = 1.8f;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = tune * (46.0 + 135.0 * std::exp(-t / 0.03));
        phase += f / kRate;
        const float body = static_cast<float>(std::sin(kTwoPi * phase));
        const float env = t < 0.012 ? 1.f : std::exp(-kLn1000 * static_cast<float>(t - 0.012) / t60);
        const float click = clickHp.highpass(rng.bipolar()) * std::exp(-static_cast<float>(t) / 0.0015f);
        const float x = std::tanh(amount * (body * env + 0.35f * click)) / std::tanh(amount);
        out.l[i] = out.r[i] = x * vel;
    }
    fadeTail(out, 256);
    return out;
}

Stereo renderTom(float vel, float tune, float decay) {
    const float t60 = 0.6f * decay;
    Stereo out(secondsToFrames(t60));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = tune * (105.0 + 70.0 * std::exp(-t / 0.05));
        phase += f / kRate;
        const float env = std::exp(-kLn1000 * static_cast<float>(t) / t60);
        const float x = static_cast<float>(std::sin(kTwoPi * phase) + 0.25 * std::sin(kTwoPi * 1.5 * phase));
        out.l[i] = out.r[i] = std::tanh(1.3f * x * env) * vel;
    }
    fadeTail(out, 256);
    return out;
}

Stereo renderSnare(float vel, Rng& rng, float tune, float decay) {
    const float toneT60 = 0.22f * decay, noiseT60 = 0.42f * decay;
    Stereo out(secondsToFrames(noiseT60));
    double p1 = 0.0, p2 = 0.0;
    Svf hpL, hpR, lpL, lpR;
    hpL.set(900.f * tune, 0.7f);
    hpR.set(900.f * tune, 0.7f);
    lpL.set(9000.f, 0.7f);
    lpR.set(9000.f, 0.7f);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const double drop = 1.0 + 0.4 * std::exp(-t / 0.012);
        p1 += 185.0 * tune * drop / kRate;
        p2 += 330.0 * tune * drop / kRate;
        const float tone = static_cast<float>(0.6 * std::sin(kTwoPi * p1) + 0.4 * std::sin(kTwoPi * p2));
        const float toneEnv = std::exp(-kLn1000 * t / toneT60);
        const float noiseEnv = std::exp(-kLn1000 * t / noiseT60);
        // Mostly shared noise with a little of each side's own for width.
        const float common = rng.bipolar();
        hpL.process(0.8f * common + 0.2f * rng.bipolar());
        hpR.process(0.8f * common + 0.2f * rng.bipolar());
        lpL.process(hpL.high);
        lpR.process(hpR.high);
        out.l[i] = (0.55f * tone * toneEnv + 0.75f * lpL.low * noiseEnv) * vel;
        out.r[i] = (0.55f * tone * toneEnv + 0.75f * lpR.low * noiseEnv) * vel;
    }
    fadeTail(out, 256);
    return out;
}

Stereo renderClap(float vel, Rng& rng, float tune, float decay) {
    const float tail = 0.35f * decay;
    Stereo out(secondsToFrames(0.03f + tail));
    Svf bpL, bpR;
    bpL.set(1300.f * tune, 1.4f);
    bpR.set(1450.f * tune, 1.4f);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Three quick bursts, then the room.
        float env = 0.f;
        for (int b = 0; b < 3; ++b) {
            const float tb = t - 0.009f * b;
            if (tb >= 0.f) env = std::max(env, std::exp(-tb / 0.004f));
        }
        if (t >= 0.018f) env = std::max(env, 0.7f * std::exp(-kLn1000 * (t - 0.018f) / tail));
        bpL.process(rng.bipolar());
        bpR.process(rng.bipolar());
        out.l[i] = 1.6f * bpL.band * env * vel;
        out.r[i] = 1.6f * bpR.band * env * vel;
    }
    fadeTail(out, 256);
    return out;
}

Stereo renderHat(float vel, Rng& rng, float tune, float t60) {
    Stereo out(secondsToFrames(t60));
    Metal metal(tune);
    Svf bp, hp;
    bp.set(9500.f * tune, 1.2f);
    hp.set(6500.f * tune, 0.7f);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        bp.process(metal.next());
        hp.process(0.7f * bp.band + 0.45f * rng.bipolar());
        const float env = std::exp(-kLn1000 * t / t60) * std::min(1.f, t / 0.0005f);
        out.l[i] = out.r[i] = hp.high * env * vel;
    }
    fadeTail(out, 128);
    return out;
}

Stereo renderCrash(float vel, Rng& rng, float tune, float decay) {
    const float t60 = 2.6f * decay;
    Stereo out(secondsToFrames(t60));
    Metal metalL(tune * 1.31f), metalR(tune * 1.37f);
    Svf hpL, hpR;
    hpL.set(4200.f * tune, 0.7f);
    hpR.set(4200.f * tune, 0.7f);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = std::exp(-kLn1000 * t / t60) * (0.6f + 0.4f * std::exp(-t / 0.05f));
        hpL.process(0.5f * metalL.next() + 0.6f * rng.bipolar());
        hpR.process(0.5f * metalR.next() + 0.6f * rng.bipolar());
        out.l[i] = hpL.high * env * vel;
        out.r[i] = hpR.high * env * vel;
    }
    fadeTail(out, 512);
    return out;
}

}  // namespace

Stereo renderDrum(Drum drum, float velocity, std::uint64_t seed, float tune, float decay) {
    Rng rng(seed);
    switch (drum) {
        case Drum::Kick: return renderKick(velocity, rng, tune, decay);
        case Drum::Snare: return renderSnare(velocity, rng, tune, decay);
        case Drum::Clap: return renderClap(velocity, rng, tune, decay);
        case Drum::ClosedHat: return renderHat(velocity, rng, tune, 0.11f * decay);
        case Drum::OpenHat: return renderHat(velocity, rng, tune, 0.65f * decay);
        case Drum::Crash: return renderCrash(velocity, rng, tune, decay);
        case Drum::Tom: return renderTom(velocity, tune, decay);
    }
    return Stereo();
}

// ---------------------------------------------------------------------------
// Effects

namespace {

// The effects run one frame at a time, so a song can feed them straight
// from its send buffers and add them to the mix without whole-length copies.
class PingPong {
public:
    explicit PingPong(const DelaySettings& s)
        : d_(std::max<std::size_t>(1, secondsToFrames(s.seconds))),
          lineL_(d_, 0.f),
          lineR_(d_, 0.f),
          feedback_(s.feedback) {
        lpL_.set(s.lowpass);
        lpR_.set(s.lowpass);
        hpL_.set(s.highpass);
        hpR_.set(s.highpass);
    }
    void step(float sendL, float sendR, float& outL, float& outR) {
        const float yl = lineL_[pos_], yr = lineR_[pos_];
        outL = yl;
        outR = yr;
        const float in = 0.5f * (sendL + sendR);
        lineL_[pos_] = hpL_.highpass(lpL_.lowpass(in + feedback_ * yr));
        lineR_[pos_] = hpR_.highpass(lpR_.lowpass(feedback_ * yl));
        if (++pos_ == d_) pos_ = 0;
    }

private:
    std::size_t d_;
    std::vector<float> lineL_, lineR_;
    float feedback_;
    OnePole lpL_, lpR_, hpL_, hpR_;
    std::size_t pos_ = 0;
};

class Comb {
public:
    explicit Comb(std::size_t length) : line_(length, 0.f) {}
    float process(float x, float feedback, float damp) {
        const float y = line_[pos_];
        store_ = y * (1.f - damp) + store_ * damp;
        line_[pos_] = x + store_ * feedback;
        if (++pos_ == line_.size()) pos_ = 0;
        return y;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float store_ = 0.f;
};

class Allpass {
public:
    explicit Allpass(std::size_t length) : line_(length, 0.f) {}
    float process(float x) {
        const float b = line_[pos_];
        line_[pos_] = x + b * 0.5f;
        if (++pos_ == line_.size()) pos_ = 0;
        return b - x;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
};

// Parallel damped combs into series allpasses; the right side's delays
// are slightly longer so the two sides decorrelate into width.
class Room {
public:
    explicit Room(const ReverbSettings& s)
        : pre_(std::max<std::size_t>(1, secondsToFrames(s.predelay))),
          preLine_(pre_, 0.f),
          feedback_(std::clamp(s.size, 0.f, 0.98f)),
          damp_(std::clamp(s.damping, 0.f, 1.f)),
          wet1_(s.width * 0.5f + 0.5f),
          wet2_((1.f - s.width) * 0.5f) {
        static const std::size_t kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const std::size_t kAllpasses[4] = {556, 441, 341, 225};
        const std::size_t kSpread = 23;
        for (std::size_t c : kCombs) {
            combL_.emplace_back(c);
            combR_.emplace_back(c + kSpread);
        }
        for (std::size_t a : kAllpasses) {
            apL_.emplace_back(a);
            apR_.emplace_back(a + kSpread);
        }
    }
    void step(float sendL, float sendR, float& outL, float& outR) {
        const float in = preLine_[prePos_];
        preLine_[prePos_] = (sendL + sendR) * 0.5f * kInputGain;
        if (++prePos_ == pre_) prePos_ = 0;
        float l = 0.f, r = 0.f;
        for (std::size_t c = 0; c < 8; ++c) {
            l += combL_[c].process(in, feedback_, damp_);
            r += combR_[c].process(in, feedback_, damp_);
        }
        for (std::size_t a = 0; a < 4; ++a) {
            l = apL_[a].process(l);
            r = apR_[a].process(r);
        }
        outL = l * wet1_ + r * wet2_;
        outR = r * wet1_ + l * wet2_;
    }

private:
    static constexpr float kInputGain = 0.15f;
    std::vector<Comb> combL_, combR_;
    std::vector<Allpass> apL_, apR_;
    std::size_t pre_;
    std::vector<float> preLine_;
    std::size_t prePos_ = 0;
    float feedback_, damp_, wet1_, wet2_;
};

}  // namespace

Stereo pingPongDelay(const Stereo& send, const DelaySettings& s) {
    Stereo out(send.frames());
    PingPong delay(s);
    for (std::size_t i = 0; i < send.frames(); ++i) delay.step(send.l[i], send.r[i], out.l[i], out.r[i]);
    return out;
}

Stereo reverb(const Stereo& send, const ReverbSettings& s) {
    Stereo out(send.frames());
    Room room(s);
    for (std::size_t i = 0; i < send.frames(); ++i) room.step(send.l[i], send.r[i], out.l[i], out.r[i]);
    return out;
}

// ---------------------------------------------------------------------------
// Measuring and mastering

namespace {

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of K-weighting: a +4 dB presence shelf and a rumble cut.
void kWeighting(Biquad& shelf, Biquad& highpass) {
    {
        const double a = std::pow(10.0, 4.0 / 40.0);
        const double w0 = kTwoPi * 1500.0 / kRate;
        const double alpha = std::sin(w0) / (2.0 * std::sqrt(0.5));
        const double c = std::cos(w0), sa = 2.0 * std::sqrt(a) * alpha;
        const double a0 = (a + 1) - (a - 1) * c + sa;
        shelf.b0 = a * ((a + 1) + (a - 1) * c + sa) / a0;
        shelf.b1 = -2 * a * ((a - 1) + (a + 1) * c) / a0;
        shelf.b2 = a * ((a + 1) + (a - 1) * c - sa) / a0;
        shelf.a1 = 2 * ((a - 1) - (a + 1) * c) / a0;
        shelf.a2 = ((a + 1) - (a - 1) * c - sa) / a0;
    }
    {
        const double w0 = kTwoPi * 38.0 / kRate;
        const double alpha = std::sin(w0) / (2.0 * 0.5);
        const double c = std::cos(w0);
        const double a0 = 1 + alpha;
        highpass.b0 = (1 + c) / 2 / a0;
        highpass.b1 = -(1 + c) / a0;
        highpass.b2 = (1 + c) / 2 / a0;
        highpass.a1 = -2 * c / a0;
        highpass.a2 = (1 - alpha) / a0;
    }
}

// `sample(i)` gives frame i of one channel; the mastering loop measures a
// limited buffer this way without storing it.
template <class Sample>
double weightedPower(std::size_t n, Sample sample) {
    Biquad shelf, hp;
    kWeighting(shelf, hp);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double y = hp.process(shelf.process(sample(i)));
        sum += y * y;
    }
    return n == 0 ? 0.0 : sum / static_cast<double>(n);
}

float powerToDb(double power) {
    return power <= 0.0 ? -200.f : static_cast<float>(-0.691 + 10.0 * std::log10(power));
}

// Look-ahead peak limiter. The gain reaches each peak's required level
// before the peak arrives, releases smoothly, and for a loop wraps around
// so the gain at the end meets the gain at the start. Fills `gain` with
// the gain for each frame of `b` scaled by `scale`; every stage works in
// that one buffer, since a full-length buffer per stage is what made
// long tracks heavy.
void limiterGain(const Stereo& b, float scale, float ceiling, bool loop, std::vector<float>& gain) {
    const std::size_t n = b.frames();
    gain.resize(n);
    if (n == 0) return;
    const std::size_t w = std::min<std::size_t>(n, secondsToFrames(0.004));
    std::vector<float>& v = gain;
    for (std::size_t i = 0; i < n; ++i) {
        const float peak = std::max(std::fabs(b.l[i] * scale), std::fabs(b.r[i] * scale));
        v[i] = peak > ceiling ? ceiling / peak : 1.f;
    }
    // Minimum over the window [i, i + w), written over the needs. An index
    // still queued when its minimum is written is that minimum itself, so
    // nothing the queue reads later has changed; only the wrap-around reads
    // the start, which is kept aside.
    const std::vector<float> head(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(w));
    auto value = [&](std::size_t j) { return j < n ? v[j] : (loop ? head[j - n] : 1.f); };
    std::deque<std::size_t> queue;
    for (std::size_t j = 0; j + 1 < n + w; ++j) {
        const float x = value(j);
        while (!queue.empty() && value(queue.back()) >= x) queue.pop_back();
        queue.push_back(j);
        if (j + 1 >= w) {
            const std::size_t start = j + 1 - w;
            while (queue.front() < start) queue.pop_front();
            v[start] = value(queue.front());
        }
    }
    // Release towards unity; a loop runs once first so the state wraps.
    const float rc = 1.f - std::exp(-1.f / (0.15f * kRate));
    float g = 1.f;
    if (loop)
        for (std::size_t i = 0; i < n; ++i) g = std::min(v[i], g + (1.f - g) * rc);
    for (std::size_t i = 0; i < n; ++i) {
        g = std::min(v[i], g + (1.f - g) * rc);
        v[i] = g;
    }
    // Averaging over the trailing window smooths the attack without ever
    // letting the gain exceed what the current sample needs. The last w
    // held values wait in a ring, as the result overwrites them.
    double sum = 0.0;
    for (std::size_t k = 0; k < w; ++k) sum += loop ? v[n - w + k] : v[0];
    const float first = v[0];
    std::vector<float> ring(w);
    for (std::size_t i = 0; i < n; ++i) {
        const float held = v[i];
        float leaving;
        if (i >= w)
            leaving = ring[i % w];
        else
            leaving = loop ? v[i + n - w] : first;
        ring[i % w] = held;
        sum += held - leaving;
        v[i] = std::min(1.f, static_cast<float>(sum / static_cast<double>(w)));
    }
}

// The same limiter for a sound that does not loop, one frame at a time:
// with no wrap-around nothing needs the whole song's gains, so a long
// one-shot song is mastered without a gain buffer. `next()` gives frame
// 0, 1, 2... and reads `b` only up to the window ahead of it, so the
// frames already given may be overwritten.
class StreamLimiter {
public:
    StreamLimiter(const Stereo& b, float scale, float ceiling)
        : b_(b),
          scale_(scale),
          ceiling_(ceiling),
          n_(b.frames()),
          w_(std::min<std::size_t>(n_, secondsToFrames(0.004))),
          rc_(1.f - std::exp(-1.f / (0.15f * kRate))),
          ring_(w_) {}

    float next() {
        // Minimum of the needs over [i, i + w); past the end nothing is needed.
        for (; fed_ < i_ + w_; ++fed_) {
            float v = 1.f;
            if (fed_ < n_) {
                const float peak = std::max(std::fabs(b_.l[fed_] * scale_), std::fabs(b_.r[fed_] * scale_));
                v = peak > ceiling_ ? ceiling_ / peak : 1.f;
            }
            while (!window_.empty() && window_.back().second >= v) window_.pop_back();
            window_.emplace_back(fed_, v);
        }
        while (window_.front().first < i_) window_.pop_front();
        g_ = std::min(window_.front().second, g_ + (1.f - g_) * rc_);
        const float held = g_;
        if (i_ == 0) {
            first_ = held;
            for (std::size_t k = 0; k < w_; ++k) sum_ += held;
        }
        const float leaving = i_ < w_ ? first_ : ring_[i_ % w_];
        ring_[i_ % w_] = held;
        sum_ += held - leaving;
        ++i_;
        return std::min(1.f, static_cast<float>(sum_ / static_cast<double>(w_)));
    }

private:
    const Stereo& b_;
    const float scale_, ceiling_;
    const std::size_t n_, w_;
    const float rc_;
    std::deque<std::pair<std::size_t, float>> window_;
    std::vector<float> ring_;
    std::size_t i_ = 0, fed_ = 0;
    float g_ = 1.f, first_ = 1.f;
    double sum_ = 0.0;
};

}  // namespace

float loudnessDb(const Stereo& b) {
    const double power = weightedPower(b.frames(), [&](std::size_t i) { return b.l[i]; }) +
                         weightedPower(b.frames(), [&](std::size_t i) { return b.r[i]; });
    return powerToDb(power);
}

float peakDb(const Stereo& b) {
    float peak = 0.f;
    for (std::size_t i = 0; i < b.frames(); ++i)
        peak = std::max({peak, std::fabs(b.l[i]), std::fabs(b.r[i])});
    return gainToDb(peak);
}

float rmsDb(const Stereo& b) {
    if (b.frames() == 0) return -200.f;
    double sum = 0.0;
    for (std::size_t i = 0; i < b.frames(); ++i)
        sum += static_cast<double>(b.l[i]) * b.l[i] + static_cast<double>(b.r[i]) * b.r[i];
    const double ms = sum / (2.0 * static_cast<double>(b.frames()));
    return ms <= 0.0 ? -200.f : static_cast<float>(10.0 * std::log10(ms));
}

float shortTermRmsDb(const Stereo& b) {
    const std::size_t window = std::min<std::size_t>(b.frames(), static_cast<std::size_t>(kRate / 20));
    if (window == 0) return -200.f;
    double sum = 0.0, best = 0.0;
    for (std::size_t i = 0; i < b.frames(); ++i) {
        sum += static_cast<double>(b.l[i]) * b.l[i] + static_cast<double>(b.r[i]) * b.r[i];
        if (i >= window) {
            const std::size_t j = i - window;
            sum -= static_cast<double>(b.l[j]) * b.l[j] + static_cast<double>(b.r[j]) * b.r[j];
        }
        if (i + 1 >= window) best = std::max(best, sum);
    }
    const double ms = best / (2.0 * static_cast<double>(window));
    return ms <= 0.0 ? -200.f : static_cast<float>(10.0 * std::log10(ms));
}

void master(Stereo& buffer, const MasterSettings& s) {
    const float ceiling = dbToGain(s.ceilingDb);
    const std::size_t n = buffer.frames();
    // A loop's limiter wraps around, so it needs every frame's gain at
    // once; a one-shot sound's gains come one by one as they are used.
    std::vector<float> limiter;
    // Scales by `gain` and limits; a loop's gains for that scale are
    // already in `limiter`.
    auto scaleAndLimit = [&](float gain) {
        if (s.loop) {
            for (std::size_t i = 0; i < n; ++i) {
                buffer.l[i] = buffer.l[i] * gain * limiter[i];
                buffer.r[i] = buffer.r[i] * gain * limiter[i];
            }
        } else {
            StreamLimiter stream(buffer, gain, ceiling);
            for (std::size_t i = 0; i < n; ++i) {
                const float g = stream.next();
                buffer.l[i] = buffer.l[i] * gain * g;
                buffer.r[i] = buffer.r[i] * gain * g;
            }
        }
    };
    if (!s.normalise) {
        if (s.loop) limiterGain(buffer, 1.f, ceiling, true, limiter);
        scaleAndLimit(1.f);
        return;
    }
    const float start = loudnessDb(buffer);
    if (start < -120.f) return;  // silence stays silence
    // `buffer` stays the unscaled source until the last attempt is chosen:
    // each attempt only measures the loudness its gain and limiting give,
    // so no second full-length copy is needed.
    float gainDb = s.loudnessDb - start;
    float gain = 1.f;
    // Limiting takes off a little loudness, so aim again until it lands.
    for (int attempt = 0; attempt < 6; ++attempt) {
        gain = dbToGain(gainDb);
        double power;
        if (s.loop) {
            limiterGain(buffer, gain, ceiling, true, limiter);
            const auto left = [&](std::size_t i) { return buffer.l[i] * gain * limiter[i]; };
            const auto right = [&](std::size_t i) { return buffer.r[i] * gain * limiter[i]; };
            power = weightedPower(n, left) + weightedPower(n, right);
        } else {
            // Both channels in one go, each summed in its own order as
            // weightedPower does.
            StreamLimiter stream(buffer, gain, ceiling);
            Biquad shelfL, hpL, shelfR, hpR;
            kWeighting(shelfL, hpL);
            kWeighting(shelfR, hpR);
            double sumL = 0.0, sumR = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                const float g = stream.next();
                const double yl = hpL.process(shelfL.process(buffer.l[i] * gain * g));
                const double yr = hpR.process(shelfR.process(buffer.r[i] * gain * g));
                sumL += yl * yl;
                sumR += yr * yr;
            }
            power = sumL / static_cast<double>(n) + sumR / static_cast<double>(n);
        }
        const float error = s.loudnessDb - powerToDb(power);
        if (std::fabs(error) < 0.05f) break;
        gainDb += error;
    }
    scaleAndLimit(gain);
}

// ---------------------------------------------------------------------------
// Sequencer

namespace {

struct Chord {
    int root = 0;            // semitones above the tonic
    std::vector<int> tones;  // semitones above the root, ascending
};

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int floorMod(int a, int b) { return a - floorDiv(a, b) * b; }

std::vector<std::string> splitTokens(const std::string& text) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '|', ' ');
    std::vector<std::string> out;
    std::istringstream in(spaced);
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

Chord parseChord(const std::string& token, const std::vector<int>& scale) {
    std::size_t pos = 0;
    int shift = 0;
    if (pos < token.size() && (token[pos] == 'b' || token[pos] == '#')) {
        shift = token[pos] == 'b' ? -1 : 1;
        ++pos;
    }
    static const char* kNumerals[] = {"VII", "VI", "V", "IV", "III", "II", "I"};
    static const int kDegrees[] = {7, 6, 5, 4, 3, 2, 1};
    int degree = 0;
    bool major = false;
    for (int k = 0; k < 7 && degree == 0; ++k) {
        const std::string numeral = kNumerals[k];
        if (token.size() - pos < numeral.size()) continue;
        const std::string head = token.substr(pos, numeral.size());
        std::string upper = head, lower = head;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (upper != numeral) continue;
        if (head != upper && head != lower) fail("Mixed-case chord numeral: " + token);
        degree = kDegrees[k];
        major = head == upper;
        pos += numeral.size();
    }
    if (degree == 0 || static_cast<std::size_t>(degree) > scale.size())
        fail("Unknown chord: " + token);
    Chord chord;
    chord.root = scale[static_cast<std::size_t>(degree - 1)] + shift;
    chord.tones = {0, major ? 4 : 3, 7};
    const std::string suffix = token.substr(pos);
    if (suffix == "7") chord.tones.push_back(10);
    else if (suffix == "maj7") chord.tones.push_back(11);
    else if (suffix == "sus2") chord.tones[1] = 2;
    else if (suffix == "sus4") chord.tones[1] = 5;
    else if (suffix == "5") chord.tones = {0, 7};
    else if (suffix == "o") chord.tones = {0, 3, 6};
    else if (suffix == "+") chord.tones = {0, 4, 8};
    else if (!suffix.empty()) fail("Unknown chord suffix: " + token);
    std::sort(chord.tones.begin(), chord.tones.end());
    return chord;
}

std::vector<Chord> parseChords(const Song& song) {
    std::vector<Chord> chords;
    for (const std::string& token : splitTokens(song.chords))
        chords.push_back(parseChord(token, song.scale));
    if (chords.empty()) fail("A song needs at least one bar of chords");
    return chords;
}

enum class Kind { Rest, Hold, Note };

struct Step {
    Kind kind = Kind::Rest;
    int value = 0;  // degree or chord-tone index
    int alter = 0;  // semitones
    float velocity = 1.f;
};

bool isCharRole(Role role) { return role == Role::Chord || role == Role::Drums; }

std::vector<Step> parsePattern(const Track& track, const std::string& text, std::size_t trackIndex) {
    std::vector<Step> steps;
    auto bad = [&](const std::string& what) {
        fail("Track " + std::to_string(trackIndex) + ": bad pattern token '" + what + "'");
    };
    if (isCharRole(track.role)) {
        for (char c : text) {
            Step s;
            switch (c) {
                case ' ': case '\t': case '\n': case '|': continue;
                case '.': break;
                case '-':
                    if (track.role != Role::Chord) bad("-");
                    s.kind = Kind::Hold;
                    break;
                case 'X': s.kind = Kind::Note; s.velocity = 1.f; break;
                case 'x': s.kind = Kind::Note; s.velocity = 0.75f; break;
                case 'o': s.kind = Kind::Note; s.velocity = 0.5f; break;
                default: bad(std::string(1, c));
            }
            steps.push_back(s);
        }
        return steps;
    }
    for (const std::string& token : splitTokens(text)) {
        Step s;
        if (token == ".") {
            steps.push_back(s);
            continue;
        }
        if (token == "-") {
            s.kind = Kind::Hold;
            steps.push_back(s);
            continue;
        }
        std::size_t used = 0;
        try {
            s.value = std::stoi(token, &used);
        } catch (...) {
            bad(token);
        }
        const std::string rest = token.substr(used);
        if (rest == "#" && track.role == Role::Melody) s.alter = 1;
        else if (rest == "b" && track.role == Role::Melody) s.alter = -1;
        else if (!rest.empty()) bad(token);
        s.kind = Kind::Note;
        steps.push_back(s);
    }
    return steps;
}

// Gentle metric accents keep repeated notes from sounding mechanical.
float accent(const Song& song, std::size_t step) {
    const std::size_t perBeat = static_cast<std::size_t>(song.stepsPerBeat);
    const std::size_t perBar = perBeat * static_cast<std::size_t>(song.beatsPerBar);
    if (step % perBar == 0) return 1.f;
    if (step % perBeat == 0) return 0.93f;
    if (perBeat % 2 == 0 && step % (perBeat / 2) == 0) return 0.86f;
    return 0.8f;
}

double framesPerStep(const Song& song) { return kRate * 60.0 / (song.bpm * song.stepsPerBeat); }

std::size_t stepFrame(const Song& song, std::size_t step) {
    return static_cast<std::size_t>(std::llround(static_cast<double>(step) * framesPerStep(song)));
}

void checkMetre(const Song& song) {
    if (song.bpm <= 0.0 || song.beatsPerBar <= 0 || song.stepsPerBeat <= 0 || song.scale.empty())
        fail("A song needs a tempo, a metre and a scale");
}

void trackEvents(const Song& song, std::size_t trackIndex, const std::vector<Chord>& chords,
                 std::vector<NoteEvent>& events) {
    const Track& track = song.tracks[trackIndex];
    const std::size_t bars = chords.size();
    const std::size_t perBar = static_cast<std::size_t>(song.beatsPerBar * song.stepsPerBeat);
    std::vector<std::vector<Step>> patterns;
    for (const std::string& text : track.patterns) {
        patterns.push_back(parsePattern(track, text, trackIndex));
        if (patterns.back().empty() || patterns.back().size() % perBar != 0)
            fail("Track " + std::to_string(trackIndex) + ": a pattern of " +
                 std::to_string(patterns.back().size()) + " steps is not whole bars of " +
                 std::to_string(perBar));
    }
    std::string arrangement;
    for (char c : track.arrangement)
        if (c != ' ' && c != '|') arrangement += c;
    if (arrangement.size() != bars)
        fail("Track " + std::to_string(trackIndex) + ": arrangement has " +
             std::to_string(arrangement.size()) + " bars, the chords have " + std::to_string(bars));

    // Lay the whole track out step by step, then read notes off it so a
    // hold may run across bar lines.
    std::vector<Step> line(bars * perBar);
    for (std::size_t bar = 0; bar < bars; ++bar) {
        const char c = arrangement[bar];
        if (c == '.') continue;
        const std::size_t index = static_cast<std::size_t>(c - 'a');
        if (c < 'a' || c > 'z' || index >= patterns.size())
            fail("Track " + std::to_string(trackIndex) + ": no pattern '" + std::string(1, c) + "'");
        std::size_t run = 0;
        while (run < bar && arrangement[bar - run - 1] == c) ++run;
        const std::vector<Step>& pattern = patterns[index];
        const std::size_t offset = (run % (pattern.size() / perBar)) * perBar;
        std::copy(pattern.begin() + static_cast<std::ptrdiff_t>(offset),
                  pattern.begin() + static_cast<std::ptrdiff_t>(offset + perBar),
                  line.begin() + static_cast<std::ptrdiff_t>(bar * perBar));
    }

    const int scaleSize = static_cast<int>(song.scale.size());
    const int base = song.tonic + 12 * track.octave;
    for (std::size_t s = 0; s < line.size(); ++s) {
        if (line[s].kind != Kind::Note) continue;
        NoteEvent e;
        e.track = trackIndex;
        e.step = s;
        std::size_t length = 1;
        while (s + length < line.size() && line[s + length].kind == Kind::Hold) ++length;
        e.frame = stepFrame(song, s);
        e.frames = stepFrame(song, s + length) - e.frame;
        const Step& st = line[s];
        const Chord& chord = chords[s / perBar];
        switch (track.role) {
            case Role::Melody: {
                const int d = st.value;
                const int semis = 12 * floorDiv(d, scaleSize) +
                                  song.scale[static_cast<std::size_t>(floorMod(d, scaleSize))];
                e.notes.push_back(base + semis + st.alter);
                e.velocity = accent(song, s);
                break;
            }
            case Role::ChordTones: {
                // The root sits within a fourth or fifth of the track's tonic,
                // so bass lines move by small steps between chords.
                const int root = base + floorMod(chord.root + 6, 12) - 6;
                const int n = static_cast<int>(chord.tones.size());
                const int i = st.value;
                e.notes.push_back(root + 12 * floorDiv(i, n) +
                                  chord.tones[static_cast<std::size_t>(floorMod(i, n))]);
                e.velocity = accent(song, s);
                break;
            }
            case Role::Chord:
                // Each chord note takes the octave nearest the track's centre,
                // which voice-leads smoothly from chord to chord.
                for (int tone : chord.tones)
                    e.notes.push_back(base - 5 + floorMod(chord.root + tone + 5, 12));
                std::sort(e.notes.begin(), e.notes.end());
                e.velocity = st.velocity;
                break;
            case Role::Drums:
                e.velocity = st.velocity;
                break;
        }
        events.push_back(e);
    }
}

}  // namespace

std::vector<NoteEvent> sequence(const Song& song) {
    checkMetre(song);
    const std::vector<Chord> chords = parseChords(song);
    std::vector<NoteEvent> events;
    for (std::size_t t = 0; t < song.tracks.size(); ++t) trackEvents(song, t, chords, events);
    return events;
}

int songBars(const Song& song) { return static_cast<int>(parseChords(song).size()); }

std::size_t songFrames(const Song& song) {
    return stepFrame(song, static_cast<std::size_t>(songBars(song) * song.beatsPerBar * song.stepsPerBeat));
}

namespace {

// Adds src[from, from + n) times the gains onto dst[at, at + n), as
// Stereo::mix does frame by frame.
void addPart(Stereo& dst, std::size_t at, const Stereo& src, std::size_t from, std::size_t n, float gainL,
             float gainR) {
    for (std::size_t i = 0; i < n; ++i) {
        dst.l[at + i] += src.l[from + i] * gainL;
        dst.r[at + i] += src.r[from + i] * gainR;
    }
}

// The echoes, the room and the rumble filter, run frame by frame straight
// into the dry mix: no effect needs a full-length buffer of its own.
class Effects {
public:
    Effects(const DelaySettings& delay, const ReverbSettings& reverb) : echoes_(delay), room_(reverb) {
        // Nothing below the audible range: it only eats headroom.
        dcL_.set(18.f);
        dcR_.set(18.f);
    }
    void step(float& dryL, float& dryR, float delayL, float delayR, float reverbL, float reverbR) {
        float echoL, echoR, roomL, roomR;
        echoes_.step(delayL, delayR, echoL, echoR);
        // Echoes feed the room too, so they sit in the same space as the notes.
        room_.step(reverbL + echoL * 0.5f, reverbR + echoR * 0.5f, roomL, roomR);
        dryL = dcL_.highpass(dryL + echoL + roomL);
        dryR = dcR_.highpass(dryR + echoR + roomR);
    }

private:
    PingPong echoes_;
    Room room_;
    OnePole dcL_, dcR_;
};

// Mixes a song's events into the dry mix and the two effect sends, then
// runs the effects. Every frame of a buffer sums the events' sounds in the
// events' order, whichever way the work is cut up, so each way below gives
// the same floats; they differ in how much they hold at once.
class SongMix {
public:
    explicit SongMix(const Song& song)
        : song_(song),
          events_(sequence(song)),
          pass_(songFrames(song)),
          // A loop renders several passes and keeps the last: whatever rings
          // past the end of one pass lands on the start of the next, exactly
          // as it will when the player jumps back to the top. Short loops get
          // extra passes so that long echoes have died down before the kept one.
          passes_(song.master.loop
                      ? 1 + std::max<std::size_t>(1, (secondsToFrames(8.0) + pass_ - 1) / pass_)
                      : 1),
          total_(pass_ * passes_ + (song.master.loop ? 0 : secondsToFrames(song.tailSeconds))),
          pumpAttack_(secondsToFrames(0.004)),
          pumpLength_(secondsToFrames(0.35)) {
        delay_ = song.delay;
        delay_.seconds = song.delaySteps * framesPerStep(song) / kRate;
        // Sidechain: every hit of a marked track dips the ducked tracks for a
        // beat's fraction, the pumping that makes pads breathe with the kick.
        pumpShape_.resize(pumpLength_);
        for (std::size_t k = 0; k < pumpLength_; ++k)
            pumpShape_[k] = k < pumpAttack_ ? static_cast<float>(k) / static_cast<float>(pumpAttack_)
                                            : std::exp(-static_cast<float>(k - pumpAttack_) / (0.09f * kRate));
        for (const NoteEvent& e : events_) {
            if (!song.tracks[e.track].sidechain) continue;
            for (std::size_t p = 0; p < passes_; ++p)
                if (e.frame + p * pass_ < total_) hits_.push_back({e.frame + p * pass_, e.velocity});
        }
        std::sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    }

    std::size_t pass() const { return pass_; }

    // A one-shot song comes back whole, its tail included; a loop as its
    // last pass.
    Stereo render() {
        if (passes_ == 1) return renderOnce();
        Stereo out;
        if (renderLoop(out)) return out;
        return renderAllPasses();
    }

private:
    struct Hit {
        std::size_t at;
        float velocity;
    };

    Stereo renderEvent(const NoteEvent& e) const {
        const Track& track = song_.tracks[e.track];
        const std::uint64_t seed = mixSeed(mixSeed(song_.seed, e.track), e.step);
        Stereo sound;
        if (track.role == Role::Drums) {
            sound = renderDrum(track.drum, e.velocity, seed, track.tune, track.decay);
        } else {
            const double gate = static_cast<double>(e.frames) / kRate * track.gate;
            for (std::size_t v = 0; v < e.notes.size(); ++v) {
                const Stereo note =
                    renderNote(track.patch, midiToHz(e.notes[v]), gate, e.velocity, mixSeed(seed, v));
                if (sound.frames() < note.frames()) sound.resize(note.frames());
                sound.mix(note, 0, 1.f, 1.f);
            }
        }
        return sound;
    }

    // The sound as placed at `at`, pulled down by the sidechain there. The
    // dip is worked out over just the sound's own span, from the hits that
    // reach it: the deepest hit wins, whatever order they are looked at in.
    Stereo ducked(const Stereo& sound, std::size_t at, float duck) {
        Stereo out = sound;
        if (at >= total_) return out;
        const std::size_t frames = std::min(out.frames(), total_ - at);
        pump_.assign(frames, 0.f);
        auto hit = std::lower_bound(hits_.begin(), hits_.end(), at,
                                    [&](const Hit& h, std::size_t from) { return h.at + pumpLength_ <= from; });
        for (; hit != hits_.end() && hit->at < at + frames; ++hit) {
            const std::size_t from = std::max(at, hit->at), to = std::min(at + frames, hit->at + pumpLength_);
            for (std::size_t f = from; f < to; ++f)
                pump_[f - at] = std::max(pump_[f - at], pumpShape_[f - hit->at] * hit->velocity);
        }
        for (std::size_t i = 0; i < frames; ++i) {
            const float g = 1.f - duck * pump_[i];
            out.l[i] *= g;
            out.r[i] *= g;
        }
        return out;
    }

    // What one event adds, and where.
    struct Placed {
        std::size_t event = 0, at = 0;
        Stereo sound;
        float dryL = 0.f, dryR = 0.f, delayL = 0.f, delayR = 0.f, reverbL = 0.f, reverbR = 0.f;
        bool delay = false, reverb = false;
        std::size_t end() const { return at + sound.frames(); }
    };

    // Each pass places the same sound; ducking depends on where it lands.
    Placed place(std::size_t event, const Stereo& sound, std::size_t at) {
        const Track& track = song_.tracks[events_[event].track];
        Placed p;
        p.event = event;
        p.at = at;
        p.sound = track.duck > 0.f ? ducked(sound, at, track.duck) : sound;
        panGains(track.pan, p.dryL, p.dryR);
        p.dryL *= track.gain;
        p.dryR *= track.gain;
        p.delay = track.delaySend > 0.f;
        p.delayL = p.dryL * track.delaySend;
        p.delayR = p.dryR * track.delaySend;
        p.reverb = track.reverbSend > 0.f;
        p.reverbL = p.dryL * track.reverbSend;
        p.reverbR = p.dryR * track.reverbSend;
        return p;
    }

    // Adds the part of `p` that falls on song frames [from, to) to the three
    // buffers, whose first frame is song frame `origin`.
    static void addPlaced(const Placed& p, std::size_t from, std::size_t to, std::size_t origin, Stereo& dry,
                          Stereo& delay, Stereo& reverb) {
        from = std::max(from, p.at);
        to = std::min(to, p.end());
        if (from >= to) return;
        const std::size_t at = from - origin, src = from - p.at, n = to - from;
        addPart(dry, at, p.sound, src, n, p.dryL, p.dryR);
        if (p.delay) addPart(delay, at, p.sound, src, n, p.delayL, p.delayR);
        if (p.reverb) addPart(reverb, at, p.sound, src, n, p.reverbL, p.reverbR);
    }

    // One-shot: the song goes by in short blocks, each summing the sounds
    // that ring in it, so the sends only ever hold one block. A sound is
    // rendered when its block comes and dropped once it has been added.
    Stereo renderOnce() {
        const std::size_t block = 4096;
        Stereo dry(total_), delay(block), reverb(block);
        std::vector<std::size_t> byStart(events_.size());
        for (std::size_t i = 0; i < byStart.size(); ++i) byStart[i] = i;
        std::stable_sort(byStart.begin(), byStart.end(),
                         [&](std::size_t a, std::size_t b) { return events_[a].frame < events_[b].frame; });
        std::size_t next = 0;
        std::vector<Placed> ringing;  // in the events' order
        Effects effects(delay_, song_.reverb);
        for (std::size_t b0 = 0; b0 < total_; b0 += block) {
            const std::size_t b1 = std::min(total_, b0 + block);
            bool started = false;
            for (; next < byStart.size() && events_[byStart[next]].frame < b1; ++next) {
                const std::size_t e = byStart[next];
                ringing.push_back(place(e, renderEvent(events_[e]), events_[e].frame));
                started = true;
            }
            if (started)
                std::sort(ringing.begin(), ringing.end(),
                          [](const Placed& a, const Placed& b) { return a.event < b.event; });
            std::fill(delay.l.begin(), delay.l.end(), 0.f);
            std::fill(delay.r.begin(), delay.r.end(), 0.f);
            std::fill(reverb.l.begin(), reverb.l.end(), 0.f);
            std::fill(reverb.r.begin(), reverb.r.end(), 0.f);
            // The dry mix is the whole song, the sends one block.
            for (const Placed& p : ringing) {
                const std::size_t from = std::max(b0, p.at), to = std::min(b1, p.end());
                if (from >= to) continue;
                addPart(dry, from, p.sound, from - p.at, to - from, p.dryL, p.dryR);
                if (p.delay) addPart(delay, from - b0, p.sound, from - p.at, to - from, p.delayL, p.delayR);
                if (p.reverb) addPart(reverb, from - b0, p.sound, from - p.at, to - from, p.reverbL, p.reverbR);
            }
            ringing.erase(std::remove_if(ringing.begin(), ringing.end(), [&](const Placed& p) { return p.end() <= b1; }),
                          ringing.end());
            for (std::size_t f = b0; f < b1; ++f)
                effects.step(dry.l[f], dry.r[f], delay.l[f - b0], delay.r[f - b0], reverb.l[f - b0],
                             reverb.r[f - b0]);
        }
        return dry;
    }

    // Loop: every pass after the first holds what the first holds, except
    // near its start, where the previous pass's last sounds ring on and
    // its last kicks still pump. So the buffers keep the first pass and,
    // apart, the start of a later pass (`head`) for as long as that differs.
    // Returns false, having kept nothing, if a sound outlasts a whole pass,
    // which this does not cover.
    bool renderLoop(Stereo& out) {
        const std::size_t p = pass_;
        Stereo dry(p), delay(p), reverb(p);
        Stereo headDry, headDelay, headReverb;
        auto growHead = [&](std::size_t frames) {
            // Until now nothing rang past the old head and no kick of the
            // previous pass reaches this far, so a later pass has summed
            // exactly what the first pass has here.
            const std::size_t old = headDry.frames();
            if (frames <= old) return;
            for (Stereo* s : {&headDry, &headDelay, &headReverb}) s->resize(frames);
            for (std::size_t f = old; f < frames; ++f) {
                headDry.l[f] = dry.l[f];
                headDry.r[f] = dry.r[f];
                headDelay.l[f] = delay.l[f];
                headDelay.r[f] = delay.r[f];
                headReverb.l[f] = reverb.l[f];
                headReverb.r[f] = reverb.r[f];
            }
        };
        growHead(std::min(p, pumpLength_));
        for (std::size_t e = 0; e < events_.size(); ++e) {
            const Stereo sound = renderEvent(events_[e]);
            const std::size_t at = events_[e].frame;
            if (at + sound.frames() > 2 * p) return false;
            if (at + sound.frames() > p) growHead(at + sound.frames() - p);
            // The first pass, with what rings past its end falling on the
            // start of the next.
            const Placed first = place(e, sound, at);
            addPlaced(first, 0, p, 0, dry, delay, reverb);
            addPlaced(first, p, p + headDry.frames(), p, headDry, headDelay, headReverb);
            // The next pass, as far as it differs from the first.
            if (at < headDry.frames()) {
                const Placed second = place(e, sound, at + p);
                addPlaced(second, p, p + headDry.frames(), p, headDry, headDelay, headReverb);
            }
        }
        // Every pass goes through the effects; the last one's dry mix is
        // written over the first pass, which nothing reads after it.
        Effects effects(delay_, song_.reverb);
        const std::size_t head = headDry.frames();
        for (std::size_t k = 0; k < passes_; ++k) {
            const bool last = k + 1 == passes_;
            for (std::size_t f = 0; f < p; ++f) {
                const bool fromHead = k > 0 && f < head;
                const Stereo& d = fromHead ? headDry : dry;
                const Stereo& ds = fromHead ? headDelay : delay;
                const Stereo& rs = fromHead ? headReverb : reverb;
                float l = d.l[f], r = d.r[f];
                effects.step(l, r, ds.l[f], ds.r[f], rs.l[f], rs.r[f]);
                if (last) {
                    dry.l[f] = l;
                    dry.r[f] = r;
                }
            }
        }
        out = std::move(dry);
        return true;
    }

    // Any song: all passes in full-length buffers, the last pass kept.
    Stereo renderAllPasses() {
        Stereo dry(total_), delay(total_), reverb(total_);
        for (std::size_t e = 0; e < events_.size(); ++e) {
            const Stereo sound = renderEvent(events_[e]);
            for (std::size_t k = 0; k < passes_; ++k)
                addPlaced(place(e, sound, events_[e].frame + k * pass_), 0, total_, 0, dry, delay, reverb);
        }
        Effects effects(delay_, song_.reverb);
        for (std::size_t f = 0; f < total_; ++f)
            effects.step(dry.l[f], dry.r[f], delay.l[f], delay.r[f], reverb.l[f], reverb.r[f]);
        delay = Stereo();
        reverb = Stereo();
        const auto kept = static_cast<std::ptrdiff_t>(total_ - pass_);
        Stereo out;
        out.l.assign(dry.l.begin() + kept, dry.l.end());
        dry.l = std::vector<float>();
        out.r.assign(dry.r.begin() + kept, dry.r.end());
        return out;
    }

    const Song& song_;
    const std::vector<NoteEvent> events_;
    const std::size_t pass_, passes_, total_;
    const std::size_t pumpAttack_, pumpLength_;
    DelaySettings delay_;
    std::vector<float> pumpShape_;
    std::vector<Hit> hits_;
    std::vector<float> pump_;  // scratch for ducked()
};

}  // namespace

Stereo renderSong(const Song& song) {
    SongMix mix(song);
    const std::size_t pass = mix.pass();
    Stereo out = mix.render();
    master(out, song.master);
    if (!song.master.loop) {
        // Trim the silent end of the tail.
        std::size_t end = out.frames();
        const float floor = dbToGain(-80.f);
        while (end > pass && std::fabs(out.l[end - 1]) < floor && std::fabs(out.r[end - 1]) < floor) --end;
        out.resize(end);
        fadeTail(out, 64);
    }
    return out;
}

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& job,
                 const std::vector<std::size_t>& weights) {
    // Heaviest first, so no core is left with one long job at the end.
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    if (weights.size() == count)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t k = next++; k < count; k = next++) job(order[k]);
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min(cores, count); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

// ---------------------------------------------------------------------------
// Voices

std::vector<Formant> vowelA() { return {{730, 90, 1.f}, {1090, 110, 0.5f}, {2440, 170, 0.25f}, {3400, 250, 0.1f}}; }
std::vector<Formant> vowelO() { return {{570, 80, 1.f}, {840, 100, 0.6f}, {2410, 170, 0.15f}, {3400, 250, 0.08f}}; }
std::vector<Formant> vowelU() { return {{300, 60, 1.f}, {870, 90, 0.3f}, {2240, 170, 0.08f}, {3300, 250, 0.05f}}; }
std::vector<Formant> vowelE() { return {{530, 80, 1.f}, {1840, 120, 0.45f}, {2480, 170, 0.3f}, {3500, 250, 0.12f}}; }
std::vector<Formant> vowelI() { return {{270, 60, 1.f}, {2290, 130, 0.35f}, {3010, 200, 0.3f}, {3700, 250, 0.15f}}; }

namespace {

// Rosenberg's glottal flow over one period: a slow opening, a quicker
// closing, then the closed phase.
float glottalFlow(double phase) {
    constexpr double open = 0.40, close = 0.16;
    if (phase < open) return static_cast<float>(0.5 * (1.0 - std::cos(kPi * phase / open)));
    if (phase < open + close) return static_cast<float>(std::cos(0.5 * kPi * (phase - open) / close));
    return 0.f;
}

Stereo renderSyllable(const Voice& voice, const Syllable& syl, Rng& rng) {
    const std::size_t breathFrames = secondsToFrames(syl.breath);
    const std::size_t voicedFrames = std::max<std::size_t>(1, secondsToFrames(syl.length));
    const std::size_t releaseFrames = secondsToFrames(std::max(syl.release, 0.005f));
    const std::size_t frames = breathFrames + voicedFrames + releaseFrames;
    Stereo out(frames);

    const std::vector<Formant>& endVowel = syl.vowelEnd.empty() ? syl.vowel : syl.vowelEnd;
    const std::size_t bands = std::min(syl.vowel.size(), endVowel.size());
    std::vector<Svf> filters(bands);
    std::vector<float> norm(bands, 1.f), gains(bands, 0.f);

    const float releaseCoef = decayCoef(std::max(syl.release, 0.005f));
    const float attackFrames = std::max(1.f, syl.attack * kRate);
    const double ratio = static_cast<double>(syl.pitchEnd) / std::max(syl.pitchStart, 1.f);
    const float crossfade = 0.02f * kRate;  // the breath fades under the voice
    double phase = 0.0, wander = 0.0, wanderTarget = 0.0;
    float prevFlow = 0.f, voiceEnv = 0.f;
    long period = 0;

    for (std::size_t i = 0; i < frames; ++i) {
        // Vowel glide over the voiced part; the breath already has the
        // vowel's shape, as an "h" does.
        const float along = i < breathFrames ? 0.f
                            : std::min(1.f, static_cast<float>(i - breathFrames) / static_cast<float>(voicedFrames));
        if ((i & 7) == 0) {
            for (std::size_t b = 0; b < bands; ++b) {
                const Formant& a = syl.vowel[b];
                const Formant& z = endVowel[b];
                const float hz = (a.hz + (z.hz - a.hz) * along) * voice.formantScale;
                const float bw = (a.bandwidth + (z.bandwidth - a.bandwidth) * along) * voice.formantScale;
                const float q = hz / std::max(bw, 1.f);
                filters[b].set(hz, q);
                norm[b] = 1.f / q;
                gains[b] = a.gain + (z.gain - a.gain) * along;
            }
        }

        float source = 0.f;
        float breathEnv = 0.f;
        if (i < breathFrames + static_cast<std::size_t>(crossfade)) {
            const float t = static_cast<float>(i);
            const float rise = std::min(1.f, t / (0.006f * kRate));
            const float fall = i < breathFrames ? 1.f
                               : 1.f - static_cast<float>(i - breathFrames) / crossfade;
            breathEnv = breathFrames > 0 ? syl.breathLevel * rise * fall : 0.f;
        }
        if (i >= breathFrames) {
            const std::size_t v = i - breathFrames;
            if (v < voicedFrames) {
                const float rise = std::min(1.f, static_cast<float>(v) / attackFrames);
                // Voices sag over a syllable rather than holding flat.
                voiceEnv = rise * (1.f - std::clamp(syl.fall, 0.f, 1.f) * static_cast<float>(v) / static_cast<float>(voicedFrames));
            } else {
                voiceEnv *= releaseCoef;
            }
            const double t = static_cast<double>(std::min(v, voicedFrames)) / kRate;
            double hz = syl.pitchStart * std::pow(ratio, std::min(1.0, t / syl.length));
            if (voice.vibratoCents > 0.f)
                hz *= std::exp2(voice.vibratoCents / 1200.0 * std::sin(kTwoPi * voice.vibratoHz * static_cast<double>(v) / kRate));
            wander += (wanderTarget - wander) * 0.002;
            hz *= 1.0 + wander;
            const double dt = std::min(hz / kRate, 0.25);
            phase += dt;
            if (phase >= 1.0) {
                phase -= 1.0;
                ++period;
                wanderTarget = voice.jitter * rng.bipolar();
            }
            const float flow = glottalFlow(phase);
            float pulse = (flow - prevFlow) / static_cast<float>(dt) * 0.1f;
            prevFlow = flow;
            if (period % 2 == 1) pulse *= 1.f - std::clamp(voice.growl, 0.f, 1.f);
            const float noise = rng.bipolar() * voice.breathiness * (0.3f + flow);
            source += (pulse + noise) * voiceEnv;
        }
        source += rng.bipolar() * breathEnv;

        float y = 0.f;
        for (std::size_t b = 0; b < bands; ++b) {
            filters[b].process(source);
            y += filters[b].band * norm[b] * gains[b];
        }
        out.l[i] = out.r[i] = y * syl.level;
    }
    fadeTail(out, 64);
    return out;
}

}  // namespace

Stereo renderVoice(const Voice& voice, std::uint64_t seed) {
    Rng rng(seed);
    std::size_t frames = 0;
    std::vector<Stereo> parts;
    for (const Syllable& syl : voice.syllables) {
        parts.push_back(renderSyllable(voice, syl, rng));
        frames = std::max(frames, secondsToFrames(syl.start) + parts.back().frames());
    }
    Stereo out(frames);
    for (std::size_t k = 0; k < parts.size(); ++k)
        out.mix(parts[k], secondsToFrames(voice.syllables[k].start), 1.f, 1.f);
    return out;
}

Track tone(Role role, int octave, const Patch& patch, float gain, std::vector<std::string> patterns,
           const std::string& arrangement) {
    Track t;
    t.role = role;
    t.octave = octave;
    t.patch = patch;
    t.gain = gain;
    t.patterns = std::move(patterns);
    t.arrangement = arrangement;
    return t;
}

Track drum(Drum d, float gain, std::vector<std::string> patterns, const std::string& arrangement) {
    Track t;
    t.role = Role::Drums;
    t.drum = d;
    t.gain = gain;
    t.patterns = std::move(patterns);
    t.arrangement = arrangement;
    return t;
}

}  // namespace synth
