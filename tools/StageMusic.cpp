// The stage and boss tracks. A stage track plays once and the boss track
// starts only when it has ended, so each stage track's length sets when
// its boss music comes in: they end on a final hit and a short tail rather
// than fading out a loop. Boss tracks loop without a seam.
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "Generator.h"
#include "Synth.h"

using namespace synth;

namespace {

// ---------------------------------------------------------------------------
// Voices shared by the tracks; each track adjusts what it needs.

Patch bassPatch(float cutoff, float drive) {
    // Sawtooth bass with a sub level, under a resonant lowpass that has its own envelope reaching
    // 2.2 octaves. Callers pick cutoff and drive: 240 and 0.45 for the stage, 300 and 0.6 for the
    // boss.
    Patch p;
    p.wave = Wave::Saw;
    p.subLevel = 0.6f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 1.2f;
    p.filterEnvOctaves = 2.2f;
    p.filterEnv = {0.001f, 0.22f, 0.f, 0.1f};
    p.amp = {0.002f, 0.6f, 0.7f, 0.05f};
    p.drive = drive;
    return p;
}

// Four saws 22 cents apart, spread wide, under a gentle lowpass. Only the cutoff varies: 900 for
// the stage pad and 1500 for the boss pad.
Patch padPatch(float cutoff) {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 4;
    p.detuneCents = 22.f;
    p.spread = 0.9f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 0.8f;
    p.amp = {0.3f, 2.f, 0.8f, 0.6f};
    return p;
}

// Used three times, each with its own cutoff: the stage arp (800), the boss arp (900) and the boss
// theme's high double (2500).
Patch pluckPatch(float cutoff) {
    Patch p;
    p.wave = Wave::Pulse;
    p.pulseWidth = 0.3f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 1.5f;
    p.filterEnvOctaves = 2.6f;
    p.filterEnv = {0.001f, 0.2f, 0.f, 0.1f};
    p.amp = {0.002f, 0.4f, 0.f, 0.08f};
    return p;
}

// The only shared patch with vibrato: 14 cents at 5.3, starting after a 0.25 delay. It voices both
// lead melodies, at cutoffs 1600 and 2000.
Patch leadPatch(float cutoff) {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 3;
    p.detuneCents = 14.f;
    p.spread = 0.35f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 1.1f;
    p.filterEnvOctaves = 1.5f;
    p.filterEnv = {0.005f, 0.5f, 0.3f, 0.2f};
    p.keyTrack = 0.5f;
    p.amp = {0.006f, 0.8f, 0.75f, 0.18f};
    p.vibratoCents = 14.f;
    p.vibratoHz = 5.3f;
    p.vibratoDelay = 0.25f;
    return p;
}

// One `decay` argument sets three values: the amp's second slot gets decay, while fmDecay and the
// amp's last slot get 0.4 of it. bellPatch(1.4f, 2.5f, 2.5f) gives 2.5, 1.0 and 1.0.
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

// Power-chord "guitar": every note saturated on its own, so the chord
// stays clear instead of turning to mud.
Patch crunchPatch(float cutoff) {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 2;
    p.detuneCents = 10.f;
    p.spread = 0.8f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 1.3f;
    p.filterEnvOctaves = 1.2f;
    p.filterEnv = {0.001f, 0.15f, 0.f, 0.1f};
    p.amp = {0.002f, 0.5f, 0.6f, 0.06f};
    // 0.9 is the highest drive set here; the basses use 0.45 and 0.6, and the other patches leave
    // drive unset.
    p.drive = 0.9f;
    return p;
}

// A rising wash of noise that leads into the next section.
Patch riserPatch(float seconds) {
    Patch p;
    p.wave = Wave::Noise;
    p.filter = FilterMode::Bandpass;
    p.cutoff = 300.f;
    p.resonance = 2.f;
    p.filterEnvOctaves = 5.f;
    // The caller's `seconds` goes into the first slot of both envelopes, so the band sweep and the
    // level rise take the same time: 6.5 in the stage track and 5.5 in the boss track.
    p.filterEnv = {seconds, 0.1f, 1.f, 0.1f};
    p.amp = {seconds, 0.1f, 1.f, 0.05f};
    return p;
}

// Fills only role, octave, patch, gain, patterns and arrangement. Gate, pan, sends and duck keep
// Track's defaults until the caller sets them on the returned copy, before push_back.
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

// The drum counterpart of tone: role is fixed to Drums and `d` is stored as the drum. Octave and
// patch are left unset.
Track drum(Drum d, float gain, std::vector<std::string> patterns, const std::string& arrangement) {
    Track t;
    t.role = Role::Drums;
    t.drum = d;
    t.gain = gain;
    t.patterns = std::move(patterns);
    t.arrangement = arrangement;
    return t;
}

// One note held for `bars` bars.
std::string held(int bars, int stepsPerBar, const std::string& note = "0") {
    // held(4, 16) gives the note followed by 63 " -" tokens, 64 in all. When bars * stepsPerBar is
    // 1 or less, the string is just the note.
    std::string s = note;
    for (int i = 1; i < bars * stepsPerBar; ++i) s += " -";
    return s;
}

// ---------------------------------------------------------------------------
// Stage 1: a dead town at dusk. E minor, 140 BPM, driving and tense; the
// Phrygian second (F over E) keeps it uneasy. Intro, the drive, the theme,
// a breakdown that builds, the climax, and a final hit.

Song deadTown() {
    Song s;
    s.bpm = 140.0;
    s.tonic = 52;  // E3
    // Six bar groups holding 2, 8, 8, 4, 3 and 1 chords, 26 bars in all. Every arrangement string
    // below splits into the same six groups with the same counts, one character per chord.
    s.chords =
        "i i | i i bII i i iv bII V | VI VII i i VI VII V V | iv iv bII V | i bVI V | i";
    s.seed = 0x44454144;
    s.delaySteps = 3.0;
    s.delay.feedback = 0.35f;
    s.reverb.size = 0.8f;
    // bossTheme sets neither master.loop nor tailSeconds, so its looping rests on Song's defaults.
    s.master.loop = false;
    s.tailSeconds = 2.5f;

    // Two bars of pattern a, then b through the drive and the theme, c held through the breakdown,
    // and b again for the climax. The last bar gets d: half a bar held, then silence.
    Track bass = tone(Role::ChordTones, -1, bassPatch(240.f, 0.45f), 0.75f,
                      {"0 . . . 0 . . . 0 . . . 0 . 0 .",
                       "0 . 0 0 0 . 0 0 0 . 0 0 3 . 2 .",
                       "0 - - - - - - - 0 - - - - - - -",
                       "0 - - - - - - - . . . . . . . ."},
                      "aa bbbbbbbb bbbbbbbb cccc bbb d");
    bass.gate = 0.7f;
    // Bass, pad and arp each set a duck amount, and kick is the only track with sidechain set. The
    // pad's 0.5 is the deepest.
    bass.duck = 0.3f;
    s.tracks.push_back(bass);

    // Pattern a holds every chord. The final bar gets b instead, an accented chord held for eight
    // steps and then silence, in line with the bass's d.
    Track pad = tone(Role::Chord, 0, padPatch(900.f), 0.15f,
                     {"x---------------", "X-------........"}, "aa aaaaaaaa aaaaaaaa aaaa aaa b");
    pad.gate = 1.f;
    pad.reverbSend = 0.4f;
    pad.duck = 0.5f;
    s.tracks.push_back(pad);

    // Rests in the intro and the theme and plays through the drive, the breakdown and the climax.
    Track arp = tone(Role::ChordTones, 1, pluckPatch(800.f), 0.26f,
                     {"0 1 2 1 3 2 1 2 0 1 2 1 3 2 4 2"}, ".. aaaaaaaa ........ aaaa aaa .");
    arp.gate = 0.5f;
    arp.pan = 0.2f;
    arp.delaySend = 0.3f;
    arp.duck = 0.3f;
    s.tracks.push_back(arp);

    // Pattern a is eight bars split by "|" and is placed on the eight-bar theme. Pattern b runs
    // three bars for the three-bar climax, and c is the closing bar: a half-bar note, then rests.
    Track lead = tone(Role::Melody, 1, leadPatch(1600.f), 0.5f,
                      {"4 - - 5 - - 7 - 6 - 5 - 4 - - - | 3 - - 4 - - 6 - 5 - 4 - 3 - - - |"
                       "2 - - 4 - - 7 - - - 9 - 7 - 6 - | 7 - - - - - - - . . 4 - 6 - 7 - |"
                       "9 - - - 7 - - - 5 - - - 4 - 5 - | 8 - - - 6 - - - 4 - - - 3 - 4 - |"
                       "6# - - - 4 - - - 3 - - - 6# - 4 - | 6# - - - - - - - 8 - - - 6# - - -",
                       "7 - 7 - 9 - 7 - 10 - - - 9 - 7 - | 12 - - - 11 - 9 - 11 - - - 9 - 7 - |"
                       "11 - - - 10 - 9 - 8 - - - 6# - - -",
                       "7 - - - - - - - . . . . . . . ."},
                      ".. ........ aaaaaaaa .... bbb c");
    lead.delaySend = 0.25f;
    lead.reverbSend = 0.2f;
    s.tracks.push_back(lead);

    // A low bell tolling the bar in the empty streets.
    Track toll = tone(Role::Melody, -1, bellPatch(1.4f, 2.5f, 2.5f), 0.3f,
                      {"0 . . . . . . . . . . . . . . .", "0 . . . . . . . 0 . . . . . . ."},
                      "ab ........ ........ abab ... .");
    toll.reverbSend = 0.4f;
    toll.pan = -0.2f;
    s.tracks.push_back(toll);

    // held(4, 16) is one note tied across four 16-step bars. It is placed only on the four-bar
    // breakdown, so it ends where the climax begins.
    Track riser = tone(Role::Melody, 1, riserPatch(6.5f), 0.12f, {held(4, 16)}, ".. ........ ........ aaaa ... .");
    riser.reverbSend = 0.3f;
    s.tracks.push_back(riser);

    // a and e are single downbeats, for the intro and the final hit. b is the busy beat of the
    // drive, theme and climax. The breakdown builds with two bars of c, one hit per bar, then two
    // of d, four per bar.
    Track kick = drum(Drum::Kick, 0.95f,
                      {"X.......X.x.....", "X..xX...X..xX.x.", "X...............", "X...X...X...X...",
                       "X..............."},
                      "aa bbbbbbbb bbbbbbbb ccdd bbb e");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    // b adds a pickup on the last step and ends each eight-bar group; c, eighths turning to
    // accented sixteenths, closes the breakdown. The intro and the final bar have no snare.
    Track snare = drum(Drum::Snare, 1.3f,
                       {"....X.......X...", "....X.......X..x", "x.x.x.x.xxxxXXXX"},
                       ".. aaaaaaab aaaaaaab ...c aab .");
    snare.reverbSend = 0.2f;
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.7f, {"x.x.x.x.x.x.x.x.", "xoxoXoxoxoxoXoxo"},
                      "aa bbbbbbbb bbbbbbbb aaaa bbb .");
    hats.pan = 0.25f;
    s.tracks.push_back(hats);

