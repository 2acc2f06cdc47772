// The stage and boss tracks. A stage track plays once and the boss track
// starts only when it has ended, so each stage track's length sets when
// its boss music comes in: they end on a final hit and a short tail rather
// than fading out a loop. Boss tracks loop without a seam.
#include <string>
#include <utility>
#include <vector>

#include "kit/Instruments.h"
#include "kit/Synth.h"
#include "sound/Music.h"

using namespace synth;

namespace {

// One note held for `bars` bars.
std::string held(int bars, int stepsPerBar, const std::string& note = "0") {
    // Builds a hold in the spaced-token form the melodic patterns use: the note, then one " -" for
    // each remaining step. So held(4, 16) is "0" plus 63 " -" tokens, 64 steps in all, which is
    // four of the 16-step bars written out elsewhere in this file.
    std::string s = note;
    // The loop starts at 1 because the note itself fills the first step. If bars * stepsPerBar is
    // 1 or less, the loop never runs and only the note is returned.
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
    // Twenty-six chords, one per bar, grouped 2, 8, 8, 4, 3, 1. Every arrangement string below has
    // exactly that many letters in the same groups; the bass reads "aa bbbbbbbb bbbbbbbb cccc bbb
    // d". Adding or removing a chord therefore means editing every track's arrangement to match.
    // The bII chords are the F over E named in the heading.
    s.chords =
        "i i | i i bII i i iv bII V | VI VII i i VI VII V V | iv iv bII V | i VI V | i";
    s.seed = 0x44454144;
    // Taking a step as a sixteenth, as the cave song's delay note does, three steps make a dotted
    // eighth. At 140 BPM that puts 3 × 60 / 140 / 4 ≈ 0.32 s between repeats.
    s.delaySteps = 3.0;
    s.delay.feedback = 0.35f;
    s.reverb.size = 0.8f;
    // Playing once matters because the boss track waits for this one to end. Taking a 16-step bar
    // as four beats, the 26 bars come to 104 × 60 / 140 ≈ 44.6 s of music, and tailSeconds adds
    // 2.5 s after that.
    s.master.loop = false;
    s.tailSeconds = 2.5f;

    // The four patterns line up with the letters a to d. Pattern a covers the two intro bars, b
    // the drive, theme and climax, c (two held half notes) the breakdown, and d the final bar,
    // where the note stops halfway and leaves the rest to the tail.
    Track bass = tone(Role::ChordTones, -1, punchyBassPatch(240.f, 0.45f), 0.75f,
                      {"0 . . . 0 . . . 0 . . . 0 . 0 .",
                       "0 . 0 0 0 . 0 0 0 . 0 0 3 . 2 .",
                       "0 - - - - - - - 0 - - - - - - -",
                       "0 - - - - - - - . . . . . . . ."},
                      "aa bbbbbbbb bbbbbbbb cccc bbb d");
    bass.gate = 0.7f;
    // Bass, pad and arp carry duck values, and the kick further down is the only track in this
    // song with sidechain set.
    bass.duck = 0.3f;
    s.tracks.push_back(bass);

    // Pattern b is the held chord cut to half a bar. It is used only in the last bar, so the pad
    // ends with the final hit, as the bass does.
    Track pad = tone(Role::Chord, 0, padPatch(900.f), 0.15f,
                     {"x---------------", "X-------........"}, "aa aaaaaaaa aaaaaaaa aaaa aaa b");
    pad.gate = 1.f;
    pad.reverbSend = 0.4f;
    pad.duck = 0.5f;
    s.tracks.push_back(pad);

    // The dots keep the arp out of the intro, the whole theme section and the final bar. It plays
    // only under the drive, the breakdown and the climax.
    Track arp = tone(Role::ChordTones, 1, pluckPatch(800.f), 0.26f,
                     {"0 1 2 1 3 2 1 2 0 1 2 1 3 2 4 2"}, ".. aaaaaaaa ........ aaaa aaa .");
    arp.gate = 0.5f;
    arp.pan = 0.2f;
    arp.delaySend = 0.3f;
    arp.duck = 0.3f;
    s.tracks.push_back(arp);

    // Pattern a is eight bars, marked by its "|" separators, matching the eight a's of the theme
    // section. Pattern b is three bars for "bbb", and c is the single note of the last bar. A #
    // after a degree raises it, as the other songs' degree lists spell 6#.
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
    // Pattern a strikes once a bar and b twice. The two alternate only in the intro and the
    // breakdown, so the bell is silent everywhere else.
    toll.reverbSend = 0.4f;
    toll.pan = -0.2f;
    s.tracks.push_back(toll);

    // The four-bar note from held(4, 16) lines up with the breakdown's four a's, the only bars in
    // which it sounds. It therefore runs unbroken from the first breakdown bar into the climax.
    Track riser = tone(Role::Melody, 1, riserPatch(6.5f), 0.12f, {held(4, 16)}, ".. ........ ........ aaaa ... .");
    riser.reverbSend = 0.3f;
    s.tracks.push_back(riser);

    // Pattern a is for the intro and b is the busy groove under the drive, theme and climax. In
    // the breakdown, c is a lone downbeat for the first half and d four on the floor for the
    // second. Pattern e is the single last hit.
    Track kick = drum(Drum::Kick, 0.95f,
                      {"X.......X.x.....", "X..xX...X..xX.x.", "X...............", "X...X...X...X...",
                       "X..............."},
                      "aa bbbbbbbb bbbbbbbb ccdd bbb e");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    // Pattern b adds a late pickup and closes each eight-bar section. Pattern c is a roll that
    // grows from x to X; it lands in the fourth breakdown bar, just before the climax.
    Track snare = drum(Drum::Snare, 1.3f,
                       {"....X.......X...", "....X.......X..x", "x.x.x.x.xxxxXXXX"},
                       ".. aaaaaaab aaaaaaab ...c aab .");
    snare.reverbSend = 0.2f;
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.7f, {"x.x.x.x.x.x.x.x.", "xoxoXoxoxoxoXoxo"},
                      "aa bbbbbbbb bbbbbbbb aaaa bbb .");
    hats.pan = 0.25f;
    s.tracks.push_back(hats);

    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, ".. a....... a....... .... a.. a");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);

    // One fill in the eighth bar of the drive and of the theme, each leading into the next
    // section.
    Track toms = drum(Drum::Tom, 0.9f, {"........X.x.XxXx"}, ".. .......a .......a .... ... .");
    toms.tune = 1.2f;
    s.tracks.push_back(toms);

    // The last hit lands with a deep boom under it.
    Track boom = drum(Drum::Tom, 1.f, {"X..............."}, ".. ........ ........ .... ... a");
    // The same drum as the fills, but tune 0.45 against their 1.2 and decay 2.5. Its arrangement
    // plays it only on the final bar's downbeat, with the crash.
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
    // Forty chords in five eight-bar sections. Loop and tailSeconds are left at the Song defaults
    // here, unlike the stage songs, and the build's closing V V sits right before the opening i i.
    s.chords =
        "i i VI VII i i VI V | i VI III VII i VI iv V | iv iv i i VI VI V V |"
        "i VI III VII iv VI V V | i i bII bII i i V V";
    s.seed = 0x424F5353;
    // Three sixteenth steps at 165 BPM come 3 × 60 / 165 / 4 ≈ 0.27 s apart. One pass of the 40
    // bars lasts 160 × 60 / 165 ≈ 58.2 s.
    s.delaySteps = 3.0;
    s.delay.feedback = 0.3f;
    s.reverb.size = 0.78f;

    // Sections run a b c a d. The riff pattern a returns under the theme's second statement, b
    // pumps eighths under the first, c is the half-time stomp and d drives the build.
    Track bass = tone(Role::ChordTones, -1, punchyBassPatch(300.f, 0.6f), 0.7f,
                      {"0 0 0 0 0 0 3 0 0 0 0 0 0 3 2 0",
                       "0 . 0 . 0 . 0 . 0 . 0 . 0 . 3 .",
                       "0 - - - - - 0 . 0 - - - 3 - 2 -",
                       "0 . . 0 . . 0 . 0 . . 0 . . 0 0"},
                      "aaaaaaaa bbbbbbbb cccccccc aaaaaaaa dddddddd");
    bass.gate = 0.75f;
    bass.duck = 0.25f;
    s.tracks.push_back(bass);

    // The crunch is out for the first half of the build ("....aaaa"), so the second half thickens
    // toward the loop point.
    Track crunch = tone(Role::Chord, 0, crunchPatch(1800.f), 0.2f,
                        {"X..X..X.X..X..X.", "X-------X-------", "X.....X.....X.X."},
                        "aaaaaaaa bbbbbbbb cccccccc aaaaaaaa ....aaaa");
    crunch.gate = 0.8f;
    crunch.pan = -0.15f;
    crunch.duck = 0.3f;
    s.tracks.push_back(crunch);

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
    // The theme lives in one string so the doubled track gets identical notes. Pattern b, heard
    // only in the second half of the stomp ("....bbbb"), is four bars: the theme cut to eighths,
    // then held notes climbing from 0 to 6#.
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
    // Octave 2 against the lead's 1, and a fourth argument of 0.12 against 0.48. It plays only in
    // the fourth section, the theme's second statement.
    doubled.gate = 0.6f;
    doubled.pan = 0.3f;
    doubled.delaySend = 0.3f;
    s.tracks.push_back(doubled);

    // Plays only in the riff and the build, the two sections where the lead is silent.
    Track arp = tone(Role::ChordTones, 1, pluckPatch(900.f), 0.2f, {"0 1 2 3 2 1 0 1 2 3 4 3 2 1 2 3"},
                     "aaaaaaaa ........ ........ ........ aaaaaaaa");
    arp.gate = 0.5f;
    arp.pan = 0.25f;
    arp.delaySend = 0.25f;
    arp.duck = 0.3f;
    s.tracks.push_back(arp);

    // The four-bar hold fills the last four bars of the build and ends where the loop returns to
    // the riff.
    Track riser = tone(Role::Melody, 1, riserPatch(5.5f), 0.12f, {held(4, 16)},
                       "........ ........ ........ ........ ....aaaa");
    s.tracks.push_back(riser);

    // Pattern d is only the very last bar of the loop: four on the floor plus a hit two steps
    // before the bar ends, leading back into pattern a.
    Track kick = drum(Drum::Kick, 1.f,
                      {"X.x.X..xX.x.X...", "X...X...X...X...", "X.......X.......", "X...X...X...X.X."},
                      "aaaaaaaa bbbbbbbb cccccccc aaaaaaaa bbbbbbbd");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    // Pattern c adds a two-hit pickup and closes the riff and both theme sections. Pattern b moves
    // the backbeat to step 8 for the stomp, and d is the closing roll. The first half of the build
    // has no snare.
    Track snare = drum(Drum::Snare, 1.3f,
                       {"....X.......X...", "........X.......", "....X.......X.xx", "x.x.x.x.xxxxXXXX"},
                       "aaaaaaac aaaaaaac bbbbbbbb aaaaaaac ....aaad");
    snare.reverbSend = 0.15f;
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.75f, {"xoXoxoXoxoXoxoXo", "x.x.x.x.x.x.x.x."},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbb");
    hats.pan = 0.2f;
    s.tracks.push_back(hats);

    Track open = drum(Drum::OpenHat, 0.45f, {"..x...x...x...x."}, "........ aaaaaaaa ........ aaaaaaaa ........");
    open.pan = -0.2f;
    s.tracks.push_back(open);

    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, "a....... a....... a...a... a....... ........");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);

    Track toms = drum(Drum::Tom, 0.9f, {"X.x.X.x.XxXxXXXX"}, "........ ........ .......a ........ ........");
    toms.tune = 1.1f;
    s.tracks.push_back(toms);
    return s;
}

