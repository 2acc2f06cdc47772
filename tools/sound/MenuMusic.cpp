// The main menu's theme: a one-minute loop in A minor at 128 BPM.
// 32 bars in four sections: a groove with the bell hook, the lead's theme,
// the climax over the rising progression, and a breakdown that builds back
// into the top of the loop.
#include "kit/Instruments.h"
#include "kit/Synth.h"
#include "sound/Music.h"

using namespace synth;

namespace {

// The climax, over VI VII i i | VI VII V V: the lead sings it and the bell
// doubles it for sparkle.
const char* const kClimax =
    "9 - - - - - - - 8 - 7 - 9 - - - | 10 - - - - - - - 9 - 8 - 6 - - - |"
    "7 - - - - - - - - - - - 4 - 6 - | 7 - - 8 - - 9 - - - 10 - 11 - - - |"
    "11 - - - - - 9 - - - 7 - 9 - 11 - | 10 - - - - - 8 - - - 6 - 8 - 10 - |"
    "11 - - - - - - - 8 - - - 6# - - - | 8 - - - 7 - - - 6# - - - 4 - - -";

Track lead() {
    Track t;
    t.role = Role::Melody;
    t.octave = 1;  // degree 0 = A4
    t.patch = leadPatch(1800.f);
    t.patch.filterEnvOctaves = 1.6f;
    t.patch.vibratoHz = 5.2f;
    t.patch.vibratoDelay = 0.3f;
    t.gate = 0.92f;
    t.gain = 0.42f;
    t.delaySend = 0.32f;
    t.reverbSend = 0.22f;
    t.patterns = {
        // Theme, over i VI III VII | i VI iv V.
        "4 - - 4 - - 7 - - - 6 - 4 - - - | 5 - - 5 - - 9 - - - 7 - 5 - - - |"
        "4 - - 4 - - 6 - - - 7 - 9 - 8 - | 6 - - - - - - - 3 - 4 - 6 - 8 - |"
        "7 - - 4 - - 7 - - - 8 - 9 - - - | 9 - - 7 - - 5 - - - 7 - 5 - 4 - |"
        "3 - - 5 - - 7 - - - 5 - 3 - 2 - | 4 - - 6# - - 8 - - - 7 - 6# - - -",
        kClimax,
        // The way back, over iv VI V V.
        "3 - - - - - 5 - - - 7 - - - 5 - | 9 - - - - - 7 - - - 5 - - - 4 - |"
        "4 - - - - - 6# - - - 8 - - - 6# - | 8 - - - - - - - 7 - - - 6# - - -",
    };
    t.arrangement = "........ aaaaaaaa bbbbbbbb ....cccc";
    return t;
}

Track bell() {
    Track t;
    t.role = Role::Melody;
    t.octave = 1;
    t.patch = bellPatch(3.5f, 2.2f, 1.4f);
    t.patch.fmDecay = 0.5f;
    t.patch.detuneCents = 7.f;
    t.patch.amp.release = 0.5f;
    t.gate = 1.f;
    t.gain = 0.22f;
    t.pan = -0.1f;
    t.delaySend = 0.4f;
    t.reverbSend = 0.35f;
    t.patterns = {
        // The hook, over i VI III VII.
        "7 - . . 4 - . . 6 - 7 - 4 - . . | 5 - . . 4 - . . 2 - 4 - 0 - . . |"
        "2 - . . 4 - . . 6 - 7 - 6 - 4 - | 3 - . . 1 - . . -1 - . . 1 - 3 -",
        kClimax,
    };
    t.arrangement = "aaaaaaaa ........ bbbbbbbb aaaa....";
    return t;
}

Track arp() {
    Track t;
    t.role = Role::ChordTones;
    t.octave = 0;
    t.patch = pluckPatch(700.f);
    t.patch.pulseWidth = 0.32f;
    t.patch.resonance = 1.6f;
    t.patch.filterEnv.decay = 0.22f;
    t.patch.amp.decay = 0.45f;
    t.gate = 0.6f;
    t.gain = 0.26f;
    t.pan = 0.15f;
    t.delaySend = 0.28f;
    t.reverbSend = 0.12f;
    t.duck = 0.35f;
    t.patterns = {"0 1 2 3 4 3 2 1 0 1 2 3 4 5 4 2"};
    t.arrangement = "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa";
    return t;
}

Track pad() {
    Track t;
    t.role = Role::Chord;
    t.octave = 0;
    t.patch = padPatch(1300.f);
    t.patch.amp = {0.18f, 1.5f, 0.8f, 0.5f};
    t.gate = 1.f;
    t.gain = 0.11f;
    t.reverbSend = 0.45f;
    t.duck = 0.6f;
    t.patterns = {"x--------------- "};
    t.arrangement = "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa";
    return t;
}

Track bass() {
    Track t;
    t.role = Role::ChordTones;
    t.octave = -2;  // A1
    t.patch = punchyBassPatch(260.f, 0.3f);
    t.patch.subLevel = 0.7f;
    t.patch.filterEnvOctaves = 2.4f;
    t.patch.filterEnv.decay = 0.25f;
    t.gain = 1.0f;
    t.duck = 0.25f;
    t.patterns = {
        "0 - 0 - 3 - 0 - 0 - 0 - 3 - 2 -",           // groove: eighths with octave pops
        "0 0 3 0 0 0 3 0 0 0 3 0 0 3 2 3",           // climax: driving sixteenths
        "0 - - - - - - - - - - - 0 - 3 -",           // breakdown: held roots
    };
    t.gate = 0.6f;
    t.arrangement = "aaaaaaaa aaaaaaaa bbbbbbbb ccccaaaa";
    return t;
}

Song menuSong() {
    Song s;
    s.bpm = 128.0;
    s.tonic = 57;  // A3, A minor
    s.chords =
        "i VI III VII  i VI III VII  |  i VI III VII  i VI iv V  |"
        "VI VII i i  VI VII V V  |  i VI III VII  iv VI V V";
    s.delaySteps = 3.0;  // dotted eighth
    s.delay.feedback = 0.38f;
    s.delay.lowpass = 3500.f;
    s.reverb.size = 0.84f;
    s.reverb.damping = 0.35f;
    s.seed = 0x4D454E55;

    s.tracks.push_back(lead());
    s.tracks.push_back(bell());
    s.tracks.push_back(arp());
    s.tracks.push_back(pad());
    s.tracks.push_back(bass());

    Track kick = drum(Drum::Kick, 0.95f,
                      {"X.....x.X.x.....", "X...X...X...X...", "X...X...X...X.x."},
                      "aaaaaaaa aaaaaaaa bbbbbbbb ....bbbc");
    kick.sidechain = true;
    s.tracks.push_back(kick);

    Track snare = drum(Drum::Snare, 1.5f,
                       {"....X.......X...", "....X.......X.xx", "x.x.X.x.xxXxXXXX"},
                       "aaaaaaab aaaaaaab aaaaaaab ....aaac");
    snare.reverbSend = 0.2f;
    s.tracks.push_back(snare);

    Track clap = drum(Drum::Clap, 0.9f, {"....X.......X..."}, "........ ........ aaaaaaaa ........");
    clap.reverbSend = 0.25f;
    clap.pan = -0.1f;
    s.tracks.push_back(clap);

    Track hats = drum(Drum::ClosedHat, 0.8f,
                      {"x.X.x.X.x.X.x.X.", "xoXoxoXoxoXoxoXo", "o.x.o.x.o.x.o.x."},
                      "aaaaaaaa bbbbbbbb bbbbbbbb ccccbbbb");
    hats.pan = 0.2f;
    s.tracks.push_back(hats);

    Track open = drum(Drum::OpenHat, 0.5f, {"..x...x...x...x."}, "........ ........ aaaaaaaa ........");
    open.pan = -0.2f;
    s.tracks.push_back(open);

    Track crash = drum(Drum::Crash, 0.5f, {"X..............."}, "a....... a....... a....... ....a...");
    crash.reverbSend = 0.2f;
    s.tracks.push_back(crash);

    Track toms = drum(Drum::Tom, 0.9f, {"........X.x.o..."}, "........ ........ .......a ........");
    toms.tune = 1.3f;
    s.tracks.push_back(toms);

    s.master.loop = true;
    return s;
}

}  // namespace

MusicTracks menuTracks() { return {{"Sound/Menu.ogg", menuSong()}}; }