    // Crashes on the first bar of the drive, the theme and the climax, and on the final hit.
    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, ".. a....... a....... .... a.. a");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);

    // A fill in the last bar of the drive and of the theme, leading into the next group.
    Track toms = drum(Drum::Tom, 0.9f, {"........X.x.XxXx"}, ".. .......a .......a .... ... .");
    toms.tune = 1.2f;
    s.tracks.push_back(toms);

    // The last hit lands with a deep boom under it.
    Track boom = drum(Drum::Tom, 1.f, {"X..............."}, ".. ........ ........ .... ... a");
    // The same Tom drum as the fills, tuned to 0.45 instead of 1.2, with decay 2.5.
    boom.tune = 0.45f;
    boom.decay = 2.5f;
    boom.reverbSend = 0.3f;
    s.tracks.push_back(boom);
    return s;
}

// ---------------------------------------------------------------------------
// The boss theme of stages 1 to 4: C minor, 165 BPM, urgent and heavy. A
// riff, the theme, a half-time stomp, the theme higher, and a build that
// runs straight back into the riff when the loop comes round.

Song bossTheme() {
    Song s;
    s.bpm = 165.0;
    s.tonic = 48;  // C3
    // Five groups of eight chords, 40 bars. Every arrangement string below uses the same five
    // eight-character groups: riff, theme, stomp, theme again, build.
    s.chords =
        "i i bVI bVII i i bVI V | i bVI bIII bVII i bVI iv V | iv iv i i bVI bVI V V |"
        "i bVI bIII bVII iv bVI V V | i i bII bII i i V V";
    s.seed = 0x424F5353;
    s.delaySteps = 3.0;
    s.delay.feedback = 0.3f;
    s.reverb.size = 0.78f;

    // Pattern d, the syncopated one, is kept for the build. The riff's a comes back for the second
    // statement of the theme.
    Track bass = tone(Role::ChordTones, -1, bassPatch(300.f, 0.6f), 0.7f,
                      {"0 0 0 0 0 0 3 0 0 0 0 0 0 3 2 0",
                       "0 . 0 . 0 . 0 . 0 . 0 . 0 . 3 .",
                       "0 - - - - - 0 . 0 - - - 3 - 2 -",
                       "0 . . 0 . . 0 . 0 . . 0 . . 0 0"},
                      "aaaaaaaa bbbbbbbb cccccccc aaaaaaaa dddddddd");
    bass.gate = 0.75f;
    bass.duck = 0.25f;
    s.tracks.push_back(bass);

    // Silent for the first four bars of the build and back for its last four, so the riff's chords
    // run on across the loop seam.
    Track crunch = tone(Role::Chord, 0, crunchPatch(1800.f), 0.2f,
                        {"X..X..X.X..X..X.", "X-------X-------", "X.....X.....X.X."},
                        "aaaaaaaa bbbbbbbb cccccccc aaaaaaaa ....aaaa");
    crunch.gate = 0.8f;
    crunch.pan = -0.15f;
    crunch.duck = 0.3f;
    s.tracks.push_back(crunch);

    // Enters with the theme and stays to the end of the loop, an octave above the stage pad.
    Track pad = tone(Role::Chord, 1, padPatch(1500.f), 0.08f, {"x---------------"},
                     "........ aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa");
    pad.gate = 1.f;
    pad.reverbSend = 0.4f;
    pad.duck = 0.5f;
    s.tracks.push_back(pad);

    // Degrees of C minor: 0 C, 2 Eb, 4 G, 5 Ab, 6 Bb, 6# B.
    const std::string theme =
        "7 - - - 6# - 7 - 9 - - - 7 - 4 - | 5 - - - 4 - 5 - 7 - - - 5 - 4 - |"
        "2 - - - 4 - 6 - 9 - - - 8 - 6 - | 8 - - - 6 - 5 - 4 - - - - - - - |"
        "7 - - - 6# - 7 - 9 - - - 10 - 11 - | 12 - - - 11 - 9 - 7 - - - 5 - 4 - |"
        "3 - - - 5 - 7 - 10 - - - 9 - 7 - | 6# - - - 8 - - - 11 - - - - - - -";
    // The theme plays in groups 2 and 4. Pattern b, four bars long, fills the second half of the
    // stomp.
    Track lead = tone(Role::Melody, 1, leadPatch(2000.f), 0.48f,
                      {theme,
                       "7 . 7 . 6# . 7 . 9 . 7 . 6# . 4 . | 5 . 5 . 4 . 5 . 7 . 5 . 4 . 2 . |"
                       "0 - - - - - - - 2 - - - 4 - - - | 5 - - - 6 - - - 6# - - - - - - -"},
                      "........ aaaaaaaa ....bbbb aaaaaaaa ........");
    lead.delaySend = 0.22f;
    lead.reverbSend = 0.18f;
    s.tracks.push_back(lead);

    // The theme again an octave up, thinly, for the second statement.
    Track doubled = tone(Role::Melody, 2, pluckPatch(2500.f), 0.12f, {theme},
                         "........ ........ ........ aaaaaaaa ........");
    // Shorter gate than the lead, panned to the side opposite the crunch's −0.15.
    doubled.gate = 0.6f;
    doubled.pan = 0.3f;
    doubled.delaySend = 0.3f;
    s.tracks.push_back(doubled);

    // Plays only in the riff and the build, the two groups on either side of the loop seam.
    Track arp = tone(Role::ChordTones, 1, pluckPatch(900.f), 0.2f, {"0 1 2 3 2 1 0 1 2 3 4 3 2 1 2 3"},
                     "aaaaaaaa ........ ........ ........ aaaaaaaa");
    arp.gate = 0.5f;
    arp.pan = 0.25f;
    arp.delaySend = 0.25f;
    arp.duck = 0.3f;
    s.tracks.push_back(arp);

    // Fills the last four bars of the build. As the song loops, it ends where the riff starts
    // again.
    Track riser = tone(Role::Melody, 1, riserPatch(5.5f), 0.12f, {held(4, 16)},
                       "........ ........ ........ ........ ....aaaa");
    s.tracks.push_back(riser);

    // The build's last bar takes d, which adds a hit at step 14 (counting from 0) leading back
    // into the riff.
    Track kick = drum(Drum::Kick, 1.f,
                      {"X.x.X..xX.x.X...", "X...X...X...X...", "X.......X.......", "X...X...X...X.X."},
                      "aaaaaaaa bbbbbbbb cccccccc aaaaaaaa bbbbbbbd");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    // a is the backbeat, and b, one hit mid-bar, gives the stomp its half-time feel. c adds a
    // two-hit pickup at the end of the riff and theme groups, and d, the roll, closes the build.
    Track snare = drum(Drum::Snare, 1.3f,
                       {"....X.......X...", "........X.......", "....X.......X.xx", "x.x.x.x.xxxxXXXX"},
                       "aaaaaaac aaaaaaac bbbbbbbb aaaaaaac ....aaad");
    snare.reverbSend = 0.15f;
    s.tracks.push_back(snare);

    // The accented pattern a drives the riff and the themes; plain eighths (b) carry the stomp and
    // the build.
    Track hats = drum(Drum::ClosedHat, 0.75f, {"xoXoxoXoxoXoxoXo", "x.x.x.x.x.x.x.x."},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbb");
    hats.pan = 0.2f;
    s.tracks.push_back(hats);

    // Only under the two statements of the theme.
    Track open = drum(Drum::OpenHat, 0.45f, {"..x...x...x...x."}, "........ aaaaaaaa ........ aaaaaaaa ........");
    open.pan = -0.2f;
    s.tracks.push_back(open);

    // Crashes open the riff, the theme, the stomp and the second theme, with one more at the
    // stomp's fifth bar. The build has none.
    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, "a....... a....... a...a... a....... ........");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);

    // A single fill in the last bar of the stomp.
    Track toms = drum(Drum::Tom, 0.9f, {"X.x.X.x.XxXxXXXX"}, "........ ........ .......a ........ ........");
    toms.tune = 1.1f;
    s.tracks.push_back(toms);
    return s;
}

}  // namespace

// names and the songs passed to renderSongs are matched by index, so both lists must stay in the
// same order.
void generateStageMusic(const std::string& root) {
    const std::vector<std::string> names = {"Sound/DeadTown.ogg", "Sound/Boss.ogg"};
    const std::vector<Stereo> rendered = renderSongs({deadTown(), bossTheme()});
    for (std::size_t i = 0; i < names.size(); ++i) saveOgg(root, names[i], rendered[i]);
}
