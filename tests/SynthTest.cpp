// Tests for the asset generator's synthesiser, sequencer and audio writers.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "kit/AudioFiles.h"
#include "kit/Synth.h"
#include "TestSupport.h"

using namespace synth;

namespace {

// Four one-beat steps per bar keep the pattern fixtures short.
Song shortBars(const std::string& chords) {
    Song s;
    s.bpm = 120.0;
    s.stepsPerBeat = 1;
    s.chords = chords;
    return s;
}

Track track(Role role, int octave, std::vector<std::string> patterns, const std::string& arrangement) {
    Track t;
    t.role = role;
    t.octave = octave;
    t.patterns = std::move(patterns);
    t.arrangement = arrangement;
    return t;
}

std::vector<std::vector<int>> notesOf(const std::vector<NoteEvent>& events) {
    std::vector<std::vector<int>> out;
    for (const NoteEvent& e : events) out.push_back(e.notes);
    return out;
}

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "/" + name;
}

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

Stereo sine(std::size_t frames, double hz, float amplitude) {
    Stereo s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s.l[i] = s.r[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * i / kRate));
    return s;
}

// A song whose every sound is a pure function of its notes (sines, no
// noise), with tails long enough to ring across the loop point.
Song ringingLoop() {
    Song s;
    s.bpm = 120.0;
    s.chords = "i VI";
    Track t = track(Role::Melody, 1, {"0 - - - 4 - - - 7 - - - 2 - - -"}, "aa");
    t.patch.wave = Wave::Sine;
    t.patch.amp = {0.01f, 2.f, 0.5f, 1.5f};
    t.delaySend = 0.5f;
    t.reverbSend = 0.5f;
    s.tracks.push_back(t);
    s.delay.feedback = 0.6f;
    s.reverb.size = 0.9f;
    s.master.normalise = false;  // keeps the level independent of the song's length
    return s;
}

