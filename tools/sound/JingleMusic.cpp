// The pieces around the fights: the game-over lament, the stage-clear
// fanfare, the last boss's anthem and the credits.
#include <string>
#include <utility>
#include <vector>

#include "kit/Instruments.h"
#include "kit/Synth.h"
#include "sound/Music.h"

using namespace synth;

namespace {

// The stage brass, speaking sooner: a fanfare has no time to wait for it.
Patch quickBrassPatch(float cutoff) {
    Patch p = brassPatch(cutoff);
    p.filterEnv.attack = 0.05f;
    p.amp.attack = 0.02f;
    p.vibratoDelay = 0.3f;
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
    s.master.loudnessDb = -20.5f;  // a quiet piece should stay a little quieter
    s.tailSeconds = 3.f;

    // Degrees of D minor: 0 D, 1 E, 2 F, 3 G, 4 A, 5 Bb, 6 C, 6# C#.
    Track melody = tone(Role::Melody, 1, electricPianoPatch(2.2f), 0.5f,
                        {"7 - 6 - 5 - | 4 - - - 3 - | 5 - 4 - 2 - | 1 - - 0 -1# - | 0 - - - - -"},
                        "aaaaa");
    melody.gate = 1.f;
    melody.reverbSend = 0.35f;
    melody.delaySend = 0.15f;
    s.tracks.push_back(melody);

    Track strings = tone(Role::Chord, 0, legatoStringsPatch(1700.f, 0.6f), 0.16f, {"x-----", "x-----"}, "aaaab");
    strings.gate = 1.f;
    strings.reverbSend = 0.45f;
    s.tracks.push_back(strings);

    Track bass = tone(Role::ChordTones, -1, roundBassPatch(300.f), 0.5f, {"0 - - - - -"}, "aaaaa");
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
    // An effect, under the same cap as the explosions and voices.
    s.master.loudnessDb = -21.5f;
    s.master.ceilingDb = -8.5f;
    s.tailSeconds = 0.9f;

    Track lead = tone(Role::Melody, 0, quickBrassPatch(1800.f), 0.55f, {"4 4 4 | 7 - - | 9 . 11 | 14 - - | - - ."}, "a");
    lead.gate = 0.85f;
    lead.reverbSend = 0.3f;
    s.tracks.push_back(lead);

    Track harmony = tone(Role::Melody, 0, quickBrassPatch(1400.f), 0.4f, {"2 2 2 | 4 - - | 7 . 9 | 11 - - | - - ."}, "a");
    harmony.gate = 0.85f;
    harmony.pan = -0.3f;
    harmony.reverbSend = 0.3f;
    s.tracks.push_back(harmony);

    Track low = tone(Role::Chord, -1, quickBrassPatch(900.f), 0.22f, {"x.. X-- x-- X-- --."}, "a");
    low.gate = 0.9f;
    low.pan = 0.25f;
    low.reverbSend = 0.25f;
    s.tracks.push_back(low);

    Track bass = tone(Role::ChordTones, -2, roundBassPatch(400.f), 0.5f, {". . . | 0 - - | 0 - - | 0 - - | - - ."}, "a");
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

// ---------------------------------------------------------------------------
// The last boss: E major at 148 BPM, heroic rather than grim, since this is
// the fight that ends the game. The theme, a second theme over the relative
// minor, a mixolydian climb on the flattened sixth and seventh, the theme
// doubled, and the climb again into the loop.

Song finalTheme() {
    Song s;
    s.bpm = 148.0;
    s.tonic = 52;  // E3
    s.scale = {0, 2, 4, 5, 7, 9, 11};
    s.chords =
        "I V vi IV I V IV V | vi IV I V vi IV ii V | bVI bVII I I bVI bVII V V |"
        "I V vi IV I V IV V | bVI bVII I I bVI bVII V V";
    s.seed = 0x46494E41;
    s.delaySteps = 3.0;
    s.delay.feedback = 0.3f;
    s.reverb.size = 0.82f;

    // Degrees of E major: 0 E, 1 F#, 2 G#, 3 A, 4 B, 5 C#, 6 D#.
    const std::string theme =
        "4 - - - 7 - - - 9 - - - 8 - 7 - | 8 - - - - - 6 - 4 - - - - - - - |"
        "5 - - - 7 - - - 9 - - - 11 - 9 - | 10 - - - - - 9 - 7 - - - 5 - - - |"
        "4 - - - 7 - - - 9 - - - 11 - 12 - | 11 - - - - - 8 - 6 - - - 8 - 11 - |"
        "12 - - - 10 - - - 9 - - - 7 - - - | 8 - - - - - - - 6 - - - 4 - - -";
    Track lead = tone(Role::Melody, 1, quickBrassPatch(2400.f), 0.45f,
                      {theme,
                       "9 - - - - - 7 - 5 - - - 7 - 9 - | 10 - - - - - - - 7 - - - 5 - - - |"
                       "4 - - - 7 - - - 9 - - - 7 - - - | 8 - - - - - - - 11 - - - 10 - 8 - |"
                       "9 - - - 11 - - - 12 - - - 11 - 9 - | 10 - - - 12 - - - 14 - - - 12 - 10 - |"
                       "8 - - - - - 10 - 12 - - - 11 - 10 - | 11 - - - - - - - - - - - . . . ."},
                      "aaaaaaaa bbbbbbbb ........ aaaaaaaa ........");
    lead.delaySend = 0.18f;
    lead.reverbSend = 0.22f;
    s.tracks.push_back(lead);

    Track upper = tone(Role::Melody, 2, leadPatch(3000.f), 0.15f, {theme}, "........ ........ ........ aaaaaaaa ........");
    upper.pan = -0.3f;
    upper.delaySend = 0.3f;
    s.tracks.push_back(upper);

    Track strings = tone(Role::ChordTones, 0, legatoStringsPatch(2400.f, 0.01f), 0.16f,
                         {"0 1 2 3 2 1 0 1 2 3 4 3 2 1 2 3"}, "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa");
    strings.patch.amp = {0.01f, 0.3f, 0.6f, 0.12f};
    strings.gate = 0.6f;
    strings.pan = 0.25f;
    strings.delaySend = 0.15f;
    strings.duck = 0.3f;
    s.tracks.push_back(strings);

    Track horns = tone(Role::Chord, 0, quickBrassPatch(1600.f), 0.15f,
                       {"x-------x-------", "X.....X.....X.X.", "X-------X---X---"},
                       "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa cccccccc");
    horns.gate = 0.8f;
    horns.reverbSend = 0.3f;
    horns.duck = 0.3f;
    s.tracks.push_back(horns);

    Track bass = tone(Role::ChordTones, -1, roundBassPatch(380.f), 0.7f,
                      {"0 . 0 . 0 . 0 . 0 . 0 . 3 . 2 .", "0 0 0 0 0 0 0 0 0 0 0 0 3 3 2 2"},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbb");
    bass.gate = 0.7f;
    bass.duck = 0.25f;
    s.tracks.push_back(bass);

    Track bells = tone(Role::ChordTones, 2, bellPatch(3.5f, 1.5f, 0.9f), 0.12f, {"0 . 2 . 1 . 3 . 2 . 4 . 3 . 5 ."},
                       "........ ........ aaaaaaaa ........ aaaaaaaa");
    bells.delaySend = 0.35f;
    bells.pan = -0.35f;
    s.tracks.push_back(bells);

    Track riser = tone(Role::Melody, 1, riserPatch(1.6f), 0.12f, {"0 - - - - - - - - - - - - - - -"},
                       "........ ........ ........ ........ .......a");
    riser.patch.cutoff = 500.f;
    riser.patch.filterEnvOctaves = 4.f;
    s.tracks.push_back(riser);

    Track kick = drum(Drum::Kick, 1.f, {"X...X...X...X...", "X.X.X...X.X.X.X."},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbb");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    Track snare = drum(Drum::Snare, 1.2f, {"....X.......X...", "....X.......X.xx", "x.x.x.x.xxxxXXXX"},
                       "aaaaaaab aaaaaaab aaaaaaab aaaaaaab aaaaaaac");
    snare.reverbSend = 0.25f;
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.6f, {"x.X.x.X.x.X.x.X."}, "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa");
    hats.pan = 0.2f;
    s.tracks.push_back(hats);

    Track open = drum(Drum::OpenHat, 0.4f, {"..x...x...x...x."}, "........ aaaaaaaa aaaaaaaa ........ aaaaaaaa");
    open.pan = -0.2f;
    s.tracks.push_back(open);

    Track timpani = drum(Drum::Tom, 0.8f, {"X.......X.......", "X...X...X...XxXx"},
                         "........ ........ aaaaaaab ........ aaaaaaab");
    timpani.tune = 0.6f;
    timpani.decay = 1.3f;
    timpani.reverbSend = 0.3f;
    s.tracks.push_back(timpani);

    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, "a....... a....... a...a... a....... a...a...");
    crash.reverbSend = 0.25f;
    s.tracks.push_back(crash);
    return s;
}

// ---------------------------------------------------------------------------
// The credits: warm and unhurried, B-flat major at 100 BPM. An electric
// piano, strings, a singing lead; brushed drums that only join later.

Song credits() {
    Song s;
    s.bpm = 100.0;
    s.tonic = 46;  // Bb2
    s.scale = {0, 2, 4, 5, 7, 9, 11};
    s.chords =
        "I vi IV V I vi ii V | IV V iii vi IV V I I | vi iii IV I vi iii IV V | I vi IV V I vi ii V";
    s.seed = 0x43524544;
    s.delaySteps = 3.0;
    s.delay.feedback = 0.35f;
    s.reverb.size = 0.86f;
    s.reverb.damping = 0.35f;

    Track piano = tone(Role::ChordTones, 1, electricPianoPatch(1.8f), 0.26f,
                       {"0 . 1 . 2 . 3 . 2 . 1 . 2 . 1 .", "0 . 2 . 1 . 3 . 0 . 2 . 1 . 3 ."},
                       "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa");
    piano.gate = 1.f;
    piano.pan = 0.2f;
    piano.reverbSend = 0.3f;
    piano.delaySend = 0.1f;
    s.tracks.push_back(piano);

    Track strings = tone(Role::Chord, 1, legatoStringsPatch(2000.f, 0.5f), 0.12f, {"x---------------"},
                         "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa");
    strings.gate = 1.f;
    strings.reverbSend = 0.45f;
    s.tracks.push_back(strings);

    Track bass = tone(Role::ChordTones, 0, roundBassPatch(500.f), 0.55f,
                      {"0 - - - - - - - 0 - - - 2 - - -", "0 - - - - - 0 - - - 2 - - - 1 -"},
                      "aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbb");
    bass.gate = 0.9f;
    s.tracks.push_back(bass);

    // Degrees of B-flat major: 0 Bb, 1 C, 2 D, 3 Eb, 4 F, 5 G, 6 A.
    Patch sing = leadPatch(2600.f);
    sing.wave = Wave::Triangle;
    sing.unison = 2;
    sing.detuneCents = 8.f;
    sing.filterEnvOctaves = 0.5f;
    sing.amp = {0.03f, 1.f, 0.85f, 0.35f};
    Track lead = tone(Role::Melody, 2, sing, 0.5f,
                      {"2 - - - 4 - - - 7 - - - 6 - 4 - | 5 - - - - - 4 - 2 - - - 4 - - - |"
                       "3 - - - 5 - - - 7 - - - 9 - 8 - | 8 - - - - - - - 6 - - - 4 - - - |"
                       "2 - - - 4 - - - 7 - - - 9 - 11 - | 12 - - - - - 11 - 9 - - - 7 - - - |"
                       "8 - - - 7 - 8 - 10 - - - 9 - 8 - | 8 - - - - - - - . . . . 4 - 6 -",
                       "7 - - - 9 - - - 10 - - - 9 - 7 - | 8 - - - - - 6 - 4 - - - 6 - 8 - |"
                       "9 - - - - - 8 - 6 - - - 4 - 2 - | 5 - - - - - - - - - - - 4 - 5 - |"
                       "7 - - - 9 - - - 10 - - - 12 - 10 - | 11 - - - - - 10 - 8 - - - 6 - 8 - |"
                       "9 - - - - - - - 7 - - - 4 - - - | 7 - - - - - - - - - - - . . . ."},
                      "aaaaaaaa bbbbbbbb ........ aaaaaaaa");
    lead.delaySend = 0.25f;
    lead.reverbSend = 0.3f;
    s.tracks.push_back(lead);

    // While the lead rests, a bell sings the bridge.
    Track bell = tone(Role::Melody, 2, bellPatch(3.5f, 1.4f, 1.6f), 0.22f,
                      {"5 - - - 4 - 2 - 4 - - - - - - - | 2 - - - 1 - 2 - 4 - - - - - - - |"
                       "3 - - - 5 - 7 - 9 - - - 7 - 5 - | 4 - - - - - - - - - - - . . . . |"
                       "5 - - - 4 - 2 - 4 - - - - - - - | 2 - - - 1 - 2 - 4 - - - - - - - |"
                       "3 - - - 5 - 7 - 10 - - - 9 - 7 - | 8 - - - - - - - 6 - - - 4 - - -"},
                      "........ ........ aaaaaaaa ........");
    bell.delaySend = 0.35f;
    bell.reverbSend = 0.35f;
    bell.pan = -0.2f;
    s.tracks.push_back(bell);

    Track kick = drum(Drum::Kick, 0.7f, {"X.......X.x.....", "X..............."}, "........ aaaaaaaa aaaaaaab aaaaaaaa");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    Track snare = drum(Drum::Snare, 0.6f, {"....x.......x...", "....x.......x.oo"}, "........ aaaaaaab aaaaaaab aaaaaaab");
    snare.decay = 0.7f;
    snare.reverbSend = 0.35f;
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.4f, {"x.o.x.o.x.o.x.o."}, "....aaaa aaaaaaaa aaaaaaaa aaaaaaaa");
    hats.pan = 0.3f;
    s.tracks.push_back(hats);