// ---------------------------------------------------------------------------
// Stage 2: bright and bouncing, G major at 137 BPM. Intro, the theme twice,
// the second theme twice, a bridge in the relative minor, the theme once
// more with everything in, and an outro that lands on the tonic.

Song happy() {
    Song s;
    s.bpm = 137.0;
    s.tonic = 55;  // G3
    // The major scale in semitones above the tonic. The minor-key songs leave scale unset and so
    // get whatever the Song type defaults to.
    s.scale = {0, 2, 4, 5, 7, 9, 11};
    // Sixty-four chords grouped 4, 16, 16, 8, 16, 4. The double spaces only split the 16-chord
    // groups into the eight-bar halves seen in each arrangement string.
    s.chords =
        "I V vi IV |"
        "I V vi IV I V IV V  I V vi IV I V IV V |"
        "IV V iii vi IV V I I  IV V iii vi IV V I I |"
        "vi IV I V vi IV ii V |"
        "I V vi IV I V IV V  I V vi IV IV V I I |"
        "IV V I I";
    s.seed = 0x48415050;
    s.delaySteps = 3.0;
    s.delay.feedback = 0.3f;
    s.reverb.size = 0.78f;
    // Taking a 16-step bar as four beats, the 64 bars last 256 × 60 / 137 ≈ 112.1 s before the 2.5
    // s tail. Three-step delay repeats come 3 × 60 / 137 / 4 ≈ 0.33 s apart.
    s.master.loop = false;
    s.tailSeconds = 2.5f;

    // Degrees of G major: 0 G, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F#.
    Track lead = tone(Role::Melody, 1, leadPatch(2400.f), 0.45f,
                      {"4 - 4 - 5 - 4 - 7 - - - 6 - 4 - | 4 - - - 1 - 2 - 3 - 4 - 6 - 4 - |"
                       "5 - 5 - 6 - 5 - 9 - - - 7 - 5 - | 3 - - - 2 - 3 - 5 - - - - - . . |"
                       "4 - 4 - 5 - 4 - 7 - - - 9 - 7 - | 8 - - - 6 - 4 - 8 - - - 9 - 8 - |"
                       "7 - - - 5 - 3 - 5 - 7 - 9 - 10 - | 8 - - - - - - - 6 - - - 4 - - -",
                       "3 - 5 - 7 - 5 - 3 - 5 - 7 - 10 - | 8 - - - 6 - - - 4 - - - 6 - - - |"
                       "6 - 4 - 2 - 4 - 6 - - - 8 - 9 - | 9 - - - 7 - - - 5 - - - - - - - |"
                       "10 - - - 9 - 7 - 9 - - - 7 - 5 - | 8 - - - 6 - 8 - 11 - - - 10 - 8 - |"
                       "7 - - - - - - - 4 - 5 - 6 - 7 - | 9 - - - - - - - . . . . . . . .",
                       "10 - - - 9 - 7 - 5 - 7 - 10 - 12 - | 11 - - - 10 - 8 - 6 - 8 - 11 - 13 - |"
                       "14 - - - 11 - - - 9 - - - 7 - - - | 14 - - - - - - - . . . . . . . ."},
                      ".... aaaaaaaa aaaaaaaa bbbbbbbb bbbbbbbb ........ aaaaaaaa aaaaaaaa cccc");
    // Pattern a is the eight-bar theme, used in both opening and both closing theme sections.
    // Pattern b is the eight-bar second theme, and c the four-bar outro climb. The bridge leaves
    // the melody to the bell.
    lead.gate = 0.85f;
    lead.delaySend = 0.2f;
    lead.reverbSend = 0.15f;
    // The lead must stay the first track pushed, because the bell below reads its theme through
    // s.tracks[0].patterns[0]. Inserting a track ahead of it would hand the bell that track's
    // first pattern instead.
    s.tracks.push_back(lead);

    // The theme an octave up on a bell for the last statement.
    Track bell = tone(Role::Melody, 2, bellPatch(3.5f, 1.8f, 1.2f), 0.16f,
                      {s.tracks[0].patterns[0],
                       "5 . 7 . 9 . 7 . 5 . 4 . 2 . 4 . | 3 . 5 . 7 . 5 . 3 . 2 . 0 . 2 . |"
                       "2 . 4 . 7 . 4 . 2 . 4 . 7 . 9 . | 8 . 6 . 4 . 1 . 4 . 6 . 8 . 11 . |"
                       "5 . 7 . 9 . 7 . 5 . 4 . 2 . 4 . | 3 . 5 . 7 . 5 . 3 . 2 . 0 . 2 . |"
                       "1 . 3 . 5 . 3 . 1 . 3 . 5 . 8 . | 8 - - - 6 - - - 4 - - - 1 - - -"},
                      ".... ........ ........ ........ ........ bbbbbbbb aaaaaaaa aaaaaaaa ....");
    // Because pattern a is read from the lead, any edit to the theme reaches the bell too. Pattern
    // b, eight bars of eighth-note arpeggios, carries the bridge while the lead rests.
    bell.pan = -0.3f;
    bell.delaySend = 0.3f;
    bell.reverbSend = 0.25f;
    s.tracks.push_back(bell);

    // Pattern a gives off-beat chords, b a syncopated bar for the second theme, c a held chord
    // through the bridge, and d a half-bar chord for the last bar.
    Track keys = tone(Role::Chord, 0, pluckPatch(1800.f), 0.16f,
                      {"..x...x...x...x.", "x.x..x.x..x.x...", "X---------------", "X-------........"},
                      "aaaa aaaaaaaa aaaaaaaa bbbbbbbb bbbbbbbb cccccccc aaaaaaaa aaaaaaaa aaad");
    keys.gate = 0.5f;
    keys.pan = 0.25f;
    keys.delaySend = 0.15f;
    keys.duck = 0.3f;
    s.tracks.push_back(keys);

    Track pad = tone(Role::Chord, 1, padPatch(2000.f), 0.08f, {"x---------------"},
                     ".... ........ ........ aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaa.");
    pad.gate = 1.f;
    pad.reverbSend = 0.35f;
    pad.duck = 0.5f;
    s.tracks.push_back(pad);

    Track arp = tone(Role::ChordTones, 2, pluckPatch(1500.f), 0.14f, {"0 1 2 3 0 1 2 3 0 1 2 3 4 3 2 1"},
                     ".... ........ aaaaaaaa aaaaaaaa aaaaaaaa ........ ........ aaaaaaaa ....");
    arp.gate = 0.4f;
    arp.pan = 0.35f;
    arp.delaySend = 0.3f;
    arp.duck = 0.3f;
    s.tracks.push_back(arp);

    // Pattern b, a held note and a short walk, covers the intro and the bridge. Pattern c cuts the
    // last bar to half a bar, like the keys.
    Track bass = tone(Role::ChordTones, -1, punchyBassPatch(420.f, 0.2f), 0.7f,
                      {"0 . 3 . 0 . 3 . 0 . 3 . 2 . 1 .", "0 - - - - - - - 0 - - - 2 - 1 -",
                       "0 - - - - - - - . . . . . . . ."},
                      "bbbb aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa aaaaaaaa aaac");
    bass.gate = 0.6f;
    bass.duck = 0.3f;
    s.tracks.push_back(bass);

    // Half-time pattern b plays in the intro and bridge, four on the floor elsewhere, and a single
    // hit in the last bar.
    Track kick = drum(Drum::Kick, 0.9f, {"X...X...X...X...", "X.......X.......", "X..............."},
                      "bbbb aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa aaaaaaaa aaac");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    // Pattern b adds a late hit and closes each eight-bar stretch. In the bridge the clap only
    // enters for the last four bars.
    Track clap = drum(Drum::Clap, 0.9f, {"....X.......X...", "....X.......X.X."},
                      ".... aaaaaaab aaaaaaab aaaaaaab aaaaaaab ....aaab aaaaaaab aaaaaaab aaa.");
    clap.reverbSend = 0.2f;
    s.tracks.push_back(clap);

    // A soft backbeat beside the clap. The roll b is the bridge's last bar and leads into the
    // final theme.
    Track snare = drum(Drum::Snare, 0.9f, {"....x.......x...", "x.x.x.x.xxxxXXXX"},
                       ".... aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa .......b aaaaaaaa aaaaaaaa aaa.");
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.6f, {"x.x.x.x.x.x.x.x.", "xoxoxoxoxoxoxoxo"},
                      "aaaa aaaaaaaa aaaaaaaa bbbbbbbb bbbbbbbb aaaaaaaa bbbbbbbb bbbbbbbb aaa.");
    hats.pan = 0.2f;
    s.tracks.push_back(hats);

    Track open = drum(Drum::OpenHat, 0.4f, {"..x...x...x...x."},
                      ".... aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa ........ aaaaaaaa aaaaaaaa aaa.");
    open.pan = -0.2f;
    s.tracks.push_back(open);

    Track crash = drum(Drum::Crash, 0.45f, {"X..............."},
                       ".... a....... a....... a....... a....... a....... a....... a....... a..a");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);
    return s;
}

// ---------------------------------------------------------------------------
// Stage 3: a cave. B minor at 86 BPM, almost nothing but echoes: drips on
// a glassy bell, a low drone, a breathy flute, distant drums, and a gong to
// close.