// Amplitude of the `hz` component over x[from, from + n), by Goertzel's
// recurrence; exact when the window holds whole cycles.
double toneLevel(const std::vector<float>& x, std::size_t from, std::size_t n, double hz) {
    const double c = 2.0 * std::cos(2.0 * M_PI * hz / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double s0 = x[from + i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(n);
}

// The strongest repetition period between 60 and 400 Hz, as a frequency.
double pitchAt(const std::vector<float>& x, std::size_t from, std::size_t n) {
    double best = -1.0;
    std::size_t bestLag = 0;
    for (std::size_t lag = kRate / 400; lag <= kRate / 60; ++lag) {
        double dot = 0.0, e1 = 0.0, e2 = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            dot += x[from + i] * x[from + i + lag];
            e1 += x[from + i] * x[from + i];
            e2 += x[from + i + lag] * x[from + i + lag];
        }
        const double r = dot / std::sqrt(e1 * e2 + 1e-30);
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    return static_cast<double>(kRate) / static_cast<double>(bestLag);
}

}  // namespace

// ---------------------------------------------------------------------------
// Sequencer

struct PitchCase {
    const char* what;
    Role role;
    int octave;
    const char* chords;
    const char* pattern;
    std::vector<std::vector<int>> notes;
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.what; }

class SequencerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SequencerPitch, PlacesNotesOnTheKeyAndChord) {
    const PitchCase& c = GetParam();
    Song song = shortBars(c.chords);  // A minor from A3 (57)
    song.tracks.push_back(track(c.role, c.octave, {c.pattern}, "a"));
    EXPECT_EQ(notesOf(sequence(song)), c.notes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequencerPitch,
    ::testing::Values(
        PitchCase{"degrees wrap into octaves both ways", Role::Melody, 0, "i", "0 7 -1 -7",
                  {{57}, {69}, {55}, {45}}},
        PitchCase{"accidentals and the track octave", Role::Melody, 1, "i", "6# 2b . .",
                  {{80}, {71}}},
        PitchCase{"chord tones climb past the octave", Role::ChordTones, 0, "i", "0 1 2 3",
                  {{57}, {60}, {64}, {69}}},
        PitchCase{"a root far above the tonic drops below it", Role::ChordTones, -1, "VI",
                  "0 1 2 3", {{41}, {45}, {48}, {53}}},
        PitchCase{"negative chord tones go under the root", Role::ChordTones, 0, "i", "-1 -3 . .",
                  {{52}, {45}}},
        PitchCase{"a dominant seventh", Role::ChordTones, 0, "V7", "0 1 2 3",
                  {{52}, {56}, {59}, {62}}},
        PitchCase{"chords voice near the track's centre", Role::Chord, 0, "i", "x...",
                  {{52, 57, 60}}},
        PitchCase{"a flattened root off the scale", Role::Chord, 0, "bVI", "x...",
                  {{52, 56, 59}}},
        PitchCase{"suspended chord", Role::Chord, 0, "isus4", "x...", {{52, 57, 62}}},
        PitchCase{"a power chord is root and fifth only", Role::Chord, 0, "i5", "x...", {{52, 57}}},
        PitchCase{"drums carry no pitch", Role::Drums, 0, "i", "X.xo", {{}, {}, {}}}));

TEST(Sequencer, HoldsRunAcrossBarLinesAndSetExactLengths) {
    Song song = shortBars("i i");
    song.tracks.push_back(track(Role::Melody, 0, {"0 . . 2", "- - . 4"}, "ab"));
    const std::vector<NoteEvent> e = sequence(song);
    ASSERT_EQ(e.size(), 3u);
    const std::size_t step = kRate / 2;  // one beat at 120 BPM
    EXPECT_EQ(e[0].frame, 0u);
    EXPECT_EQ(e[0].frames, step);
    EXPECT_EQ(e[1].frame, 3 * step);
    EXPECT_EQ(e[1].frames, 3 * step);  // the held note crosses into bar two
    EXPECT_EQ(e[2].frame, 7 * step);
    EXPECT_EQ(e[2].frames, step);
}

TEST(Sequencer, RunsOfOneLetterWalkThroughAMultiBarPattern) {
    Song song = shortBars("i i i i i");
    song.tracks.push_back(track(Role::Melody, 0, {"0 . . . | 1 . . ."}, "aaa.a"));
    EXPECT_EQ(notesOf(sequence(song)),
              (std::vector<std::vector<int>>{{57}, {59}, {57}, {57}}));
}

TEST(Sequencer, DrumLettersSetVelocity) {
    Song song = shortBars("i");
    song.tracks.push_back(track(Role::Drums, 0, {"X.xo"}, "a"));
    const std::vector<NoteEvent> e = sequence(song);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_FLOAT_EQ(e[0].velocity, 1.f);
    EXPECT_FLOAT_EQ(e[1].velocity, 0.75f);
    EXPECT_FLOAT_EQ(e[2].velocity, 0.5f);
}

struct BadSong {
    const char* what;
    const char* chords;
    Role role;
    const char* pattern;
    const char* arrangement;
    const char* message;
};

void PrintTo(const BadSong& c, std::ostream* os) { *os << c.what; }

class SequencerRejects : public ::testing::TestWithParam<BadSong> {};

TEST_P(SequencerRejects, MalformedSongsWithAReason) {
    const BadSong& c = GetParam();
    Song song = shortBars(c.chords);
    song.tracks.push_back(track(c.role, 0, {c.pattern}, c.arrangement));
    EXPECT_EXIT(sequence(song), ::testing::ExitedWithCode(1), c.message) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequencerRejects,
    ::testing::Values(
        BadSong{"not a numeral", "i H", Role::Melody, "0 . . .", "aa", "Unknown chord: H"},
        BadSong{"mixed case", "Vi", Role::Melody, "0 . . .", "a", "Mixed-case"},
        BadSong{"unknown suffix", "i9", Role::Melody, "0 . . .", "a", "Unknown chord suffix"},
        BadSong{"arrangement too short", "i i", Role::Melody, "0 . . .", "a", "arrangement has 1 bars"},
        BadSong{"pattern not whole bars", "i", Role::Melody, "0 . .", "a", "not whole bars"},
        BadSong{"garbage token", "i", Role::Melody, "0 x . .", "a", "bad pattern token 'x'"},
        BadSong{"accidental on a chord tone", "i", Role::ChordTones, "0# . . .", "a",
                "bad pattern token"},
        BadSong{"hold in a drum pattern", "i", Role::Drums, "X-..", "a", "bad pattern token '-'"},
        BadSong{"missing pattern", "i i", Role::Melody, "0 . . .", "ab", "no pattern 'b'"}));

// ---------------------------------------------------------------------------
// Looping

TEST(SongLoop, LengthIsExactToTheSample) {
    Song even = ringingLoop();  // 2 bars at 120 BPM = 4 s
    EXPECT_EQ(songFrames(even), 4u * kRate);
    EXPECT_EQ(renderSong(even).frames(), 4u * kRate);

    Song odd = even;  // a bar at 128 BPM is 82687.5 frames; 32 of them are whole
    odd.bpm = 128.0;
    odd.chords = "i i i i i i i i i i i i i i i i i i i i i i i i i i i i i i i i";
    odd.tracks[0].arrangement = std::string(32, 'a');
    EXPECT_EQ(songFrames(odd), 2646000u);
}

// Loops whose end reaches into their start in each way a loop can: a ringing
// echo and room, a kick on the last step ducking the pad across the seam,
// and a note that rings on for longer than the whole loop.
std::vector<std::pair<const char*, Song>> seamSongs() {
    Song pumped = ringingLoop();
    pumped.tracks[0].duck = 0.8f;
    Track kick = track(Role::Drums, 0, {"...............X"}, "aa");
    kick.drum = Drum::Kick;
    kick.sidechain = true;
    pumped.tracks.push_back(kick);
    Song longer = ringingLoop();
    longer.tracks[0].patch.amp.release = 5.f;
    return {{"ringing", ringingLoop()}, {"pumped", pumped}, {"ringing past a whole pass", longer}};
}

TEST(SongLoop, EndRunsIntoTheStartAsIfPlayedTwice) {
    // Rendering the song written out twice gives the true sound across the
    // loop point; the single loop's end followed by its start must match it.
    for (const auto& [name, once] : seamSongs()) {
        SCOPED_TRACE(name);
        Song twice = once;
        twice.chords += " " + once.chords;
        for (Track& t : twice.tracks) t.arrangement += t.arrangement;
        const Stereo a = renderSong(once), b = renderSong(twice);
        const std::size_t n = a.frames();
        ASSERT_EQ(b.frames(), 2 * n);
        float worst = 0.f, loudest = 0.f;
        for (std::size_t k = 0; k < 2 * 4410; ++k) {
            const std::size_t inLoop = (n - 4410 + k) % n;
            worst = std::max(worst, std::fabs(a.l[inLoop] - b.l[n - 4410 + k]));
            worst = std::max(worst, std::fabs(a.r[inLoop] - b.r[n - 4410 + k]));
            loudest = std::max(loudest, std::fabs(b.l[n - 4410 + k]));
        }
        EXPECT_GT(loudest, 0.05f);
        EXPECT_LT(worst, 1e-4f);
    }
}

TEST(SongLoop, SameSongSameSamples) {
    Song song = ringingLoop();
    Track hat = track(Role::Drums, 0, {"xxxxxxxxxxxxxxxx"}, "aa");
    hat.drum = Drum::ClosedHat;
    song.tracks.push_back(hat);
    const Stereo a = renderSong(song), b = renderSong(song);
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.r, b.r);
    song.seed = 2;
    EXPECT_NE(renderSong(song).l, a.l);
}

