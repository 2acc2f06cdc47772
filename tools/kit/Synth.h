#pragma once
// A small offline synthesiser and step sequencer for the game's music and
// sound effects. Everything renders into float stereo buffers at 44.1 kHz;
// the same seed always gives the same samples.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

struct Stereo {
    std::vector<float> l, r;
    Stereo() = default;
    explicit Stereo(std::size_t frames) : l(frames, 0.f), r(frames, 0.f) {}
    std::size_t frames() const { return l.size(); }
    void resize(std::size_t frames) {
        l.resize(frames, 0.f);
        r.resize(frames, 0.f);
    }
    // Adds `src` starting at frame `at`, dropping whatever falls past the end.
    void mix(const Stereo& src, std::size_t at, float gainL, float gainR);
};

// xorshift64*: tiny, fast and identical on every platform, unlike rand().
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint32_t next();
    float uniform();  // [0, 1)
    float bipolar();  // [-1, 1)

private:
    std::uint64_t state_;
};

// Derives an independent seed from a parent seed and an index.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t index);

double midiToHz(double note);
float dbToGain(float db);
float gainToDb(float gain);

// Times are in seconds. Decay and release are the time to fall by 60 dB,
// which is how long the sound is audibly there.
struct Adsr {
    float attack = 0.002f;
    float decay = 0.2f;
    float sustain = 1.f;
    float release = 0.05f;
};

class Envelope {
public:
    explicit Envelope(const Adsr& adsr);
    float next(bool gate);

private:
    Adsr a_;
    float level_ = 0.f;
    bool attacking_ = true;
    float attackStep_, decayCoef_, releaseCoef_;
};

// Topology-preserving state-variable filter: stays stable under fast
// cutoff sweeps, which filter envelopes need.
class Svf {
public:
    void set(float cutoffHz, float q);
    void process(float x);
    float low = 0.f, band = 0.f, high = 0.f;

private:
    float g_ = 0.f, k_ = 1.f, a1_ = 0.f, a2_ = 0.f, a3_ = 0.f;
    float ic1_ = 0.f, ic2_ = 0.f;
};

class OnePole {
public:
    void set(float cutoffHz);
    float lowpass(float x);
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1.f, y_ = 0.f;
};

// Additive sums the sine partials listed in Patch::harmonics: organs,
// flutes and hollow pads that no single classic wave gives.
enum class Wave { Sine, Triangle, Saw, Pulse, Fm, Noise, Additive };
enum class FilterMode { None, Lowpass, Bandpass, Highpass };

// A tone voice. Unison voices are detuned symmetrically and spread across
// the stereo field; the filter and amplifier follow their own envelopes.
struct Patch {
    Wave wave = Wave::Saw;
    int unison = 1;
    float detuneCents = 0.f;  // spread between the outermost unison voices
    float spread = 0.f;       // 0 = mono, 1 = outermost voices hard left/right
    float pulseWidth = 0.5f;
    float subLevel = 0.f;     // sine one octave below
    float noiseLevel = 0.f;
    float fmRatio = 2.f;      // modulator frequency / carrier frequency
    float fmIndex = 0.f;
    float fmDecay = 0.f;      // T60 of the modulation index; 0 holds it
    std::vector<float> harmonics{1.f};  // Additive: level of partial 1, 2, 3...
    Adsr amp;
    FilterMode filter = FilterMode::None;
    float cutoff = 20000.f;
    float resonance = 0.707f;  // filter Q
    float filterEnvOctaves = 0.f;
    Adsr filterEnv{0.001f, 0.3f, 0.f, 0.3f};
    float keyTrack = 0.f;     // 1 = cutoff follows pitch exactly
    float vibratoCents = 0.f;
    float vibratoHz = 5.5f;
    float vibratoDelay = 0.2f;
    float pitchSemis = 0.f;   // starting pitch offset, gliding back to 0
    float pitchTime = 0.05f;  // time constant of that glide
    float drive = 0.f;        // tanh saturation amount
    float gain = 1.f;
};