Song grotte() {
    Song s;
    s.bpm = 86.0;
    s.tonic = 47;  // B2
    s.chords = "i i iv i | i VI iv i i VI VII i | iv i VI III iv i VII V | iv V i";
    s.seed = 0x47524F54;
    s.delaySteps = 6.0;  // a dotted quarter: the cave answers slowly
    // Six sixteenth steps at 86 BPM put the repeats 6 × 60 / 86 / 4 ≈ 1.05 s apart. The feedback
    // is higher than the 0.3 to 0.35 of the driving songs.
    s.delay.feedback = 0.5f;
    s.delay.lowpass = 2500.f;
    s.reverb.size = 0.9f;
    s.reverb.damping = 0.25f;
    s.reverb.predelay = 0.04f;
    // The 23 bars, at four beats a bar, last 92 × 60 / 86 ≈ 64.2 s before the tail.
    s.master.loop = false;
    s.tailSeconds = 4.5f;  // the echoes take their time to die

    // Pattern a spans two bars with only three notes. Pattern b, a single 7 (the tonic an octave
    // up by the degree list below), falls on the last bar.
    Track drips = tone(Role::Melody, 2, bellPatch(3.5f, 1.5f, 0.8f), 0.2f,
                       {"7 . . . . . . . . . 11 . . . . . | . . . . 9 . . . . . . . . . 4 . ",
                        "7 . . . . . . . . . . . . . . . "},
                       "aaaa aaaaaaaa aaaaaaaa ..b");
    drips.gate = 0.3f;
    drips.delaySend = 0.6f;
    drips.reverbSend = 0.5f;
    drips.pan = 0.3f;
    s.tracks.push_back(drips);

    Track drone = tone(Role::Chord, 0, padPatch(650.f), 0.16f, {"x---------------", "x-------........"},
                       "aaaa aaaaaaaa aaaaaaaa aab");
    drone.gate = 1.f;
    // Set on the track after tone() returns, so this envelope is the one the drone plays with,
    // whatever padPatch() put there.
    drone.patch.amp = {1.2f, 2.f, 0.9f, 1.5f};
    drone.reverbSend = 0.5f;
    s.tracks.push_back(drone);

    // Whole-bar roots an octave down. Pattern b cuts the last bar to half, like the drone's b.
    Track sub = tone(Role::ChordTones, -1, punchyBassPatch(180.f, 0.f), 0.6f, {"0 - - - - - - - - - - - - - - -",
                                                                     "0 - - - - - - - . . . . . . . ."},
                     "aaaa aaaaaaaa aaaaaaaa aab");
    sub.patch.amp = {0.2f, 2.f, 0.8f, 0.6f};
    sub.gate = 1.f;
    s.tracks.push_back(sub);

    // Degrees of B minor: 0 B, 1 C#, 2 D, 3 E, 4 F#, 5 G, 6 A, 6# A#.
    Track flute = tone(Role::Melody, 1, flutePatch(), 0.42f,
                       {"4 - - - - - 3 - 2 - - - 0 - - - | 2 - - - - - 4 - 5 - - - 4 - - - |"
                        "3 - - - - - 2 - 0 - - - -1 - - - | 0 - - - - - - - - - - - . . . . |"
                        "7 - - - - - 6 - 4 - - - 2 - - - | 5 - - - 4 - 5 - 7 - - - 9 - - - |"
                        "8 - - - 7 - 6 - 4 - - - 6 - - - | 7 - - - - - - - - - - - . . . .",
                        "3 - - - 5 - - - 7 - - - 8 - 7 - | 7 - - - - - 4 - - - 2 - 4 - - - |"
                        "5 - - - 7 - - - 9 - - - 8 - 7 - | 9 - - - - - - - 8 - 6 - 4 - - - |"
                        "3 - - - 5 - - - 7 - - - 10 - - - | 9 - - - 7 - - - 4 - - - 7 - - - |"
                        "8 - - - 6 - - - 4 - - - 1 - - - | 4 - - - - - - - 6# - - - 8 - - -",
                        "3 - - - - - - - 2 - - - 0 - - - | 1 - - - - - - - 6# - - - - - - - |"
                        "7 - - - - - - - - - - - . . . ."},
                       ".... aaaaaaaa bbbbbbbb ccc");
    // Patterns a and b are eight bars each for the two long sections. Pattern c is three bars for
    // the close, ending on a held 7 in the bar the gong and boom share. The -1 in a is the degree
    // just under the tonic.
    flute.delaySend = 0.35f;
    flute.reverbSend = 0.4f;
    flute.pan = -0.15f;
    s.tracks.push_back(flute);

    // Plays only in the second eight-bar section, with the busier bar b closing each half.
    Track drums = drum(Drum::Tom, 0.7f, {"X.....x.....x...", "X.....x...x.x.x."}, ".... ........ aaabaaab ...");
    drums.tune = 0.75f;
    drums.decay = 1.3f;
    drums.reverbSend = 0.5f;
    drums.delaySend = 0.2f;
    s.tracks.push_back(drums);

    Track shaker = drum(Drum::ClosedHat, 0.35f, {"o.x.o.x.o.x.o.x."}, ".... ....aaaa aaaaaaaa ...");
    shaker.tune = 0.8f;
    shaker.reverbSend = 0.4f;
    shaker.pan = 0.4f;
    s.tracks.push_back(shaker);

    Track heart = drum(Drum::Kick, 0.6f, {"X..x............"}, ".... ........ aaaaaaaa aa.");
    heart.decay = 1.3f;
    heart.reverbSend = 0.2f;
    s.tracks.push_back(heart);

    // The gong that closes the stage.
    Track gong = drum(Drum::Crash, 0.7f, {"X..............."}, ".... ........ ........ ..a");
    // tune 0.45 and decay 1.4 make the crash into the gong. It shares its arrangement with the
    // boom: a single hit on the last bar.
    gong.tune = 0.45f;
    gong.decay = 1.4f;
    gong.reverbSend = 0.5f;
    s.tracks.push_back(gong);
    Track boom = drum(Drum::Tom, 1.f, {"X..............."}, ".... ........ ........ ..a");
    boom.tune = 0.4f;
    boom.decay = 2.5f;
    boom.reverbSend = 0.4f;
    s.tracks.push_back(boom);
    return s;
}

// ---------------------------------------------------------------------------
// Stage 4: a city at night. F Dorian synth-funk at 112 BPM: slapped bass,
// clipped clav chords, a syncopated lead; a breakdown in the middle.

Song city() {
    Song s;
    s.bpm = 112.0;
    s.tonic = 53;  // F3
    // Natural minor with the sixth raised to 9 semitones, which is the Dorian mode named in the
    // heading.
    s.scale = {0, 2, 3, 5, 7, 9, 10};
    // Forty-three seventh chords grouped 2, 8, 8, 8, 8, 8, 1. The fifth group, on iv7 and VII7, is
    // the breakdown.
    s.chords =
        "i7 IV7 |"
        "i7 IV7 i7 IV7 i7 IV7 bVImaj7 VII7 |"
        "bVImaj7 VII7 i7 i7 bVImaj7 VII7 v7 IV7 |"
        "i7 IV7 i7 IV7 i7 IV7 bVImaj7 VII7 |"
        "iv7 iv7 i7 i7 iv7 iv7 VII7 VII7 |"
        "bVImaj7 VII7 i7 i7 bVImaj7 VII7 v7 IV7 |"
        "i7";
    s.seed = 0x43495459;
    s.delaySteps = 3.0;
    s.delay.feedback = 0.3f;
    s.reverb.size = 0.75f;
    s.master.loop = false;
    // The 43 bars, at four beats a bar, last 172 × 60 / 112 ≈ 92.1 s. Three-step repeats come 3 ×
    // 60 / 112 / 4 ≈ 0.40 s apart.
    s.tailSeconds = 2.5f;

    Track bass = tone(Role::ChordTones, -1, slapPatch(), 0.8f,
                      {"0 . 0 4 . 0 . 4 0 . 2 . 3 . 4 .", "0 - - - . . 0 . 0 - - - . . 4 .",
                       "0 - - - - - - - . . . . . . . ."},
                      "aa aaaaaaaa aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa c");
    bass.gate = 0.7f;
    bass.duck = 0.25f;
    s.tracks.push_back(bass);

    // Out for the breakdown. Pattern b is a half-bar chord for the final bar.
    Track clav = tone(Role::Chord, 0, pluckPatch(2500.f), 0.14f, {"..x..x.x..x..x.x", "X-------........"},
                      "aa aaaaaaaa aaaaaaaa aaaaaaaa ........ aaaaaaaa b");
    clav.gate = 0.25f;
    clav.patch.pulseWidth = 0.2f;
    clav.pan = 0.3f;
    clav.duck = 0.3f;
    s.tracks.push_back(clav);

    Track pad = tone(Role::Chord, 1, padPatch(1600.f), 0.1f, {"x---------------"},
                     ".. ........ aaaaaaaa ........ aaaaaaaa aaaaaaaa .");
    pad.gate = 1.f;
    pad.reverbSend = 0.4f;
    pad.duck = 0.4f;
    s.tracks.push_back(pad);

    // Degrees of F Dorian: 0 F, 1 G, 2 Ab, 3 Bb, 4 C, 5 D, 6 Eb.
    Patch leadTone = leadPatch(2200.f);
    // leadTone is a separate Patch switched to a pulse wave before tone() receives it, rather than
    // changed on the track afterwards as the clav's width is.
    leadTone.wave = Wave::Pulse;
    leadTone.pulseWidth = 0.35f;
    // Pattern a is eight syncopated bars for the first and third sections. Pattern b is eight bars
    // of longer notes for the second and last, and c the held final note.
    Track lead = tone(Role::Melody, 1, leadTone, 0.4f,
                      {". . 7 . 6 . 4 . . 3 4 . 2 . 0 . | . . 5 . 4 . 3 . 5 - - - . . . . |"
                       ". . 7 . 6 . 4 . . 3 4 . 6 . 7 . | 9 - - - 8 . 7 . 5 - - - . . . . |"
                       ". . 7 . 6 . 4 . . 3 4 . 2 . 0 . | . . 5 . 4 . 3 . 5 - - - . . . . |"
                       "4 - - - 2 . 0 . 2 - - - 4 . 7 . | 6 - - - 8 . 6 . 3 - - - 1 . . .",
                       "7 - - - - - 9 - 11 - - - 9 - 7 - | 8 - - - - - 6 - 10 - - - 8 - 6 - |"
                       "7 - - - - - - - 4 - 6 - 7 - 9 - | 11 - - - 9 - 7 - 6 - - - - - - - |"
                       "9 - - - - - 11 - 14 - - - 11 - 9 - | 10 - - - 8 - 6 - 8 - - - 10 - 12 - |"
                       "11 - - - 10 - 8 - 6 - - - 4 - 6 - | 5 - - - - - - - 3 - 4 - 5 - 7 -",
                       "7 - - - - - - - . . . . . . . ."},
                      ".. aaaaaaaa bbbbbbbb aaaaaaaa ........ bbbbbbbb c");
    lead.delaySend = 0.25f;
    lead.reverbSend = 0.15f;
    s.tracks.push_back(lead);

    // The breakdown: electric-piano chords answered by a bell.
    Track keys = tone(Role::ChordTones, 1, bellPatch(1.f, 1.8f, 1.5f), 0.24f,
                      {"0 . 2 . 1 . 3 . . . 2 . 1 . 0 ."}, ".. ........ ........ ........ aaaaaaaa ........ .");
    // Plays only in the breakdown's eight bars, where the clav, lead and open hat are all silent.
    keys.delaySend = 0.35f;
    keys.reverbSend = 0.3f;
    keys.pan = -0.25f;
    s.tracks.push_back(keys);

    Track brass = tone(Role::Chord, 1, brassPatch(2000.f), 0.12f, {"......X.X.......", "X---------------"},
                       ".. ........ aaaaaaaa ........ ........ aaaaaaaa b");
    brass.gate = 0.6f;
    brass.pan = -0.2f;
    brass.reverbSend = 0.2f;
    s.tracks.push_back(brass);

    Track kick = drum(Drum::Kick, 0.9f, {"X..X..X...X..X..", "X.........X.....", "X..............."},
                      "aa aaaaaaaa aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa c");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    Track clap = drum(Drum::Clap, 0.9f, {"....X..o....X.o.", "....X.......X..."},
                      ".a aaaaaaaa aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa .");
    clap.reverbSend = 0.25f;
    s.tracks.push_back(clap);

    Track hats = drum(Drum::ClosedHat, 0.55f, {"xoxoxoxoxoxoxoxo", "x.o.x.o.x.o.x.o."},
                      "aa aaaaaaaa aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa .");
    hats.pan = 0.25f;
    s.tracks.push_back(hats);

    Track open = drum(Drum::OpenHat, 0.4f, {"......x.......x."}, ".. aaaaaaaa aaaaaaaa aaaaaaaa ........ aaaaaaaa .");
    open.pan = -0.25f;
    s.tracks.push_back(open);

    Track crash = drum(Drum::Crash, 0.45f, {"X..............."},
                       "a. a....... a....... a....... a....... a....... a");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);
    return s;
}

