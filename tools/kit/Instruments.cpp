/*
 * Builds the preset synth voices. Each function default-constructs a Patch, overwrites only the
 * fields that shape its sound and returns it by value, so every other field keeps Patch's
 * defaults. Arguments such as cutoff, drive, attack and decay go straight into fields or are
 * scaled first. staccatoStringsPatch starts from padPatch, so a change to padPatch also changes
 * it.
 */
#include "kit/Instruments.h"

namespace synth {

Patch punchyBassPatch(float cutoff, float drive) {
    Patch p;
    p.wave = Wave::Saw;
    p.subLevel = 0.6f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 1.2f;
    p.filterEnvOctaves = 2.2f;
    p.filterEnv = {0.001f, 0.22f, 0.f, 0.1f};
    p.amp = {0.002f, 0.6f, 0.7f, 0.05f};
    // `drive` goes through unchanged. Only this, reese, slap and crunch set drive at all.
    p.drive = drive;
    return p;
}

Patch roundBassPatch(float cutoff) {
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

Patch reesePatch(float cutoff) {
    Patch p;
    p.wave = Wave::Saw;
    // No filterEnv or filterEnvOctaves is set here, so this filter sweep keeps Patch's defaults.
    p.unison = 3;
    p.detuneCents = 25.f;
    p.spread = 0.3f;
    p.subLevel = 0.5f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 1.4f;
    p.amp = {0.005f, 1.f, 0.9f, 0.08f};
    p.drive = 0.5f;
    return p;
}

Patch slapPatch() {
    Patch p;
    p.wave = Wave::Pulse;
    p.pulseWidth = 0.4f;
    p.subLevel = 0.5f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = 260.f;
    p.resonance = 1.8f;
    p.filterEnvOctaves = 3.f;
    p.filterEnv = {0.001f, 0.12f, 0.f, 0.05f};
    p.amp = {0.001f, 0.5f, 0.5f, 0.04f};
    p.drive = 0.3f;
    return p;
}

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

// Every note saturated on its own, so the chord stays clear instead of
// turning to mud.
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
    p.drive = 0.9f;
    return p;
}

Patch organPatch() {
    Patch p;
    p.wave = Wave::Additive;
    // Fundamental, octave, twelfth and fifteenth, a little of the higher ranks.
    p.harmonics = {1.f, 0.8f, 0.5f, 0.55f, 0.f, 0.3f, 0.f, 0.25f};
    p.unison = 2;
    p.detuneCents = 4.f;
    p.spread = 0.7f;
    p.amp = {0.04f, 1.f, 1.f, 0.35f};
    return p;
}

Patch choirPatch(float cutoff) {
    Patch p;
    p.wave = Wave::Additive;
    // The partials a sung vowel leans on.
    p.harmonics = {0.6f, 1.f, 0.8f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f};
    p.unison = 4;
    p.detuneCents = 18.f;
    p.spread = 0.9f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.amp = {0.25f, 2.f, 0.9f, 0.7f};
    p.vibratoCents = 12.f;
    p.vibratoHz = 5.f;
    p.vibratoDelay = 0.2f;
    return p;
}

Patch staccatoStringsPatch(float cutoff) {
    // It inherits pad's saw, spread, lowpass at `cutoff` and resonance 0.8. Only unison, detune
    // and the amp envelope are replaced.
    Patch p = padPatch(cutoff);
    p.unison = 3;
    p.detuneCents = 14.f;
    p.amp = {0.01f, 0.3f, 0.6f, 0.12f};
    return p;
}

Patch legatoStringsPatch(float cutoff, float attack) {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 4;
    p.detuneCents = 16.f;
    p.spread = 0.8f;
    p.filter = FilterMode::Lowpass;
    p.cutoff = cutoff;
    p.resonance = 0.7f;
    // `attack` becomes the amp's first value, the swell time the header names. vibratoHz is not
    // set, so it keeps its default.
    p.amp = {attack, 2.f, 0.85f, 0.8f};
    p.vibratoCents = 8.f;
    p.vibratoDelay = 0.4f;
    return p;
}

Patch electricPianoPatch(float decay) {
    Patch p;
    p.wave = Wave::Fm;
    p.fmRatio = 1.f;
    p.fmIndex = 2.4f;
    // The FM decay is tied to the amp's second value at 35%: decay 2.0 gives fmDecay 0.7 against
    // an amp value of 2.0, so one argument sets both times.
    p.fmDecay = decay * 0.35f;
    p.unison = 2;
    p.detuneCents = 5.f;
    p.spread = 0.5f;
    // The amp's third value is 0 here, as in pluck, bell, metal and hiss. Sustained voices such as
    // organ set it to 1.
    p.amp = {0.002f, decay, 0.f, 0.5f};
    return p;
}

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
    // Only lead (0.5) and brass (0.6) set keyTrack.
    p.keyTrack = 0.5f;
    p.amp = {0.006f, 0.8f, 0.75f, 0.18f};
    p.vibratoCents = 14.f;
    p.vibratoHz = 5.3f;
    p.vibratoDelay = 0.25f;
    return p;
}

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
    p.filterEnv = {0.06f, 0.6f, 0.45f, 0.3f};
    p.keyTrack = 0.6f;
    p.amp = {0.03f, 1.f, 0.8f, 0.25f};
    p.vibratoCents = 10.f;
    p.vibratoDelay = 0.35f;
    return p;
}

