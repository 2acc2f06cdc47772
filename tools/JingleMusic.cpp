// The pieces around the fights: the game-over lament, the stage-clear
// fanfare, the last boss's anthem and the credits.
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "Generator.h"
#include "Synth.h"

using namespace synth;

namespace {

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

Patch brassPatch(float cutoff) {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 3;
    p.detuneCents = 12.f;
    p.spread = 0.6f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 1.f;
    p.filterEnvOctaves = 1.8f;
    p.filterEnv = {0.05f, 0.6f, 0.45f, 0.3f};
    p.keyTrack = 0.6f;
    p.amp = {0.02f, 1.f, 0.8f, 0.25f};
    p.vibratoCents = 10.f;
    p.vibratoDelay = 0.3f;
    return p;
}

Patch stringsPatch(float cutoff, float attack) {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 4;
    p.detuneCents = 16.f;
    p.spread = 0.8f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 0.7f;
    p.amp = {attack, 2.f, 0.85f, 0.8f};
    p.vibratoCents = 8.f;
    p.vibratoDelay = 0.4f;
    return p;
}

// An electric piano: a bell-like FM tine whose brightness fades as it rings.
Patch pianoPatch(float decay) {
    Patch p;
    p.wave = Wave::Fm;
    p.fmRatio = 1.f;
    p.fmIndex = 2.4f;
    p.fmDecay = decay * 0.35f;
    p.unison = 2;
    p.detuneCents = 5.f;
    p.spread = 0.5f;
    p.amp = {0.002f, decay, 0.f, 0.5f};
    return p;
}

Patch bellPatch(float ratio, float index, float decay) {
    Patch p;
    p.wave = Wave::Fm;
    p.fmRatio = ratio;
    p.fmIndex = index;
    p.fmDecay = decay * 0.4f;
    p.unison = 2;
    p.detuneCents = 6.f;
    p.spread = 0.6f;
    p.amp = {0.001f, decay, 0.f, decay * 0.4f};
    return p;
}

Patch bassPatch(float cutoff) {
    Patch p;
    p.wave = Wave::Saw;
    p.subLevel = 0.6f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 1.f;
    p.filterEnvOctaves = 1.5f;
    p.filterEnv = {0.002f, 0.3f, 0.f, 0.1f};
    p.amp = {0.004f, 1.f, 0.75f, 0.15f};
    return p;
}

// ---------------------------------------------------------------------------
// Game over: D minor in three, slow, a descending lament over strings with
// a low bell tolling each bar, ending on a bare tonic.

Song adios() {
    Song s;
    s.bpm = 72.0;
    s.beatsPerBar = 3;
    s.stepsPerBeat = 2;
    s.tonic = 50;  // D3
    s.chords = "i iv bVI V i";
    s.seed = 0x4144494F;
    s.reverb.size = 0.86f;
    s.reverb.damping = 0.4f;
    s.delaySteps = 2.0;
    s.delay.feedback = 0.25f;
    s.master.loop = false;
    s.master.loudnessDb = -17.f;  // a quiet piece should stay a little quieter
    s.tailSeconds = 3.f;

    // Degrees of D minor: 0 D, 1 E, 2 F, 3 G, 4 A, 5 Bb, 6 C, 6# C#.
    Track melody = tone(Role::Melody, 1, pianoPatch(2.2f), 0.5f,
                        {"7 - 6 - 5 - | 4 - - - 3 - | 5 - 4 - 2 - | 1 - - 0 -1# - | 0 - - - - -"},
                        "aaaaa");
    melody.gate = 1.f;
    melody.reverbSend = 0.35f;
    melody.delaySend = 0.15f;
    s.tracks.push_back(melody);

    Track strings = tone(Role::Chord, 0, stringsPatch(1700.f, 0.6f), 0.16f, {"x-----", "x-----"}, "aaaab");
    strings.gate = 1.f;
    strings.reverbSend = 0.45f;
    s.tracks.push_back(strings);

    Track bass = tone(Role::ChordTones, -1, bassPatch(300.f), 0.5f, {"0 - - - - -"}, "aaaaa");
    bass.gate = 0.95f;
    s.tracks.push_back(bass);

    Track toll = tone(Role::Melody, -1, bellPatch(1.4f, 2.2f, 3.f), 0.25f, {"0 . . . . ."}, "aaaaa");
    toll.reverbSend = 0.5f;
    toll.pan = 0.2f;
    s.tracks.push_back(toll);

    // A muffled drum, like a slow march, on the first beat.
    Track drumBeat = drum(Drum::Tom, 0.6f, {"X . . . o .", "X . . . . ."}, "aaaab");
    drumBeat.tune = 0.55f;
    drumBeat.decay = 1.5f;
    drumBeat.reverbSend = 0.4f;
    s.tracks.push_back(drumBeat);
    return s;
}

// ---------------------------------------------------------------------------
// Stage clear: a short brass fanfare in C, triplet pickup into a rising
// major arpeggio, timpani under it and a cymbal on the last chord.

Song victoryFanfare() {
    Song s;
    s.bpm = 150.0;
    s.beatsPerBar = 5;
    s.stepsPerBeat = 3;
    s.tonic = 60;  // C4
    s.scale = {0, 2, 4, 5, 7, 9, 11};
    s.chords = "I";
    s.seed = 0x56494354;
    s.reverb.size = 0.8f;
    s.master.loop = false;
    s.master.loudnessDb = -14.f;
    s.master.ceilingDb = -1.f;
    s.tailSeconds = 0.9f;

    Track lead = tone(Role::Melody, 0, brassPatch(1800.f), 0.55f, {"4 4 4 | 7 - - | 9 . 11 | 14 - - | - - ."}, "a");
    lead.gate = 0.85f;
    lead.reverbSend = 0.3f;
    s.tracks.push_back(lead);

    Track harmony = tone(Role::Melody, 0, brassPatch(1400.f), 0.4f, {"2 2 2 | 4 - - | 7 . 9 | 11 - - | - - ."}, "a");
    harmony.gate = 0.85f;
    harmony.pan = -0.3f;
    harmony.reverbSend = 0.3f;
    s.tracks.push_back(harmony);

    Track low = tone(Role::Chord, -1, brassPatch(900.f), 0.22f, {"x.. X-- x-- X-- --."}, "a");
    low.gate = 0.9f;
    low.pan = 0.25f;
    low.reverbSend = 0.25f;
    s.tracks.push_back(low);

    Track bass = tone(Role::ChordTones, -2, bassPatch(400.f), 0.5f, {". . . | 0 - - | 0 - - | 0 - - | - - ."}, "a");
    s.tracks.push_back(bass);

    Track timpani = drum(Drum::Tom, 0.9f, {"xxx X.. x.x X.. ..."}, "a");
    timpani.tune = 0.6f;
    timpani.decay = 1.5f;
    timpani.reverbSend = 0.3f;
    s.tracks.push_back(timpani);

    Track snare = drum(Drum::Snare, 0.7f, {"oxx X.. ... ... ..."}, "a");
    snare.reverbSend = 0.2f;
    s.tracks.push_back(snare);

    Track crash = drum(Drum::Crash, 0.6f, {"... ... ... X.. ..."}, "a");
    crash.reverbSend = 0.3f;
    s.tracks.push_back(crash);
    return s;
}

// The fanfare ends by fading its ring rather than stopping dead.
Stereo withFadedTail(Stereo s, double seconds) {
    const std::size_t n = s.frames();
    const std::size_t fade = std::min(n, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t k = 0; k < fade; ++k) {
        const float g = static_cast<float>(k) / static_cast<float>(fade);
        s.l[n - 1 - k] *= g * g;
        s.r[n - 1 - k] *= g * g;
    }
    return s;
}

}  // namespace

void generateJingleMusic(const std::string& root) {
    const std::vector<Stereo> rendered = renderSongs({adios(), victoryFanfare()});
    saveOgg(root, "Sound/Adios.ogg", rendered[0]);
    saveWav(root, "Sound/Victory.wav", withFadedTail(rendered[1], 0.6));
}