// ---------------------------------------------------------------------------
// Stage 5: drifting through space. F Lydian at 77 BPM, the raised fourth
// giving the weightless lift. Under the densest stage of the game it never
// lets go: an intro that already hints at the theme, a groove, the theme
// on a breathy flute, a second theme on electric piano over a half-time
// beat, a build of rising fragments, and the theme back an octave higher
// on a singing lead with bells over it and a new climax.

Song tranquilizer() {
    Song s;
    s.bpm = 77.0;
    s.tonic = 53;  // F3
    s.scale = {0, 2, 4, 6, 7, 9, 11};
    // Intro 4, groove 4, theme 16, second theme 8, build 8, theme again 16, close 3.
    s.chords =
        "Imaj7 II Imaj7 II | Imaj7 II iii II |"
        "Imaj7 II iii vi Imaj7 II V V vi V iii II Imaj7 II V V |"
        "vi iii II Imaj7 vi iii II II | Imaj7 Imaj7 II II iii iii V V |"
        "Imaj7 II iii vi Imaj7 II V V vi V iii II Imaj7 II V V |"
        "II II Imaj7";
    s.seed = 0x5452414E;
    // Six sixteenth steps at 77 BPM put repeats 6 × 60 / 77 / 4 ≈ 1.17 s apart.
    s.delaySteps = 6.0;
    s.delay.feedback = 0.5f;
    s.delay.lowpass = 3000.f;
    s.reverb.size = 0.9f;
    s.reverb.damping = 0.2f;
    s.master.loop = false;
    // The 59 bars, at four beats a bar, last 236 × 60 / 77 ≈ 183.9 s before the tail, the longest
    // of the songs here.
    s.tailSeconds = 3.f;

    Track pad = tone(Role::Chord, 0, padPatch(1100.f), 0.13f, {"x---------------", "X---------------"},
                     "aaaa aaaa aaaaaaaaaaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaaaaaaaaaa aab");
    pad.patch.amp = {1.5f, 3.f, 0.85f, 2.f};
    pad.gate = 1.f;
    pad.reverbSend = 0.5f;
    pad.duck = 0.3f;
    s.tracks.push_back(pad);

    // Enters for the second theme and the theme's return, and carries through the first two bars
    // of the close.
    Track choir = tone(Role::Chord, 1, choirPatch(1800.f), 0.08f, {"x---------------"},
                       ".... .... ................ aaaaaaaa ........ aaaaaaaaaaaaaaaa aaa");
    choir.gate = 1.f;
    choir.reverbSend = 0.5f;
    s.tracks.push_back(choir);

    // Strings swell through the build and carry it into the theme.
    Track strings = tone(Role::Chord, 0, legatoStringsPatch(1600.f, 1.2f), 0.11f, {"x---------------"},
                         ".... .... ................ ........ aaaaaaaa ................ ...");
    // Its eight a's fill the build exactly, between the second theme and the theme's return.
    strings.gate = 1.f;
    strings.reverbSend = 0.4f;
    s.tracks.push_back(strings);

    // Pattern b is a sparse arpeggio for the intro and close. Pattern a, in eighths, plays
    // elsewhere, and c, in sixteenths, runs under the second theme.
    Track arp = tone(Role::ChordTones, 1, bellPatch(2.f, 1.4f, 1.2f), 0.19f,
                     {"0 . 1 . 2 . 3 . 4 . 3 . 2 . 1 .", "0 . . . 2 . . . 4 . . . 2 . . .",
                      "0 1 2 3 4 3 2 1 0 1 2 3 4 5 4 2"},
                     "bbbb aaaa aaaaaaaaaaaaaaaa cccccccc aaaaaaaa aaaaaaaaaaaaaaaa bb.");
    arp.delaySend = 0.45f;
    arp.reverbSend = 0.35f;
    arp.pan = 0.3f;
    s.tracks.push_back(arp);

    // A dotted pulse high up: motion from the first bar.
    Track pulse = tone(Role::ChordTones, 2, pluckPatch(1400.f), 0.14f,
                       {"0 . . 2 . . 4 . . 2 . . 1 . . .", "0 . . 2 . . 4 . . 3 . . 2 . 1 ."},
                       "aaaa abab ................ ........ aaaaaaab ................ ...");
    // Patterns a and b alternate in the groove ("abab"), and b also ends the build. The pulse
    // rests through both themes, the second theme and the close.
    pulse.gate = 0.4f;
    pulse.delaySend = 0.5f;
    pulse.pan = -0.35f;
    s.tracks.push_back(pulse);

    // Pattern b holds whole-bar roots in the intro and close. Pattern c plays under the second
    // theme and d drives eighths through the build.
    Track sub = tone(Role::ChordTones, -1, punchyBassPatch(220.f, 0.f), 0.55f,
                     {"0 - - - - - - - 0 - - - 2 - - -", "0 - - - - - - - - - - - - - - -",
                      "0 - - - - - - - 2 - - - - - - -", "0 . 0 . 0 . 0 . 0 . 0 . 0 . 2 ."},
                     "bbbb aaaa aaaaaaaaaaaaaaaa cccccccc dddddddd aaaaaaaaaaaaaaaa bbb");
    sub.patch.amp = {0.05f, 2.f, 0.8f, 0.8f};
    sub.gate = 0.95f;
    sub.duck = 0.3f;
    s.tracks.push_back(sub);

    // Degrees of F Lydian: 0 F, 1 G, 2 A, 3 B, 4 C, 5 D, 6 E.
    Patch fluteTone = flutePatch();
    // fluteTone starts from flutePatch() and gets a new wave, harmonics, zero noise and a new amp
    // before tone() takes it.
    fluteTone.wave = Wave::Additive;
    fluteTone.harmonics = {1.f, 0.15f, 0.2f, 0.05f, 0.05f};
    fluteTone.noiseLevel = 0.f;
    fluteTone.amp = {0.12f, 2.f, 0.8f, 0.8f};
    // In the arrangement, b is only the intro's last two bars ("..bb"), a the sixteen theme bars
    // and c the eight build bars. Each run of letters matches its pattern's bar count.
    Track flute = tone(Role::Melody, 1, fluteTone, 0.42f,
                       {// The theme.
                        "4 - - - - - - - 6 - - - 7 - - - | 8 - - - - - - - 5 - - - - - - - |"
                        "6 - - - 4 - - - 2 - - - 4 - - - | 5 - - - - - - - - - - - . . . . |"
                        "4 - - - 6 - - - 9 - - - 11 - - - | 10 - - - - - - - 8 - - - 5 - - - |"
                        "7 - - - 6 - - - 4 - - - 6 - - - | 4 - - - - - - - - - - - . . . . |"
                        "5 - - - 7 - - - 9 - - - 12 - - - | 11 - - - - - - - 9 - - - 8 - - - |"
                        "9 - - - 6 - - - 4 - - - 6 - - - | 8 - - - - - - - 10 - - - - - - - |"
                        "11 - - - - - - - 9 - - - 7 - - - | 8 - - - - - 10 - 12 - - - - - - - |"
                        "11 - - - 9 - - - 8 - - - 6 - - - | 7 - - - - - - - - - - - . . . .",
                        // Its opening, heard from afar in the intro.
                        "4 - - - - - - - 6 - - - 7 - - - | 8 - - - - - - - - - - - . . . .",
                        // The build: the opening rising a step at a time.
                        "4 - - - 6 - - - 7 - - - . . . . | 9 - - - 7 - - - 6 - - - . . . . |"
                        "5 - - - 8 - - - 10 - - - . . . . | 12 - - - 10 - - - 8 - - - . . . . |"
                        "6 - - - 9 - - - 11 - - - . . . . | 13 - - - 11 - - - 9 - - - . . . . |"
                        "7 - - - 9 - - - 11 - - - 13 - - - | 11 - - - - - - - . . . . . . . ."},
                       "..bb .... aaaaaaaaaaaaaaaa ........ cccccccc ................ ...");
    flute.delaySend = 0.4f;
    flute.reverbSend = 0.4f;
    flute.pan = -0.1f;
    s.tracks.push_back(flute);

    // The theme come back: an octave higher in its second half, quicker
    // notes, and a new climax before it settles on the tonic.
    const std::string themeAgain =
        "4 - - - 4 6 - - 7 - - - 9 - - - | 8 - - - - - 10 - 8 - 5 - - - - - |"
        "6 - - 7 6 - 4 - 2 - - - 4 - 6 - | 5 - - - - - - - 7 - 9 - 7 - . . |"
        "4 - - - 6 - 7 - 9 - - - 11 - - - | 12 - - - 10 - - - 8 - - - 5 - 8 - |"
        "7 - 6 - - - 4 - 6 - - - 8 - - - | 6 - - - - - - - 4 - 6 - 8 - 9 - |"
        "12 - - - 11 - 9 - 12 - - - 14 - - - | 13 - - - - - 11 - 9 - - - 8 - - - |"
        "9 - - - 11 - 9 - 6 - - - 8 - 9 - | 8 - - - - - - - 10 - - - 12 - - - |"
        "14 - - - - - - - 13 - 11 - 9 - - - | 10 - - - - - 12 - 15 - - - - - - - |"
        "14 - - - 13 - 11 - 10 - - - 8 - - - | 11 - - - - - - - - - - - . . . .";
    // Three bars ending on a long degree 7, the tonic an octave up. Both lead and sparkle play it
    // as pattern b on the three closing bars.
    const std::string close = "12 - - - 10 - - - 8 - - - 5 - - - | 8 - - - - - - - 6 - - - 4 - - - |"
                              "7 - - - - - - - - - - - . . . .";
    // themeAgain and close are shared strings, so lead and sparkle stay in step. The lead's
    // sixteen a's match the sixteen bars of themeAgain.
    Track lead = tone(Role::Melody, 1, leadPatch(2000.f), 0.3f, {themeAgain, close},
                      ".... .... ................ ........ ........ aaaaaaaaaaaaaaaa bbb");
    lead.patch.amp = {0.04f, 1.2f, 0.8f, 0.5f};
    lead.delaySend = 0.35f;
    lead.reverbSend = 0.35f;
    lead.pan = -0.1f;
    s.tracks.push_back(lead);

    // Glass bells doubling it an octave up.
    Track sparkle = tone(Role::Melody, 2, bellPatch(3.5f, 1.2f, 0.9f), 0.09f, {themeAgain, close},
                         ".... .... ................ ........ ........ aaaaaaaaaaaaaaaa bbb");
    // Same arrangement as the lead, at octave 2 against its 1 and a fourth argument of 0.09
    // against 0.3.
    sparkle.delaySend = 0.3f;
    sparkle.reverbSend = 0.4f;
    sparkle.pan = 0.35f;
    s.tracks.push_back(sparkle);

    // The second theme, answering itself on electric piano.
    Track keys = tone(Role::Melody, 1, electricPianoPatch(1.6f), 0.4f,
                      {"5 - - 7 - - 9 - - - 7 - 5 - 4 - | 2 - - - - - - - 4 - 6 - 4 - 2 - |"
                       "1 - - 3 - - 5 - - - 8 - 7 - 5 - | 6 - - - - - - - - - - - 4 - 2 - |"
                       "5 - - 7 - - 9 - - - 11 - 9 - 7 - | 9 - - - 8 - 6 - 4 - - - 6 - 8 - |"
                       "8 - - - 10 - 8 - 5 - - - 3 - 1 - | 3 - - - - - - - - - - - . . . ."},
                      ".... aaaa ................ aaaaaaaa ........ ................ ...");
    // The single eight-bar pattern plays whole in the second theme, and the groove's four a's come
    // before that.
    keys.delaySend = 0.35f;
    keys.reverbSend = 0.35f;
    keys.pan = 0.15f;
    s.tracks.push_back(keys);

    // Pattern a is sparse and b adds a late hit to end each four bars. Pattern c is half-time
    // under the second theme and d four on the floor through the build, whose last bar returns to
    // a. Pattern e is a single late hit.
    Track kick = drum(Drum::Kick, 0.6f,
                      {"X.........x.....", "X.........x...x.", "X.......X.......", "X...X...X...X...", "X..............."},
                      ".... aaab aaabaaabaaabaaab cccccccc ddddddda aaabaaabaaabaaab ..e");
    kick.decay = 1.4f;
    kick.sidechain = true;
    s.tracks.push_back(kick);

    Track snap = drum(Drum::Clap, 0.5f, {"........X.......", "........X.....x."},
                      ".... aaab aaabaaabaaabaaab aaaaaaaa aaabaaab aaabaaabaaabaaab ...");
    snap.reverbSend = 0.5f;
    snap.delaySend = 0.2f;
    s.tracks.push_back(snap);

    Track shaker = drum(Drum::ClosedHat, 0.35f, {"o.x.o.x.o.x.o.x.", "oox.oox.oox.oxx.", "xoxoxoxoxoxoxoxo"},
                        "..aa aaaa aaaaaaaaaaaaaaaa bbbbbbbb cccccccc bbbbbbbbbbbbbbbb ...");
    shaker.pan = 0.35f;
    shaker.reverbSend = 0.3f;
    s.tracks.push_back(shaker);

    Track openHat = drum(Drum::OpenHat, 0.25f, {"..x...x...x...x."},
                         ".... aaaa ................ aaaaaaaa ....aaaa aaaaaaaaaaaaaaaa ...");
    openHat.pan = -0.3f;
    openHat.reverbSend = 0.2f;
    s.tracks.push_back(openHat);

    Track toms = drum(Drum::Tom, 0.6f, {"........x.x.XxXx"},
                      "...a ...a .......a.......a ........ .......a .......a.......a ...");
    toms.tune = 0.9f;
    toms.reverbSend = 0.3f;
    s.tracks.push_back(toms);

    // The four-bar hold sits on the last four bars of the build, leading into the theme's return.
    Track riser = tone(Role::Melody, 1, riserPatch(12.f), 0.1f, {held(4, 16)},
                       ".... .... ................ ........ ....aaaa ................ ...");
    riser.reverbSend = 0.3f;
    s.tracks.push_back(riser);

    // A long, soft crash at section starts and halfway through the sixteen-bar themes. The close
    // gets one on its last bar.
    Track swell = drum(Drum::Crash, 0.35f, {"X..............."},
                       "a... a... a.......a....... a....... a....... a.......a....... ..a");
    swell.tune = 0.7f;
    swell.decay = 1.5f;
    swell.reverbSend = 0.5f;
    s.tracks.push_back(swell);
    return s;
}