// Renders one note held for `gate` seconds plus its release tail.
Stereo renderNote(const Patch& patch, double hz, double gate, float velocity, std::uint64_t seed);

enum class Drum { Kick, Snare, Clap, ClosedHat, OpenHat, Crash, Tom };

// `tune` scales every frequency, `decay` every decay time.
Stereo renderDrum(Drum drum, float velocity, std::uint64_t seed, float tune = 1.f,
                  float decay = 1.f);

// Ping-pong echo: the first repeat on the left, the next on the right.
struct DelaySettings {
    double seconds = 0.35;
    float feedback = 0.35f;
    float lowpass = 4000.f;  // each repeat gets darker...
    float highpass = 250.f;  // ...and thinner, so echoes never muddy the bass
};
Stereo pingPongDelay(const Stereo& send, const DelaySettings& settings);

struct ReverbSettings {
    float size = 0.82f;     // comb feedback, 0..1
    float damping = 0.3f;   // high-frequency loss per pass, 0..1
    float predelay = 0.02f;
    float width = 1.f;
};
Stereo reverb(const Stereo& send, const ReverbSettings& settings);

// Loudness as the RMS of a K-weighted signal (bass counts less, presence
// more), in dB relative to full scale. It ranks tracks the way ears do
// better than a plain RMS.
float loudnessDb(const Stereo& buffer);
float peakDb(const Stereo& buffer);
float rmsDb(const Stereo& buffer);
// How loud a short sound strikes the ear: the highest RMS over any 50 ms
// (the whole sound when shorter), in dBFS.
float shortTermRmsDb(const Stereo& buffer);

struct MasterSettings {
    bool normalise = true;     // off: only the limiter acts, levels stay as mixed
    // Music peaks well under full scale: the mixer adds the effects on top
    // and clips whatever goes over.
    float loudnessDb = -19.5f;  // every music track lands here
    float ceilingDb = -5.f;
    bool loop = true;          // the limiter wraps around the end
};
// Normalises to the target loudness and limits peaks to the ceiling with a
// look-ahead limiter, so nothing ever clips.
void master(Stereo& buffer, const MasterSettings& settings);

// ---------------------------------------------------------------------------
// Songs as data.
//
// Chords are roman numerals over the key, one per bar: upper case is major,
// lower case minor, a "7" suffix adds the seventh (minor seventh on minor
// and plain major chords, "maj7" for a major seventh), "sus2"/"sus4" replace
// the third, "5" keeps only root and fifth (a power chord), "o" makes it
// diminished, "+" augmented, and a "b" or "#" prefix shifts the root off the
// scale.
//
// Patterns are one bar or several; the arrangement picks one per bar with a
// letter ('a' = first pattern, '.' = silent). A run of the same letter plays
// consecutive bars of a multi-bar pattern.
//
// Melody and ChordTones patterns are whitespace-separated tokens, one per
// step: a number, "-" to hold the previous note, "." for a rest ("|" is
// ignored). Melody numbers are scale degrees (0 = tonic, 7 = tonic an
// octave up, negative below) with an optional "#" or "b". ChordTones
// numbers index the current chord's notes upwards (0 = root, 3 = root an
// octave up on a triad).
//
// Chord and Drums patterns are one character per step (spaces and "|"
// ignored): "X" accent, "x" normal, "o" soft, "." rest; Chord also takes
// "-" to hold.
enum class Role { Melody, ChordTones, Chord, Drums };

struct Track {
    Role role = Role::Melody;
    Patch patch;
    Drum drum = Drum::Kick;
    float tune = 1.f, decay = 1.f;  // drums only
    int octave = 0;                 // relative to the song's tonic
    std::vector<std::string> patterns;
    std::string arrangement;
    float gate = 0.9f;  // held fraction of each note's written length
    float gain = 1.f;
    float pan = 0.f;    // -1 left .. 1 right
    float delaySend = 0.f;
    float reverbSend = 0.f;
    float duck = 0.f;        // how far the sidechain pulls this track down
    bool sidechain = false;  // this track's hits drive the ducking
};