    Track crash = drum(Drum::Crash, 0.35f, {"X..............."}, "........ a....... a....... a.......");
    crash.reverbSend = 0.3f;
    s.tracks.push_back(crash);
    return s;
}

// The fanfare ends by fading its ring rather than stopping dead, and opens
// over a millisecond so that its first hit does not click either.
Stereo withFadedTail(Stereo s, double seconds) {
    const std::size_t n = s.frames();
    const std::size_t fade = std::min(n, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t k = 0; k < fade; ++k) {
        const float g = static_cast<float>(k) / static_cast<float>(fade);
        s.l[n - 1 - k] *= g * g;
        s.r[n - 1 - k] *= g * g;
    }
    const std::size_t open = std::min(n, static_cast<std::size_t>(kRate / 1000));
    for (std::size_t k = 0; k < open; ++k) {
        const float g = static_cast<float>(k) / static_cast<float>(open);
        s.l[k] *= g;
        s.r[k] *= g;
    }
    return s;
}

}  // namespace

MusicTracks jingleTracks() {
    return {{"Sound/Adios.ogg", adios()}, {"Sound/Final.ogg", finalTheme()}, {"Sound/Credit.ogg", credits()}};
}

Stereo victoryFanfareSound() { return withFadedTail(renderSong(victoryFanfare()), 0.6); }