// ---------------------------------------------------------------------------
// Stage 6: eerie. C# on the half-whole octatonic scale at 96 BPM: every
// step could lead anywhere. A heartbeat, glass bells, a swimming sine
// voice and a pad that never quite resolves.

Song metroid() {
    Song s;
    s.bpm = 96.0;
    s.tonic = 49;  // C#3
    // Eight steps alternating one and two semitones, so the degree list below runs 0 to 7, not 0
    // to 6.
    s.scale = {0, 1, 3, 4, 6, 7, 9, 10};
    s.chords = "i i v i | i III i v i III VI v | iv iv i i VI VI v v | i III i v | i";
    s.seed = 0x4D455452;
    s.delaySteps = 3.0;
    // Three steps at 96 BPM come 3 × 60 / 96 / 4 ≈ 0.47 s apart. The 25 bars last 100 × 60 / 96 =
    // 62.5 s before the tail.
    s.delay.feedback = 0.5f;
    s.delay.lowpass = 3500.f;
    s.reverb.size = 0.88f;
    s.master.loop = false;
    s.tailSeconds = 3.f;

    // Two close hits at the start of each bar. No track in this song sets sidechain or duck.
    Track heart = tone(Role::ChordTones, -1, punchyBassPatch(160.f, 0.2f), 0.75f,
                       {"0 . . 0 . . . . . . . . . . . .", "0 - - - - - - - . . . . . . . ."},
                       "aaaa aaaaaaaa aaaaaaaa aaaa b");
    heart.gate = 0.5f;
    s.tracks.push_back(heart);

    Track pad = tone(Role::Chord, 0, padPatch(800.f), 0.13f, {"x---------------", "X-------........"},
                     "aaaa aaaaaaaa aaaaaaaa aaaa b");
    pad.patch.amp = {1.f, 2.f, 0.85f, 1.2f};
    pad.patch.detuneCents = 35.f;
    pad.gate = 1.f;
    pad.reverbSend = 0.5f;
    s.tracks.push_back(pad);

    // Degrees: 0 C#, 1 D, 2 E, 3 F, 4 G, 5 G#, 6 A#, 7 B.
    Track bells = tone(Role::Melody, 2, bellPatch(3.7f, 2.f, 1.4f), 0.17f,
                       {"8 . . 12 . . 15 . . . 11 . . . . . | 13 . . 9 . . 12 . . . 8 . . . . .",
                        "8 . . . . . . . . . . . . . . ."},
                       "..aa aaaaaaaa aaaaaaaa aaaa b");
    // Starts two bars into the intro ("..aa"). Pattern b, one struck 8, closes on the final bar;
    // by the degree list, 8 is the step above 7 (B).
    bells.delaySend = 0.5f;
    bells.reverbSend = 0.4f;
    bells.pan = 0.3f;
    s.tracks.push_back(bells);

    // The eight-bar pattern plays whole in the first long section. The four-bar section near the
    // end gives it only four a's.
    Track voice = tone(Role::Melody, 1, thereminPatch(), 0.4f,
                       {"8 - - - - - - - 7 - - - 4 - - - | 5 - - - - - - - 3 - - - 2 - - - |"
                        "4 - - - 3 - - - 1 - - - 0 - - - | 4 - - - - - - - - - - - . . . . |"
                        "8 - - - 10 - - - 11 - - - 12 - - - | 13 - - - - - - - 11 - - - 10 - - - |"
                        "13 - - - 12 - - - 9 - - - 7 - - - | 4 - - - - - - - - - - - . . . ."},
                       ".... aaaaaaaa ........ aaaa .");
    voice.delaySend = 0.35f;
    voice.reverbSend = 0.4f;
    voice.pan = -0.2f;
    s.tracks.push_back(voice);

    Track pulse = tone(Role::ChordTones, 0, pluckPatch(600.f), 0.16f, {"0 . 2 . 1 . 2 . 0 . 2 . 1 . 3 ."},
                       ".... ........ aaaaaaaa aaaa .");
    pulse.gate = 0.4f;
    pulse.delaySend = 0.4f;
    pulse.pan = 0.2f;
    s.tracks.push_back(pulse);

    Track ticks = drum(Drum::ClosedHat, 0.45f, {"o...o.o...o...o.", "x.o.x.o.xoo.x.o."}, "aaaa aaaaaaaa bbbbbbbb aaaa .");
    ticks.tune = 1.5f;
    ticks.delaySend = 0.3f;
    ticks.pan = 0.35f;
    s.tracks.push_back(ticks);

    // Pattern b doubles the heartbeat figure in the second section, and c is a single hit on the
    // last bar.
    Track kick = drum(Drum::Kick, 0.75f, {"X..x............", "X..x....X..x....", "X..............."},
                      "aaaa aaaaaaaa bbbbbbbb aaaa c");
    kick.decay = 1.2f;
    s.tracks.push_back(kick);

    Track snare = drum(Drum::Snare, 0.6f, {"........X......."}, ".... ........ aaaaaaaa .... .");
    snare.reverbSend = 0.5f;
    snare.tune = 0.8f;
    s.tracks.push_back(snare);

    Track toms = drum(Drum::Tom, 0.7f, {"........x.x.XxXx"}, ".... .......a .......a ...a .");
    toms.tune = 0.8f;
    toms.reverbSend = 0.3f;
    s.tracks.push_back(toms);

    Track crash = drum(Drum::Crash, 0.4f, {"X..............."}, ".... a....... a....... a... a");
    crash.tune = 0.8f;
    crash.reverbSend = 0.4f;
    s.tracks.push_back(crash);
    Track boom = drum(Drum::Tom, 1.f, {"X..............."}, ".... ........ ........ .... a");
    boom.tune = 0.4f;
    boom.decay = 2.5f;
    boom.reverbSend = 0.4f;
    s.tracks.push_back(boom);
    return s;
}

// ---------------------------------------------------------------------------
// Stage 7: a factory. G Phrygian at 123 BPM, built from machines: hammer
// kicks, struck girders, steam, a ratcheting line, a distorted bass. The
// machines start up one by one, a pulse riff runs the line and changes
// every bar, the siren sings its theme, the floor drops into a half-time
// breakdown where the girders play the tune, everything winds up again,
// and the siren comes back higher, answered by brass, to the last hit.