struct Song {
    double bpm = 120.0;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int tonic = 57;                                  // MIDI note, A3
    std::vector<int> scale{0, 2, 3, 5, 7, 8, 10};    // natural minor
    std::string chords;
    std::vector<Track> tracks;
    double delaySteps = 3.0;  // echo time in steps (3 = dotted eighth)
    DelaySettings delay;
    ReverbSettings reverb;
    MasterSettings master;
    float tailSeconds = 3.f;  // room for the last notes of a one-shot song
    std::uint64_t seed = 1;
};

// One note, chord or hit as the sequencer placed it.
struct NoteEvent {
    std::size_t track = 0;
    std::size_t step = 0;    // from the start of the song
    std::size_t frame = 0;   // where it starts
    std::size_t frames = 0;  // its written length, before the track's gate
    std::vector<int> notes;  // MIDI numbers, lowest first; empty for drums
    float velocity = 1.f;
};
// Every event of the song, by track and then by time. A malformed song
// (unknown chord, bad token, arrangement of the wrong length) is a bug in
// the generator: it reports what is wrong and exits with status 1.
std::vector<NoteEvent> sequence(const Song& song);

int songBars(const Song& song);
// Frames in one pass of the song, exact to the sample.
std::size_t songFrames(const Song& song);

// A looping song comes back exactly one pass long with the tails of its
// last bars folded onto its start; a one-shot song keeps its tail.
Stereo renderSong(const Song& song);

// Building blocks every song uses; the voices are in Instruments.h.
Track tone(Role role, int octave, const Patch& patch, float gain, std::vector<std::string> patterns,
           const std::string& arrangement);
Track drum(Drum d, float gain, std::vector<std::string> patterns, const std::string& arrangement);

// Runs job(0) .. job(count - 1) on every core, the heaviest first when
// `weights` gives each job's cost. Jobs must not share what they write.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& job,
                 const std::vector<std::size_t>& weights = {});

// ---------------------------------------------------------------------------
// Voices for creatures and bosses: a glottal pulse train shaped by vowel
// formants, each syllable opening with a breath of aspiration.

struct Formant {
    float hz = 700.f;
    float bandwidth = 100.f;
    float gain = 1.f;
};

// Typical adult formants, to scale with Voice::formantScale.
std::vector<Formant> vowelA();  // "ah"
std::vector<Formant> vowelO();  // "oh"
std::vector<Formant> vowelU();  // "oo"
std::vector<Formant> vowelE();  // "eh"
std::vector<Formant> vowelI();  // "ee"

struct Syllable {
    double start = 0.0;   // seconds from the start of the voice
    double length = 0.2;  // voiced part, after the breath
    float pitchStart = 120.f, pitchEnd = 100.f;  // Hz, glides evenly in octaves
    float breath = 0.f;   // seconds of unvoiced "h" before the voice
    float breathLevel = 0.3f;
    std::vector<Formant> vowel = vowelA();
    std::vector<Formant> vowelEnd;  // glides into this one; empty keeps the vowel
    float level = 1.f;
    float attack = 0.015f, release = 0.05f;  // of the voiced part
    float fall = 0.35f;   // how far the level sinks over the voiced part, 0..1
};

struct Voice {
    std::vector<Syllable> syllables;
    float formantScale = 1.f;  // below 1: a bigger throat
    float breathiness = 0.08f; // noise riding on the voiced part
    float jitter = 0.01f;      // random period-to-period pitch wander
    float growl = 0.f;         // 0..1: every other pulse weakened, a rough subharmonic
    float vibratoCents = 0.f, vibratoHz = 5.f;
};

// Mono in both channels; silent outside the syllables.
Stereo renderVoice(const Voice& voice, std::uint64_t seed);

}  // namespace synth
