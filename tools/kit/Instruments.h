#pragma once
// The voices the music is played on. A track takes one and adjusts what it
// needs on its own copy, so every adjustment stays next to the song.
#include "kit/Synth.h"

namespace synth {

// Basses.
// Saw and sub whose filter snaps shut on every note; `drive` adds grit.
Patch punchyBassPatch(float cutoff, float drive);
// Saw and sub that swells and holds, for slow pieces that want no attack.
Patch roundBassPatch(float cutoff);
// Detuned saws growling under a low cutoff: the rolling bass of fast
// breakbeat tracks.
Patch reesePatch(float cutoff);
// A slapped bass: a bright snap that closes fast.
Patch slapPatch();

// Chords and pads.
// Wide detuned saws that fade in and out.
Patch padPatch(float cutoff);
// Power-chord "guitar".
Patch crunchPatch(float cutoff);
// Pipe organ.
Patch organPatch();
// A wordless "ah", slow to speak.
Patch choirPatch(float cutoff);
// Short bowed strokes, for string ostinatos.
Patch staccatoStringsPatch(float cutoff);
// A string section that swells in over `attack` seconds and sings with vibrato.
Patch legatoStringsPatch(float cutoff, float attack);
// A bell-like FM tine whose brightness fades as it rings.
Patch electricPianoPatch(float decay);

// Melodies.
// Detuned saws that open on each note and take vibrato when held.
Patch leadPatch(float cutoff);
// A short filtered pulse: arpeggios and clavinet-like stabs.
Patch pluckPatch(float cutoff);
// Saws that open slowly, like a horn section blowing.
Patch brassPatch(float cutoff);
// A breathy flute: mostly fundamental, a trace of breath.
Patch flutePatch();
// A sine that swims in pitch.
Patch thereminPatch();

// Bells, metal and noise.
// An FM bell whose brightness and level fade over `decay` seconds.
Patch bellPatch(float ratio, float index, float decay);
// Struck metal: inharmonic FM that rings like a girder.
Patch metalPatch(float decay);
// A burst of steam.
Patch hissPatch();
// A wash of noise rising over `seconds` into the next section.
Patch riserPatch(float seconds);

}  // namespace synth