Patch flutePatch() {
    Patch p;
    p.wave = Wave::Additive;
    // Only four partials are given, against eight in organ and choir. Any extra are left to
    // Patch's handling of a shorter list.
    p.harmonics = {1.f, 0.3f, 0.12f, 0.05f};
    p.noiseLevel = 0.05f;
    p.amp = {0.08f, 1.5f, 0.8f, 0.4f};
    p.vibratoCents = 18.f;
    p.vibratoHz = 4.8f;
    p.vibratoDelay = 0.3f;
    return p;
}

Patch thereminPatch() {
    Patch p;
    p.wave = Wave::Sine;
    p.subLevel = 0.f;
    p.amp = {0.15f, 1.f, 0.9f, 0.5f};
    p.vibratoCents = 35.f;
    p.vibratoHz = 5.8f;
    p.vibratoDelay = 0.1f;
    // This is the only preset that sets pitchSemis and pitchTime.
    p.pitchSemis = -1.f;
    p.pitchTime = 0.08f;
    return p;
}

Patch bellPatch(float ratio, float index, float decay) {
    Patch p;
    p.wave = Wave::Fm;
    p.fmRatio = ratio;
    p.fmIndex = index;
    // Three values derive from `decay`. For example, decay 3 gives fmDecay 1.2, amp second value 3
    // and amp last value 1.2.
    p.fmDecay = decay * 0.4f;
    p.unison = 2;
    p.detuneCents = 6.f;
    p.spread = 0.6f;
    p.amp = {0.001f, decay, 0.f, decay * 0.4f};
    return p;
}

Patch metalPatch(float decay) {
    Patch p;
    p.wave = Wave::Fm;
    p.fmRatio = 1.41f;
    p.fmIndex = 5.f;
    // Both the FM decay and the amp's last value are half of `decay`: decay 2 gives 1 for each.
    p.fmDecay = decay * 0.5f;
    p.noiseLevel = 0.08f;
    p.amp = {0.001f, decay, 0.f, decay * 0.5f};
    return p;
}

Patch hissPatch() {
    Patch p;
    p.wave = Wave::Noise;
    // Only the two noise presets use a filter mode other than Lowpass.
    p.filter = FilterMode::Highpass;
    p.cutoff = 4000.f;
    p.resonance = 0.8f;
    p.amp = {0.005f, 0.18f, 0.f, 0.05f};
    return p;
}

Patch riserPatch(float seconds) {
    Patch p;
    p.wave = Wave::Noise;
    p.filter = FilterMode::Bandpass;
    p.cutoff = 300.f;
    p.resonance = 2.f;
    // 5 octaves is the widest filter sweep among these presets; the others go no higher than 3.
    p.filterEnvOctaves = 5.f;
    // Both envelopes take `seconds` as their first value, so the filter and the level rise over
    // the same time.
    p.filterEnv = {seconds, 0.1f, 1.f, 0.1f};
    p.amp = {seconds, 0.1f, 1.f, 0.05f};
    return p;
}

}  // namespace synth
