// Tests for the asset generator's synthesiser, sequencer and audio writers.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "Synth.h"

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

TEST(SongLoop, EndRunsIntoTheStartAsIfPlayedTwice) {
    // Rendering the song written out twice gives the true sound across the
    // loop point; the single loop's end followed by its start must match it.
    const Song once = ringingLoop();
    Song twice = once;
    twice.chords += " " + once.chords;
    twice.tracks[0].arrangement += once.tracks[0].arrangement;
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
                                           Wave::Fm, Wave::Noise));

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