Song usine() {
    Song s;
    s.bpm = 123.0;
    s.tonic = 55;  // G3
    // Natural minor with the second lowered to 1 semitone, which is the Phrygian mode named in the
    // heading.
    s.scale = {0, 1, 3, 5, 7, 8, 10};
    // Start-up 4, the line 8, the siren 8, breakdown 4, wind-up 4, the siren again 8, the last hit.
    s.chords = "i i i II | i i II i i iv VII II | iv iv i i VI VII i i | VI VII VI II | i i II II |"
               "iv iv i i VI VII II II | i";
    s.seed = 0x5553494E;
    // Two sixteenth steps at 123 BPM give 2 × 60 / 123 / 4 ≈ 0.24 s, the shortest delay among the
    // stage songs.
    s.delaySteps = 2.0;
    s.delay.feedback = 0.3f;
    s.reverb.size = 0.72f;
    s.reverb.damping = 0.5f;
    s.master.loop = false;
    // The 37 bars, at four beats a bar, last 148 × 60 / 123 ≈ 72.2 s before the tail.
    s.tailSeconds = 2.5f;

    // Seven patterns, a to g. The kick comes in at bar three of the start-up, and the line and
    // siren sections mix a with b, d and g. Pattern e is half-time through the breakdown, f a roll
    // ending the wind-up, and c the last hit.
    Track kick = drum(Drum::Kick, 1.f,
                      {"X...X...X...X...", "X...X...X...X.X.", "X...............", "X...X..xX...X..x",
                       "X.......X.......", "X.X.X.X.X.X.XXXX", "X...X...X..xX..."},
                      "..ab agabadab agabagab eeee agaf dddbdddb c");
    kick.decay = 0.8f;
    kick.sidechain = true;
    s.tracks.push_back(kick);

    // The hammer: a low tom on the off-beats.
    Track hammer = drum(Drum::Tom, 0.8f, {"..X...X...X...X.", "..X...X...X.X.X."},
                        "...a ababaaab aaababab .... aaaa abababab .");
    // tune 0.7 and decay 0.5 make it shorter and lower than the fills. Pattern b adds hits and
    // alternates with a.
    hammer.tune = 0.7f;
    hammer.decay = 0.5f;
    s.tracks.push_back(hammer);

    // Degrees of G Phrygian: 0 G, 1 Ab, 2 Bb, 3 C, 4 D, 5 Eb, 6 F.
    // Girders struck in a pattern, and in the breakdown playing the tune.
    Track clang = tone(Role::Melody, 1, metalPatch(0.7f), 0.22f,
                       {"0 . . . . . 7 . . . 0 . . . . . ", "0 . . 7 . . 0 . 3 . . 7 . . 1 .",
                        "7 . . . . . 5 . . . 4 . . . . . | 3 . . . . . 4 . . . 5 . . . 7 . |"
                        "8 . . . . . 7 . . . 5 . . . . . | 4 . . . 3 . . . 1 . . . 0 . . ."},
                       "aaab aaaaaaab bbbbbbbb cccc aaab babababa .");
    // Pattern c is the four-bar tune, matching the breakdown's "cccc". Pattern a is a sparse bar
    // of degrees 0 and 7, b a busier one, and the two alternate in the siren's return.
    clang.reverbSend = 0.3f;
    clang.delaySend = 0.2f;
    clang.pan = -0.35f;
    s.tracks.push_back(clang);

    // Pattern a puffs three times a bar, b's sixteenth burst closes the wind-up, and c gives one
    // puff a bar in the breakdown.
    Track steam = tone(Role::Melody, 0, hissPatch(), 0.18f,
                       {". . . . 0 . . . . . . . 0 . 0 .", "0 . 0 . 0 . 0 . 0 . 0 . 0 0 0 0", ". . . . . . . . 0 . . . . . . ."},
                       "a.aa aaaaaaaa aaaaaaaa cccc aaab aaaaaaaa .");
    steam.pan = 0.4f;
    steam.reverbSend = 0.2f;
    s.tracks.push_back(steam);

    Track ratchet = drum(Drum::ClosedHat, 0.5f, {"xoxoxoxoxoxoxoxo", "xxoxxoxxoxxoxxox", "x...x...x...x..."},
                         "..aa aaaaaaaa bbbbbbbb cccc aabb bbbbbbbb .");
    ratchet.tune = 0.7f;
    ratchet.pan = 0.25f;
    s.tracks.push_back(ratchet);

    // Pattern c is half-time for the breakdown and d a roll ending the wind-up. Pattern b, with
    // its late double hit, closes each eight-bar section.
    Track clap = drum(Drum::Clap, 0.9f, {"....X.......X...", "....X.......X.XX", "........X.......", "x.x.x.x.xxxxXXXX"},
                      ".... aaaaaaab aaaaaaab cccc aaad aaabaaab .");
    clap.reverbSend = 0.3f;
    clap.tune = 0.85f;
    s.tracks.push_back(clap);

    // Pattern a is two pounding bars under the line, and b is four climbing bars, hence "bbbb" in
    // the wind-up. Pattern d plays under the first siren, e holds through the breakdown, f drives
    // the return, and c is the final note.
    Track bass = tone(Role::ChordTones, -1, punchyBassPatch(350.f, 0.8f), 0.65f,
                      {"0 0 0 0 3 0 0 0 0 0 0 0 3 0 1 0 | 0 0 3 0 0 0 2 0 0 0 3 0 0 2 1 0",
                       "0 . 0 . 0 . 0 . 0 . 0 . 0 0 0 0 | 0 . 0 . 0 . 0 . 2 . 2 . 3 3 3 3 |"
                       "0 . 0 . 0 . 0 . 1 . 1 . 2 2 2 2 | 0 0 0 0 1 1 1 1 2 2 2 2 3 3 3 3",
                       "0 - - - - - - - . . . . . . . .", "0 . 0 3 . 0 2 . 0 . 0 3 . 2 1 .",
                       "0 - - - - - - - 2 - - - 1 - - -", "0 3 0 3 0 3 0 3 0 3 0 3 2 3 1 3"},
                      "...b aaaaaaaa dddddddd eeee bbbb ffffffff c");
    bass.gate = 0.6f;
    bass.duck = 0.35f;
    s.tracks.push_back(bass);

    // The line: a pulse riff that turns a little every bar.
    Track riff = tone(Role::Melody, 1, pluckPatch(1500.f), 0.24f,
                      {"0 . 0 7 . 0 5 . 0 . 4 . 3 . 2 . | 0 . 0 7 . 0 5 . 0 . 8 . 7 . 5 . |"
                       "1 . 1 8 . 1 5 . 1 . 4 . 3 . 1 . | 0 . 0 7 . 0 5 . 7 . 8 . 10 . 8 . |"
                       "0 . 3 7 . 3 5 . 0 . 4 . 5 . 7 . | 3 . 3 10 . 3 7 . 3 . 5 . 7 . 10 . |"
                       "6 . 6 13 . 6 10 . 13 . 12 . 10 . 6 . | 8 . 8 1 . 8 5 . 8 . 7 . 5 . 3 ."},
                      ".... aaaaaaaa ........ .... .... ........ .");
    // Eight bars, each changing the one before, laid only over the eight bars of the line section.
    riff.gate = 0.5f;
    riff.delaySend = 0.3f;
    riff.pan = 0.3f;
    s.tracks.push_back(riff);

    // Strings saw away under the breakdown and the wind-up, and return
    // under the siren's second coming.
    Track strings = tone(Role::ChordTones, 0, staccatoStringsPatch(2400.f), 0.14f,
                         {"0 . 1 . 2 . 1 . 0 . 1 . 2 . 3 .", "0 1 2 1 0 1 2 1 0 1 2 3 2 3 4 3"},
                         ".... ........ ........ aaaa abbb aaaaaaab .");
    // Pattern a plays under the breakdown. Pattern b, in sixteenths, fills most of the wind-up and
    // ends the siren's return.
    strings.gate = 0.6f;
    strings.pan = -0.2f;
    strings.reverbSend = 0.2f;
    s.tracks.push_back(strings);

    // Pattern a stabs under the siren's first statement, ending on b. Off-beat d plays under its
    // return, and c is a half-bar chord for the last hit.
    Track stab = tone(Role::Chord, 0, crunchPatch(2200.f), 0.16f,
                      {"X..X..X.........", "X..X..X...X.X...", "X-------........", "..X..X....X..X.."},
                      ".... ........ aaaaaaab .... .... dddddddb c");
    stab.gate = 0.7f;
    stab.pan = 0.15f;
    s.tracks.push_back(stab);

    // Pattern a is eight bars for the first statement. Pattern b, the return, starts three degrees
    // higher, on 10.
    Track siren = tone(Role::Melody, 1, leadPatch(1800.f), 0.32f,
                       {"7 - - - - - - - 8 - - - 7 - 5 - | 4 - - - - - - - 5 - 4 - 2 - 1 - |"
                        "0 - - - 1 - - - 3 - - - 5 - - - | 4 - - - - - - - - - - - . . . . |"
                        "7 - - - - - - - 8 - - - 10 - 8 - | 7 - - - - - 5 - 4 - - - 5 - 7 - |"
                        "8 - - - 7 - 5 - 4 - - - 2 - 1 - | 0 - - - - - - - - - - - . . . .",
                        // Back higher, pushed off the beat, climbing to a new top.
                        "10 - - - - - 8 - 7 - - - 8 - 10 - | 11 - - - - - - - 10 - 8 - 7 - 5 - |"
                        "7 - - 8 - - 7 - 4 - - - 5 - 7 - | 4 - - - - - - - 2 - 1 - 0 - . . |"
                        "9 - - - 10 - 12 - 14 - - - - - 12 - | 13 - - - 12 - 10 - 9 - - - 10 - 12 - |"
                        "12 - - - 11 - 10 - 8 - - - 7 - 5 - | 8 - - - - - - - - - - - . . . ."},
                       ".... ........ aaaaaaaa .... .... bbbbbbbb .");
    siren.delaySend = 0.25f;
    siren.reverbSend = 0.2f;
    s.tracks.push_back(siren);

    // Brass answering the siren's second coming in the gaps of its phrases.
    Track brass = tone(Role::Melody, 0, brassPatch(1400.f), 0.2f,
                       {". . . . . . . . . . . . . . . . | . . . . . . . . . . . . 3 - 5 - |"
                        ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . 7 - 8 - |"
                        ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . 5 - 7 - |"
                        ". . . . . . . . . . . . . . . . | 7 - 5 - 4 - 3 - 1 - - - 0 - - -"},
                       ".... ........ ........ .... .... aaaaaaaa .");
    // In each pair of bars the first rests and the answer falls in the last four steps of the
    // second. The last pair is different: its second bar runs down to 0 across the whole bar.
    brass.reverbSend = 0.25f;
    brass.pan = -0.25f;
    s.tracks.push_back(brass);

    // The four-bar hold covers the wind-up's four bars.
    Track riser = tone(Role::Melody, 1, riserPatch(7.f), 0.12f, {held(4, 16)}, ".... ........ ........ .... aaaa ........ .");
    s.tracks.push_back(riser);

    Track toms = drum(Drum::Tom, 0.9f, {"X.x.X.x.XxXxXXXX", "........X.x.XxXx"},
                      "...b ...b...a .......a ...b ...a ...b...a .");
    toms.tune = 0.9f;
    s.tracks.push_back(toms);

    Track crash = drum(Drum::Crash, 0.45f, {"X..............."}, ".... a...a... a...a... a... .... a...a... a");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);
    // Booms on the breakdown's first downbeat and on the last hit.
    Track boom = drum(Drum::Tom, 1.f, {"X..............."}, ".... ........ ........ a... .... ........ a");
    boom.tune = 0.45f;
    boom.decay = 2.2f;
    boom.reverbSend = 0.3f;
    s.tracks.push_back(boom);
    return s;
}