TEST(Parallel, RendersSongsOnAllCoresAsOneAtATime) {
    // Songs of different lengths, so the heaviest-first order differs from
    // the list's and each result must still land in its own place.
    Song loop = ringingLoop();
    Song oneShot = ringingLoop();
    oneShot.master.loop = false;
    oneShot.seed = 9;
    oneShot.chords = "i VI i";
    oneShot.tracks[0].arrangement = "aaa";
    const std::vector<Song> songs = {loop, oneShot};
    std::vector<Stereo> together(songs.size());
    parallelFor(songs.size(), [&](std::size_t i) { together[i] = renderSong(songs[i]); },
                {songFrames(loop), songFrames(oneShot)});
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const Stereo alone = renderSong(songs[i]);
        EXPECT_EQ(together[i].l, alone.l) << i;
        EXPECT_EQ(together[i].r, alone.r) << i;
    }
}

TEST(Parallel, RunsEveryJobExactlyOnce) {
    for (std::size_t count : {0u, 1u, 9u}) {
        std::vector<int> runs(count, 0);
        std::vector<std::size_t> weights(count);
        for (std::size_t i = 0; i < count; ++i) weights[i] = (i * 7) % 5;
        parallelFor(count, [&](std::size_t i) { ++runs[i]; }, weights);
        EXPECT_EQ(runs, std::vector<int>(count, 1)) << count << " jobs";
    }
}