// ---------------------------------------------------------------------------
// Stage 8's approach: an organ prelude in D minor at 64 BPM, slow chords
// over a pedal, a line above them, timpani gathering at the end.

Song preludeLast() {
    Song s;
    s.bpm = 64.0;
    // Two steps a beat, and every pattern here is eight steps, so each covers four beats. At 64
    // BPM a step is 60 / 64 / 2 ≈ 0.47 s.
    s.stepsPerBeat = 2;
    s.tonic = 50;  // D3
    s.chords = "i iv V i VI iv iio V V i";
    s.seed = 0x5052454C;
    // Two steps at two steps a beat make one beat, so repeats come 60 / 64 ≈ 0.94 s apart.
    s.delaySteps = 2.0;
    s.delay.feedback = 0.2f;
    s.reverb.size = 0.9f;
    s.reverb.damping = 0.35f;
    s.reverb.predelay = 0.035f;
    s.master.loop = false;
    // Ten bars of four beats last 40 × 60 / 64 = 37.5 s before the 3.5 s tail.
    s.tailSeconds = 3.5f;

    // Pattern a holds each chord for the bar, b splits bar eight into two halves, and c is the
    // final chord.
    Track chords = tone(Role::Chord, 0, organPatch(), 0.2f, {"x-------", "x---x---", "X-------"}, "aaaaaaabac");
    chords.gate = 0.97f;
    chords.reverbSend = 0.45f;
    s.tracks.push_back(chords);

    // Octave -2. Pattern b steps to 3 halfway through bar eight.
    Track pedal = tone(Role::ChordTones, -2, organPatch(), 0.45f, {"0 - - - - - - -", "0 - - - 3 - - -"},
                       "aaaaaaabaa");
    // Replaced on the track after tone() has built it, so only the pedal gets this mix.
    pedal.patch.harmonics = {1.f, 0.6f, 0.2f, 0.3f};
    pedal.gate = 0.97f;
    pedal.reverbSend = 0.3f;
    s.tracks.push_back(pedal);

    // Degrees of D minor: 0 D, 1 E, 2 F, 3 G, 4 A, 5 Bb, 6 C, 6# C#.
    Patch bright = organPatch();
    // bright is a separate Patch with its own harmonics list. The line and the run both use it,
    // while the chords keep organPatch() as it comes.
    bright.harmonics = {1.f, 0.5f, 0.6f, 0.4f, 0.3f, 0.3f, 0.f, 0.3f, 0.f, 0.2f};
    Track line = tone(Role::Melody, 1, bright, 0.28f,
                      {"7 - - - 6 - 5 - | 4 - - - 3 - 2 - | 1 - - - 6# - - - | 2 - - - 0 - - - |"
                       "5 - - - 4 - 2 - | 3 - - - 5 - 7 - | 8 - - - 7 - 5 - | 6# - - - 4 - 1 - |"
                       "4 - - - - - - - | 7 - - - - - - -"},
                      "aaaaaaaaaa");
    line.gate = 0.95f;
    line.reverbSend = 0.45f;
    line.pan = 0.15f;
    s.tracks.push_back(line);

    // Sounds only in bars 5 and 6 and again in 8 and 9. The -1 in b reaches below 0.
    Track run = tone(Role::ChordTones, 1, bright, 0.14f, {"0 1 2 3 2 1 0 1", "3 2 1 0 -1 0 1 2"}, "....ab.ab.");
    run.gate = 0.8f;
    run.reverbSend = 0.4f;
    run.pan = -0.25f;
    s.tracks.push_back(run);

    Track toll = tone(Role::Melody, -1, bellPatch(1.4f, 2.5f, 3.f), 0.22f, {"0 . . . . . . ."}, "a...a...aa");
    toll.reverbSend = 0.5f;
    toll.pan = -0.15f;
    s.tracks.push_back(toll);

    // Only in the last three bars: a in eighths, b a roll from x to X, and c a single closing hit.
    Track timpani = drum(Drum::Tom, 0.8f, {"x.x.x.x.", "xxxxXXXX", "X......."}, ".......abc");
    timpani.tune = 0.55f;
    timpani.decay = 1.4f;
    timpani.reverbSend = 0.4f;
    s.tracks.push_back(timpani);

    Track crash = drum(Drum::Crash, 0.5f, {"X......."}, "a........a");
    crash.tune = 0.7f;
    crash.decay = 1.5f;
    crash.reverbSend = 0.4f;
    s.tracks.push_back(crash);
    return s;
}

// ---------------------------------------------------------------------------
// The boss theme of stages 5 and 6: F# minor at 150 BPM, space-age and
// restless: a sixteenth arpeggio that never stops, syncopated drums, a
// brassy theme, a half-time section, and a build back into the loop.

Song bossOne() {
    Song s;
    s.bpm = 150.0;
    s.tonic = 54;  // F#3
    // Thirty-six chords grouped 8, 8, 8, 8, 4. The four-bar build ends on V V before the loop
    // returns to i.
    s.chords =
        "i i VI VII i i VI v | iv VI i VII iv VI V V | VI VI VII VII i i V V |"
        "iv VI i VII iv VI V V | i i V V";
    s.seed = 0x424F5331;
    // Three steps at 150 BPM come 3 × 60 / 150 / 4 = 0.3 s apart. One pass of the 36 bars lasts
    // 144 × 60 / 150 = 57.6 s.
    s.delaySteps = 3.0;
    s.delay.feedback = 0.35f;
    s.reverb.size = 0.8f;

    // The same one-bar pattern in every bar, so the arpeggio runs straight across the loop point.
    Track arp = tone(Role::ChordTones, 1, pluckPatch(1200.f), 0.2f,
                     {"0 1 2 3 4 3 2 1 0 1 2 3 5 4 3 2"}, "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaa");
    arp.patch.wave = Wave::Saw;
    arp.gate = 0.45f;
    arp.pan = 0.25f;
    arp.delaySend = 0.3f;
    arp.duck = 0.35f;
    s.tracks.push_back(arp);

    // Pattern b holds under the half-time section, and c drives straight eighths through the
    // build.
    Track bass = tone(Role::ChordTones, -1, punchyBassPatch(320.f, 0.5f), 0.72f,
                      {"0 . 0 3 . 0 3 . 0 . 0 3 . 0 2 .", "0 - - - - - - - 0 - - - 3 - 2 -",
                       "0 0 0 0 0 0 0 0 0 0 0 0 3 3 2 2"},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa cccc");
    bass.gate = 0.7f;
    bass.duck = 0.3f;
    s.tracks.push_back(bass);

    Track pad = tone(Role::Chord, 0, padPatch(1400.f), 0.1f, {"x---------------"},
                     "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa ....");
    pad.gate = 1.f;
    pad.reverbSend = 0.4f;
    pad.duck = 0.5f;
    s.tracks.push_back(pad);

    // Degrees of F# minor: 0 F#, 1 G#, 2 A, 3 B, 4 C#, 5 D, 6 E, 6# E#.
    const std::string theme =
        "3 - - - 5 - - - 7 - - - 10 - 9 - | 9 - - - 7 - - - 5 - - - 4 - 5 - |"
        "4 - - - 2 - 4 - 7 - - - 6 - 4 - | 6 - - - - - 5 - 4 - - - 1 - - - |"
        "3 - - - 5 - - - 7 - - - 10 - 12 - | 12 - - - 11 - 9 - 7 - - - 9 - 11 - |"
        "11 - - - - - 10 - 8 - - - 6# - - - | 8 - - - - - - - 6# - - - 4 - - -";
    // The brass plays the shared theme string in the second and fourth sections.
    Track lead = tone(Role::Melody, 1, brassPatch(2200.f), 0.42f, {theme},
                      "........ aaaaaaaa ........ aaaaaaaa ....");
    lead.delaySend = 0.2f;
    lead.reverbSend = 0.2f;
    s.tracks.push_back(lead);

    // Octave 2 against the lead's 1, and only in the fourth section.
    Track upper = tone(Role::Melody, 2, leadPatch(2600.f), 0.16f, {theme}, "........ ........ ........ aaaaaaaa ....");
    upper.pan = -0.3f;
    upper.delaySend = 0.3f;
    s.tracks.push_back(upper);

    // Pattern a stabs in the riff sections and the build, and b holds through the half-time
    // section.
    Track stabs = tone(Role::Chord, 1, brassPatch(1800.f), 0.14f, {"X.....X.....X...", "X-------X-------"},
                       "aaaaaaaa ........ bbbbbbbb ........ aaaa");
    stabs.gate = 0.5f;
    stabs.pan = 0.2f;
    stabs.reverbSend = 0.25f;
    s.tracks.push_back(stabs);

    Track riser = tone(Role::Melody, 1, riserPatch(6.f), 0.12f, {held(4, 16)}, "........ ........ ........ ........ aaaa");
    s.tracks.push_back(riser);

    Track kick = drum(Drum::Kick, 1.f,
                      {"X..X..X...X..X..", "X.......X.......", "X...X...X...X.X."},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa cccc");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    Track snare = drum(Drum::Snare, 1.2f, {"....X.......X...", "........X.......", "x.x.x.x.xxxxXXXX"},
                       "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa aaac");
    snare.reverbSend = 0.2f;
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.65f, {"xoxoXoxoxoxoXoxo", "x.x.x.x.x.x.x.x."},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa aaaa");
    hats.pan = 0.2f;
    s.tracks.push_back(hats);

    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, "a....... a....... a....... a....... ....");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);

    Track toms = drum(Drum::Tom, 0.9f, {"X.x.X.x.XxXxXXXX"}, "........ .......a .......a ........ ....");
    s.tracks.push_back(toms);
    return s;
}

// ---------------------------------------------------------------------------
// The boss theme of stage 7: A minor at 172 BPM, breakbeat and metal. A
// rolling detuned bass, girders struck in the groove, two statements of
// the theme and a climax above them.