TEST(SongOneShot, KeepsItsTailAndEndsInSilence) {
    Song song = ringingLoop();
    song.master.loop = false;
    const Stereo s = renderSong(song);
    EXPECT_GT(s.frames(), songFrames(song) + kRate / 2);  // the release and echoes
    EXPECT_EQ(s.l.back(), 0.f);
    EXPECT_EQ(s.r.back(), 0.f);
}

// ---------------------------------------------------------------------------
// Voices

class DrumVoice : public ::testing::TestWithParam<Drum> {};

TEST_P(DrumVoice, SoundsAndDiesAwayWithoutAClick) {
    const Stereo s = renderDrum(GetParam(), 1.f, 7);
    ASSERT_GT(s.frames(), 1000u);
    EXPECT_GT(peakDb(s), -20.f);
    EXPECT_LE(peakDb(s), 0.5f);
    EXPECT_EQ(s.l.back(), 0.f);
    EXPECT_EQ(s.r.back(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(All, DrumVoice,
                         ::testing::Values(Drum::Kick, Drum::Snare, Drum::Clap, Drum::ClosedHat,
                                           Drum::OpenHat, Drum::Crash, Drum::Tom));

class ToneVoice : public ::testing::TestWithParam<Wave> {};

TEST_P(ToneVoice, StartsAndEndsAtSilence) {
    Patch p;
    p.wave = GetParam();
    p.fmIndex = 2.f;
    p.unison = 3;
    p.detuneCents = 20.f;
    const Stereo s = renderNote(p, 220.0, 0.2, 1.f, 3);
    EXPECT_EQ(s.frames(), static_cast<std::size_t>(0.2 * kRate) +
                              static_cast<std::size_t>(p.amp.release * kRate));
    EXPECT_EQ(s.l[0], 0.f);
    EXPECT_EQ(s.r[0], 0.f);
    EXPECT_GT(peakDb(s), -12.f);
    EXPECT_EQ(s.l.back(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(All, ToneVoice,
                         ::testing::Values(Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Pulse,
                                           Wave::Fm, Wave::Noise, Wave::Additive));

struct PartialCase {
    const char* what;
    double hz;
    std::vector<float> harmonics;
    std::vector<std::pair<double, double>> levels;  // frequency, amplitude relative to the first partial
};

void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.what; }

class AdditiveVoice : public ::testing::TestWithParam<PartialCase> {};

TEST_P(AdditiveVoice, SoundsThePartialsAskedFor) {
    const PartialCase& c = GetParam();
    Patch p;
    p.wave = Wave::Additive;
    p.harmonics = c.harmonics;
    p.amp = {0.001f, 1.f, 1.f, 0.05f};
    const Stereo s = renderNote(p, c.hz, 0.8, 1.f, 1);
    const std::size_t from = kRate / 10, n = kRate / 2;  // whole cycles of every test frequency
    const double first = toneLevel(s.l, from, n, c.hz);
    ASSERT_GT(first, 0.05) << c.what;
    for (const auto& [hz, level] : c.levels)
        EXPECT_NEAR(toneLevel(s.l, from, n, hz) / first, level, 0.02) << c.what << " at " << hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdditiveVoice,
    ::testing::Values(
        PartialCase{"levels follow the list, gaps stay empty", 220.0, {1.f, 0.f, 0.5f},
                    {{440.0, 0.0}, {660.0, 0.5}, {880.0, 0.0}}},
        // 5 kHz: the fourth and fifth partials would sit at or past Nyquist
        // and fold back to 24.1 and 19.1 kHz; they must be left out instead.
        PartialCase{"partials past Nyquist are dropped, not folded", 5000.0, {1.f, 1.f, 1.f, 1.f, 1.f},
                    {{10000.0, 1.0}, {15000.0, 1.0}, {19100.0, 0.0}, {20000.0, 0.0}}}));

// ---------------------------------------------------------------------------
// Mastering

struct MasterCase {
    const char* what;
    float amplitude;
    bool spikes;  // sparse full-scale spikes that only a limiter can tame
    bool loop;
};

void PrintTo(const MasterCase& c, std::ostream* os) { *os << c.what; }

class Mastering : public ::testing::TestWithParam<MasterCase> {};

TEST_P(Mastering, LandsOnTheLoudnessUnderTheCeiling) {
    const MasterCase& c = GetParam();
    Stereo s = sine(kRate * 2, 330.0, c.amplitude);
    if (c.spikes)
        for (std::size_t i = 0; i < s.frames(); i += 9000) s.l[i] = s.r[i] = 1.f;
    MasterSettings m;
    m.loop = c.loop;
    master(s, m);
    EXPECT_NEAR(loudnessDb(s), m.loudnessDb, 0.1f) << c.what;
    EXPECT_LE(peakDb(s), m.ceilingDb + 0.01f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mastering,
    ::testing::Values(MasterCase{"quiet tone raised", 0.01f, false, true},
                      MasterCase{"loud tone lowered", 0.99f, false, false},
                      MasterCase{"spiky signal limited, loop", 0.2f, true, true},
                      MasterCase{"spiky signal limited, one-shot", 0.2f, true, false}));

TEST(Mastering, SilenceStaysSilent) {
    Stereo s(1000);
    master(s, MasterSettings{});
    EXPECT_EQ(peakDb(s), gainToDb(0.f));
}

TEST(Mastering, LoopLimiterSeesThePeakAcrossTheSeam) {
    // A peak on the first frame must already be pulling the gain down at the
    // end of the loop, or the jump back to the top changes level abruptly.
    Stereo s = sine(kRate, 440.0, 0.3f);
    s.l[0] = s.r[0] = 1.f;
    MasterSettings m;
    m.normalise = false;
    m.ceilingDb = -6.f;
    Stereo looped = s, oneShot = s;
    m.loop = true;
    master(looped, m);
    m.loop = false;
    master(oneShot, m);
    const std::size_t last = s.frames() - 20;
    EXPECT_LT(std::fabs(looped.l[last]), 0.9f * std::fabs(s.l[last]));
    EXPECT_NEAR(oneShot.l[last] / s.l[last], 1.f, 0.01f);
}

// ---------------------------------------------------------------------------
// Creature voices

namespace {

Syllable steady(double start, double length, float hz, std::vector<Formant> vowel) {
    Syllable s;
    s.start = start;
    s.length = length;
    s.pitchStart = s.pitchEnd = hz;
    s.vowel = std::move(vowel);
    return s;
}

Voice plainVoice() {
    Voice v;
    v.jitter = 0.f;
    v.breathiness = 0.f;
    return v;
}

}  // namespace

TEST(CreatureVoice, SoundsOnlyDuringItsSyllables) {
    Voice v = plainVoice();
    v.syllables.push_back(steady(0.0, 0.2, 120.f, vowelA()));
    v.syllables.push_back(steady(0.5, 0.2, 120.f, vowelO()));
    v.syllables.back().breath = 0.05;
    const Stereo s = renderVoice(v, 4);
    const std::size_t gapStart = static_cast<std::size_t>(0.27 * kRate), gapEnd = kRate / 2;
    ASSERT_GT(s.frames(), static_cast<std::size_t>(0.75 * kRate));
    EXPECT_GT(toneLevel(s.l, kRate / 20, kRate / 10, 720.0), 0.01);  // voiced, on the first formant
    for (std::size_t i = gapStart; i < gapEnd; ++i) ASSERT_EQ(s.l[i], 0.f) << "sound in the gap at " << i;
    float breath = 0.f;
    for (std::size_t i = gapEnd; i < gapEnd + kRate / 25; ++i) breath = std::max(breath, std::fabs(s.l[i]));
    EXPECT_GT(breath, 0.001f);  // the "h" before the second syllable
    EXPECT_EQ(s.l.back(), 0.f);
    EXPECT_EQ(s.l, s.r);
}

TEST(CreatureVoice, VowelsPutTheirEnergyInTheirFormants) {
    // At 110 Hz the 7th harmonic (770 Hz) sits on the first formant of "ah"
    // and the 21st (2310 Hz) on the second of "ee".
    auto ratio = [](std::vector<Formant> vowel) {
        Voice v = plainVoice();
        v.syllables.push_back(steady(0.0, 0.6, 110.f, std::move(vowel)));
        const Stereo s = renderVoice(v, 5);
        const std::size_t from = kRate / 10, n = static_cast<std::size_t>(0.4 * kRate);
        return toneLevel(s.l, from, n, 2310.0) / toneLevel(s.l, from, n, 770.0);
    };
    const double ah = ratio(vowelA()), ee = ratio(vowelI());
    EXPECT_LT(ah, 0.5);
    EXPECT_GT(ee, 1.0);
}

TEST(CreatureVoice, PitchGlidesFromStartToEnd) {
    Voice v = plainVoice();
    Syllable s = steady(0.0, 1.0, 100.f, vowelA());
    s.pitchEnd = 200.f;
    v.syllables.push_back(s);
    const Stereo out = renderVoice(v, 6);
    const std::size_t window = static_cast<std::size_t>(0.04 * kRate);
    // Evenly in octaves: 100 x 2^t Hz at t seconds, read at each window's middle.
    EXPECT_NEAR(pitchAt(out.l, static_cast<std::size_t>(0.08 * kRate), window), 100.0 * std::exp2(0.1), 4.0);
    EXPECT_NEAR(pitchAt(out.l, static_cast<std::size_t>(0.88 * kRate), window), 100.0 * std::exp2(0.9), 8.0);
}

// ---------------------------------------------------------------------------
// Files

TEST(WavFile, HeaderAndSamples) {
    Stereo s(3);
    s.l = {0.f, 0.5f, 1.5f};
    s.r = {-1.f, -0.25f, -2.f};
    const std::string path = tempPath("samples.wav");
    ASSERT_TRUE(writeWav(path, s));
    const std::vector<unsigned char> b = readBytes(path);
    ASSERT_EQ(b.size(), 44u + 12u);
    auto u16 = [&](std::size_t at) { return b[at] | (b[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<unsigned>(u16(at) | (u16(at + 2) << 16)); };
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);           // PCM
    EXPECT_EQ(u16(22), 2);           // stereo
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 44100u * 4);
    EXPECT_EQ(u16(32), 4);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32(40), 12u);
    const std::vector<int> expected = {0, -32767, 16384, -8192, 32767, -32767};  // L R L R L R
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s16(44 + 2 * i), expected[i]) << i;
}

TEST(OggFile, DecodesToTheSameLengthAndSound) {
    const Stereo s = sine(kRate * 3 + 123, 440.0, 0.5f);
    const std::string path = tempPath("tone.ogg");
    ASSERT_TRUE(writeOgg(path, s));
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
    const vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 44100);
    // Sample-exact length: anything else puts a gap or a jump in the loop.
    EXPECT_EQ(ov_pcm_total(&vf, -1), static_cast<ogg_int64_t>(s.frames()));
    std::vector<float> left;
    for (;;) {
        float** pcm;
        int section;
        const long n = ov_read_float(&vf, &pcm, 1024, &section);
        if (n <= 0) break;
        left.insert(left.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    ASSERT_EQ(left.size(), s.frames());
    double signal = 0, error = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        signal += s.l[i] * s.l[i];
        error += (left[i] - s.l[i]) * (left[i] - s.l[i]);
    }
    EXPECT_GT(10.0 * std::log10(signal / error), 20.0);
}

TEST(OggFile, SameInputSameBytes) {
    const Stereo s = sine(kRate, 523.0, 0.4f);
    ASSERT_TRUE(writeOgg(tempPath("a.ogg"), s));
    ASSERT_TRUE(writeOgg(tempPath("b.ogg"), s));
    EXPECT_EQ(readBytes(tempPath("a.ogg")), readBytes(tempPath("b.ogg")));
}

TEST(AudioFiles, ReportFailureOnAnUnwritablePath) {
    const Stereo s = sine(100, 440.0, 0.5f);
    EXPECT_FALSE(writeWav("/nonexistent-dir/x.wav", s));
    EXPECT_FALSE(writeOgg("/nonexistent-dir/x.ogg", s));
}

// ---------------------------------------------------------------------------
// The generated sounds and music, as the build lays them out for the game.

namespace {

struct EffectFile {
    const char* name;
    double minSeconds, maxSeconds;
    double capDb;  // the loudest it may peak, so that it and the music fit under full scale
};

void PrintTo(const EffectFile& c, std::ostream* os) { *os << c.name; }

// Frames of a 44.1 kHz, 16-bit stereo WAV, interleaved; empty if the
// header says anything else.
std::vector<std::int16_t> readPcm(const std::string& path) {
    const std::vector<unsigned char> b = readBytes(path);
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || u16(20) != 1 || u16(22) != 2 ||
        u32(24) != 44100u || u16(34) != 16 || std::string(b.begin() + 36, b.begin() + 40) != "data" ||
        u32(40) != b.size() - 44)
        return {};
    std::vector<std::int16_t> pcm((b.size() - 44) / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(u16(44 + 2 * i));
    return pcm;
}

}  // namespace

class GeneratedEffect : public ::testing::TestWithParam<EffectFile> {};

TEST_P(GeneratedEffect, FitsItsRoleWithoutClippingOrAClick) {
    const EffectFile& c = GetParam();
    const std::vector<std::int16_t> pcm = readPcm(runDirectory() + "/Sound/" + c.name);
    ASSERT_FALSE(pcm.empty()) << "missing, or not 44.1 kHz 16-bit stereo PCM";
    const double seconds = static_cast<double>(pcm.size() / 2) / kRate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    int peak = 0;
    double sum[2] = {0, 0};
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        sum[i % 2] += pcm[i];
    }
    EXPECT_LE(20 * std::log10(peak / 32767.0), c.capDb + 0.05) << "leaves the music no room";
    // How loud each one is heard is levelled by loudness (SoundLevelsTest), not by peak.
    // A sound leaning to one side of zero wastes headroom and thumps.
    for (double channel : sum) EXPECT_LT(std::fabs(channel / (pcm.size() / 2)) / 32767, 0.001) << "DC offset";
    // Effects start at any frame and cut each other off on their channel;
    // they must also start and end quietly by themselves.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, pcm.size() - 2, pcm.size() - 1})
        EXPECT_LT(std::abs(pcm[i]), 40) << "sample " << i;
}

// Shots fire every tenth of a second and cut each other off, so they stay
// short; explosions and voices last as long as their moment on screen.
// Held fire sits a few LU under the music, so a shot peaks as high as an
// explosion: either with the music's -5 dB peaks stays under full scale.
INSTANTIATE_TEST_SUITE_P(
    All, GeneratedEffect,
    ::testing::Values(EffectFile{"Shot1.wav", 0.05, 0.15, -8.5}, EffectFile{"Shot3.wav", 0.05, 0.15, -8.5},
                      EffectFile{"Shot4.wav", 0.05, 0.15, -8.5}, EffectFile{"Shot2.wav", 0.1, 0.3, -10.0},
                      EffectFile{"explosion1.wav", 0.3, 0.8, -8.5}, EffectFile{"explosion12.wav", 0.25, 0.8, -8.5},
                      EffectFile{"Explosion1_UP.wav", 0.8, 1.6, -8.5},
                      EffectFile{"Explosion_Boss.wav", 1.6, 3.0, -8.5}, EffectFile{"Victory.wav", 2.0, 3.2, -8.5},
                      EffectFile{"Rire1.wav", 1.0, 3.5, -8.5}, EffectFile{"Boss2.wav", 0.8, 4.0, -8.5},
                      EffectFile{"Boss3.wav", 0.8, 4.0, -8.5}, EffectFile{"Boss4.wav", 0.8, 4.0, -8.5},
                      EffectFile{"Boss5.wav", 0.8, 4.0, -8.5}, EffectFile{"Boss6.wav", 0.8, 4.0, -8.5},
                      EffectFile{"Boss7.wav", 0.8, 4.0, -8.5}, EffectFile{"Boss9.wav", 0.8, 4.0, -8.5}));

namespace {

struct MusicFile {
    const char* name;
    double seconds, tolerance;
    bool loops;
};

void PrintTo(const MusicFile& c, std::ostream* os) { *os << c.name; }

struct Decoded {
    std::vector<float> l, r;
};

Decoded decodeOgg(const std::string& path, int& channels, long& rate) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return d;
    channels = ov_info(&vf, -1)->channels;
    rate = ov_info(&vf, -1)->rate;
    for (;;) {
        float** pcm;
        int section;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        d.l.insert(d.l.end(), pcm[0], pcm[0] + n);
        d.r.insert(d.r.end(), pcm[channels > 1 ? 1 : 0], pcm[channels > 1 ? 1 : 0] + n);
    }
    ov_clear(&vf);
    return d;
}

double rmsDbOf(const std::vector<float>& x, std::size_t from, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + n; ++i) sum += static_cast<double>(x[i]) * x[i];
    return 10.0 * std::log10(sum / static_cast<double>(n) + 1e-20);
}

}  // namespace

class GeneratedMusic : public ::testing::TestWithParam<MusicFile> {};

TEST_P(GeneratedMusic, RunsItsLengthAtAnEvenLevelAndEndsAsItShould) {
    const MusicFile& c = GetParam();
    int channels = 0;
    long rate = 0;
    const Decoded d = decodeOgg(runDirectory() + "/Sound/" + c.name, channels, rate);
    ASSERT_FALSE(d.l.empty()) << "missing or undecodable";
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    const std::size_t n = d.l.size();
    // A stage's boss music waits for its stage music to end, so the stage
    // tracks' lengths are part of each stage's timing.
    EXPECT_NEAR(static_cast<double>(n) / kRate, c.seconds, c.tolerance);

    // At most -5 dBFS, leaving the effects room on top; the encoder may
    // overshoot the master's ceiling a little.
    float peak = 0.f;
    for (std::size_t i = 0; i < n; ++i) peak = std::max({peak, std::fabs(d.l[i]), std::fabs(d.r[i])});
    EXPECT_LT(20 * std::log10(peak), -4.0) << "leaves the effects no room";
    const double level = rmsDbOf(d.l, 0, n);
    EXPECT_GT(level, -26.5) << "much quieter than the other tracks";
    EXPECT_LT(level, -17.5) << "much louder than the other tracks";

    const std::size_t edge = kRate / 4;
    if (c.loops) {
        // The jump from the last sample back to the first must be no bigger
        // than the steps the music itself takes around it, or it clicks.
        float biggestStep = 0.f;
        for (std::size_t i = n - edge; i + 1 < n; ++i) biggestStep = std::max(biggestStep, std::fabs(d.l[i + 1] - d.l[i]));
        for (std::size_t i = 0; i + 1 < edge; ++i) biggestStep = std::max(biggestStep, std::fabs(d.l[i + 1] - d.l[i]));
        EXPECT_LE(std::fabs(d.l[0] - d.l[n - 1]), biggestStep);
        EXPECT_LE(std::fabs(d.r[0] - d.r[n - 1]), biggestStep * 1.5f);
        // Nor may the loop fade out or in around the seam.
        EXPECT_NEAR(rmsDbOf(d.l, n - edge, edge), rmsDbOf(d.l, 0, edge), 8.0);
        EXPECT_GT(rmsDbOf(d.l, n - edge, edge), level - 10.0);
    } else {
        // A one-shot ends on its own last note ringing out into silence.
        EXPECT_LT(rmsDbOf(d.l, n - kRate / 50, kRate / 50), -60.0);
        EXPECT_LT(rmsDbOf(d.l, n - kRate, kRate), level);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, GeneratedMusic,
    ::testing::Values(
        MusicFile{"Menu.ogg", 60.0, 10.0, true},
        MusicFile{"DeadTown.ogg", 45.0, 2.0, false}, MusicFile{"Happy.ogg", 113.0, 2.0, false},
        MusicFile{"Grotte.ogg", 68.0, 2.0, false}, MusicFile{"City.ogg", 93.0, 2.0, false},
        MusicFile{"Tranquilizer.ogg", 187.0, 2.0, false}, MusicFile{"Metroid.ogg", 64.0, 2.0, false},
        MusicFile{"Usine.ogg", 73.0, 2.0, false}, MusicFile{"PreludeLast.ogg", 40.0, 2.0, false},
        MusicFile{"Adios.ogg", 15.0, 2.0, false},
        MusicFile{"Boss.ogg", 60.0, 10.0, true}, MusicFile{"Boss1.ogg", 60.0, 15.0, true},
        MusicFile{"Boss3.ogg", 60.0, 15.0, true}, MusicFile{"BossLast.ogg", 70.0, 15.0, true},
        MusicFile{"Final.ogg", 70.0, 15.0, true}, MusicFile{"Credit.ogg", 80.0, 20.0, true}));