Song bossThree() {
    Song s;
    s.bpm = 172.0;
    s.tonic = 45;  // A2
    s.chords =
        "i i i i VI VI VII VII | i VI III VII i VI iv V | iv iv i i iv iv V V |"
        "i VI III VII i VI iv V | VI VII i i VI VII V V | i i V V";
    s.seed = 0x424F5333;
    // Three steps at 172 BPM come 3 × 60 / 172 / 4 ≈ 0.26 s apart. One pass of the 44 bars lasts
    // 176 × 60 / 172 ≈ 61.4 s.
    s.delaySteps = 3.0;
    s.delay.feedback = 0.3f;
    s.reverb.size = 0.75f;
    s.reverb.damping = 0.45f;

    // Patterns a and b are broken beats, with b ending each eight-bar section. Pattern c is four
    // on the floor for the four-bar build.
    Track kick = drum(Drum::Kick, 1.f, {"X.........X.....", "X.....X...X.....", "X...X...X...X..."},
                      "aaaaaaab aaaaaaab bbbbbbbb aaaaaaab aaaaaaab cccc");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    // Pattern b adds a pickup, and c is a roll on the final bar of the loop.
    Track snare = drum(Drum::Snare, 1.2f, {"....X..o.o..X...", "....X..o.o..X.xx", "xxxxXXXXxxxxXXXX"},
                       "aaaaaaab aaaaaaab aaaaaaab aaaaaaab aaaaaaab aaac");
    snare.reverbSend = 0.15f;
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.6f, {"x.xox.xox.xox.xo"}, "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaa");
    hats.pan = 0.25f;
    s.tracks.push_back(hats);

    Track ride = drum(Drum::OpenHat, 0.35f, {"x...x...x...x..."}, "........ aaaaaaaa ........ aaaaaaaa aaaaaaaa ....");
    ride.tune = 1.2f;
    ride.pan = -0.25f;
    s.tracks.push_back(ride);

    // Octave -1. Pattern b adds a walk at the bar's end in the theme and climax sections.
    Track reese = tone(Role::ChordTones, -1, reesePatch(420.f), 0.6f,
                       {"0 - - - - - - - - - 0 - - - - -", "0 - - - - - 0 - - - 0 - 3 - 2 -"},
                       "aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbb bbbbbbbb aaaa");
    reese.gate = 0.95f;
    reese.duck = 0.35f;
    s.tracks.push_back(reese);

    Track clang = tone(Role::Melody, 1, metalPatch(0.5f), 0.18f, {". . . . . . 7 . . . . . . . 0 ."},
                       "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa ....");
    clang.pan = 0.35f;
    clang.reverbSend = 0.25f;
    s.tracks.push_back(clang);

    Track pad = tone(Role::Chord, 1, padPatch(1500.f), 0.1f, {"x---------------"},
                     "........ aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaa");
    pad.gate = 1.f;
    pad.reverbSend = 0.4f;
    pad.duck = 0.5f;
    s.tracks.push_back(pad);

    Track stab = tone(Role::Chord, 0, crunchPatch(2000.f), 0.17f, {"X..X..X...X..X..", "X-------........"},
                      "aaaaaaaa ........ bbbbbbbb ........ aaaaaaaa ....");
    stab.gate = 0.6f;
    stab.pan = -0.15f;
    s.tracks.push_back(stab);

    // Degrees of A minor: 0 A, 1 B, 2 C, 3 D, 4 E, 5 F, 6 G, 6# G#.
    const std::string theme =
        "7 - - - 4 - - - 7 - 9 - 10 - 9 - | 7 - - - 5 - - - 2 - - - 5 - 7 - |"
        "9 - - - - - 7 - 6 - - - 4 - - - | 6 - - - 8 - - - 10 - - - 8 - 6 - |"
        "7 - - - 4 - 7 - 11 - - - 10 - 9 - | 9 - - - 7 - - - 5 - - - 7 - 9 - |"
        "10 - - - 8 - 7 - 5 - - - 3 - - - | 6# - - - - - - - 4 - - - 1 - - -";
    // Pattern a, the shared theme, plays in the second and fourth sections. Pattern b, the climax,
    // is eight higher bars, where 13# is the raised 6 an octave up.
    Track lead = tone(Role::Melody, 1, leadPatch(2400.f), 0.42f,
                      {theme,
                       "12 - - - 11 - 9 - 12 - - - 14 - 12 - | 13 - - - 11 - 10 - 8 - - - 10 - 11 - |"
                       "14 - - - - - - - 11 - - - 9 - - - | 7 - - - 9 - 11 - 14 - - - - - - - |"
                       "12 - - - 14 - 15 - 16 - - - 15 - 14 - | 13 - - - 11 - 10 - 13 - - - 15 - 13 - |"
                       "13# - - - - - - - 11 - - - 8 - - - | 11 - - - - - - - - - - - . . . ."},
                      "........ aaaaaaaa ........ aaaaaaaa bbbbbbbb ....");
    lead.delaySend = 0.22f;
    lead.reverbSend = 0.15f;
    s.tracks.push_back(lead);

    Track riser = tone(Role::Melody, 1, riserPatch(5.f), 0.12f, {held(4, 16)},
                       "........ ........ ........ ........ ........ aaaa");
    s.tracks.push_back(riser);

    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, "a....... a....... a....... a....... a....... ....");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);
    return s;
}

// ---------------------------------------------------------------------------
// Stage 8's boss, after the prelude: the same D minor, now epic at 140
// BPM. Strings driving sixteenths, a choir, brass with the theme, the
// organ back for the Neapolitan section, timpani and the full kit.

Song bossLast() {
    Song s;
    s.bpm = 140.0;
    s.tonic = 50;  // D3
    // Forty chords in five eights. The last group's bII bII is the Neapolitan section named in the
    // heading, and the organ below plays only there.
    s.chords =
        "i i VI VI iv iv V V | i VI III VII i VI iv V | VI VII i i VI VII V V |"
        "iv v i i iv VI V V | i i bII bII i i V V";
    s.seed = 0x4C415354;
    // Three steps at 140 BPM come about 0.32 s apart. One pass of the 40 bars lasts 160 × 60 / 140
    // ≈ 68.6 s.
    s.delaySteps = 3.0;
    s.delay.feedback = 0.3f;
    s.reverb.size = 0.86f;

    Track strings = tone(Role::ChordTones, 0, staccatoStringsPatch(2200.f), 0.18f,
                         {"0 1 2 1 0 1 2 1 0 1 2 1 3 2 1 2"}, "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa");
    strings.gate = 0.7f;
    strings.pan = -0.2f;
    strings.duck = 0.3f;
    s.tracks.push_back(strings);

    // Sings in the first, third and fifth sections, leaving the second and fourth to the brass
    // theme.
    Track choir = tone(Role::Chord, 1, choirPatch(2200.f), 0.12f, {"x---------------"},
                       "aaaaaaaa ........ aaaaaaaa ........ aaaaaaaa");
    choir.gate = 1.f;
    choir.reverbSend = 0.5f;
    s.tracks.push_back(choir);

    Track organ = tone(Role::Chord, 0, organPatch(), 0.14f, {"X-------X-------"},
                       "........ ........ ........ ........ aaaaaaaa");
    organ.gate = 0.9f;
    organ.reverbSend = 0.4f;
    organ.pan = 0.2f;
    s.tracks.push_back(organ);

    Track bass = tone(Role::ChordTones, -1, punchyBassPatch(300.f, 0.5f), 0.7f,
                      {"0 . 0 . 0 . 0 . 0 . 0 . 3 . 2 .", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 3 3"},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbb");
    bass.gate = 0.7f;
    bass.duck = 0.25f;
    s.tracks.push_back(bass);

    // Degrees of D minor: 0 D, 1 E, 2 F, 3 G, 4 A, 5 Bb, 6 C, 6# C#.
    Track brass = tone(Role::Melody, 1, brassPatch(2000.f), 0.45f,
                       {"4 - - - - - 5 - 4 - - - 2 - 0 - | 3 - - - - - 2 - 3 - - - 5 - - - |"
                        "6 - - - - - 5 - 4 - - - 2 - - - | 3 - - - 4 - 6 - 8 - - - - - - - |"
                        "7 - - - - - 8 - 9 - - - 7 - 4 - | 10 - - - 9 - 7 - 5 - - - 7 - 9 - |"
                        "10 - - - - - 9 - 8 - - - 7 - 5 - | 8 - - - 6# - 4 - 6# - - - - - - -",
                        "10 - - - 12 - - - 14 - - - 12 - 10 - | 11 - - - - - 9 - 8 - - - 6 - 4 - |"
                        "7 - - - - - - - 4 - 5 - 7 - 9 - | 11 - - - - - - - - - - - 9 - 8 - |"
                        "10 - - - 12 - - - 14 - - - 15 - 14 - | 12 - - - 14 - - - 12 - - - 10 - 9 - |"
                        "8 - - - 11 - - - 13# - - - 11 - - - | 11 - - - - - - - 8 - - - 6# - - -"},
                       "........ aaaaaaaa ........ bbbbbbbb ........");
    // Pattern a is eight bars in the second section, and b eight higher bars in the fourth.
    brass.reverbSend = 0.25f;
    brass.delaySend = 0.15f;
    s.tracks.push_back(brass);

    Track horns = tone(Role::Chord, 0, brassPatch(1400.f), 0.15f, {"X.....X.....X...", "X-------X---X---"},
                       "aaaaaaaa ........ bbbbbbbb ........ aaaaaaaa");
    horns.gate = 0.7f;
    horns.pan = 0.25f;
    horns.reverbSend = 0.3f;
    s.tracks.push_back(horns);

    // Pattern b is busier in the third and fifth sections, and c is a roll in the loop's last bar.
    Track timpani = drum(Drum::Tom, 0.9f, {"X.......X.......", "X...X...X...X.X.", "XxxxXxxxXXXXXXXX"},
                         "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbc");
    timpani.tune = 0.55f;
    timpani.decay = 1.3f;
    timpani.reverbSend = 0.35f;
    s.tracks.push_back(timpani);

    Track kick = drum(Drum::Kick, 0.95f, {"X...X...X...X...", "X.X.X...X.X.X..."},
                      "aaaaaaaa aaaaaaaa bbbbbbbb aaaaaaaa bbbbbbbb");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    Track snare = drum(Drum::Snare, 1.2f, {"....X.......X...", "....X.......X.xx"},
                       "aaaaaaab aaaaaaab aaaaaaab aaaaaaab aaaaaaab");
    snare.reverbSend = 0.3f;
    s.tracks.push_back(snare);

    Track hats = drum(Drum::ClosedHat, 0.55f, {"x.x.x.x.x.x.x.x."}, "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa");
    hats.pan = 0.2f;
    s.tracks.push_back(hats);

    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, "a....... a....... a...a... a....... a...a...");
    crash.reverbSend = 0.3f;
    s.tracks.push_back(crash);
    return s;
}

}  // namespace

// Pairs each output path with the Song its function builds, calling every builder each time this
// runs. The eight stage songs come first, then the four boss themes.
MusicTracks stageTracks() {
    return {
        {"Sound/DeadTown.ogg", deadTown()},
        {"Sound/Happy.ogg", happy()},
        {"Sound/Grotte.ogg", grotte()},
        {"Sound/City.ogg", city()},
        {"Sound/Tranquilizer.ogg", tranquilizer()},
        {"Sound/Metroid.ogg", metroid()},
        {"Sound/Usine.ogg", usine()},
        {"Sound/PreludeLast.ogg", preludeLast()},
        {"Sound/Boss.ogg", bossTheme()},
        {"Sound/Boss1.ogg", bossOne()},
        {"Sound/Boss3.ogg", bossThree()},
        {"Sound/BossLast.ogg", bossLast()},
    };
}
