// The game's sound effects: the hero's three weapons and the enemies' shots,
// explosions from a popping drone to a dying boss, and the bosses' voices.
// Shots stay short and light because they fire every tenth of a second and
// cut each other off on one channel; explosions carry the weight.
#include <algorithm>
#include <cmath>
#include <functional>

#include "kit/AudioFiles.h"
#include "Generator.h"
#include "kit/Synth.h"

using namespace synth;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kLn1000 = 6.9077553f;

std::size_t framesOf(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

float t60(float t, float seconds) { return std::exp(-kLn1000 * t / seconds); }

// An exponential glide from a to b over `time`, then holding b.
double glide(double a, double b, double t, double time) {
    return a * std::pow(b / a, std::min(1.0, t / time));
}

// Loudness targets, each the loudest 50 ms of the sound (dBFS). Effects
// are levelled by how loud they strike the ear, not by their peaks: a
// thin zap and a thick burst at one peak differ by several dB to the ear.
// The shots fire all the time and sit lowest; the boss's volley a little
// above them; explosions rise in steps with their size; the voices sit
// with the big explosions; the graze stays under the shots it powers.
// Held fire sits a few LU under the music, as the sound test measures. The loudest
// peaks stay where they and the music together still fit under full scale.
constexpr float kShotDb = -26.5f;  // the hero's three weapons and every enemy's gun
constexpr float kBossVolleyDb = kShotDb + 4.f;
constexpr float kSmallExplosionDb = -23.5f;
constexpr float kHeroExplosionDb = kSmallExplosionDb + 3.f;
constexpr float kBossExplosionDb = kSmallExplosionDb + 6.f;
constexpr float kVoiceDb = -21.f;
constexpr float kGrazeDb = -31.f;
constexpr float kDeflectDb = -26.f;  // with the shots overall, well over them in its own band

void scaleToLoudness(Stereo& s, float db) {
    const float loudness = shortTermRmsDb(s);
    if (loudness < -120.f) return;
    const float g = dbToGain(db - loudness);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

// Filters out anything under hearing: a sound that leans to one side of
// zero wastes headroom and thumps when it starts and stops.
void removeDc(Stereo& s) {
    OnePole dcL, dcR;
    dcL.set(12.f);
    dcR.set(12.f);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        s.l[i] = dcL.highpass(s.l[i]);
        s.r[i] = dcR.highpass(s.r[i]);
    }
}

// Half a cosine from 0 to 1 over `frames`, from `at` forwards or backwards.
void fade(Stereo& s, std::size_t at, std::size_t frames, int direction) {
    for (std::size_t k = 0; k < frames; ++k) {
        const float x = static_cast<float>(k) / static_cast<float>(frames);
        const float g = 0.5f - 0.5f * std::cos(static_cast<float>(kTwoPi) * 0.5f * x);
        const std::size_t i = direction > 0 ? at + k : at - k;
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

// Removes any DC, fades the last `seconds` smoothly and trims what falls
// under hearing, and opens over a millisecond: every effect starts and
// ends at silence, so none clicks or carries dead air.
void finish(Stereo& s, float loudnessTargetDb, double fadeSeconds) {
    removeDc(s);
    scaleToLoudness(s, loudnessTargetDb);
    const float floor = dbToGain(-70.f);
    std::size_t end = s.frames();
    while (end > 0 && std::fabs(s.l[end - 1]) < floor && std::fabs(s.r[end - 1]) < floor) --end;
    s.resize(end);
    if (end == 0) return;
    fade(s, end - 1, std::min(end, framesOf(fadeSeconds)), -1);
    fade(s, 0, std::min(end, framesOf(0.001)), 1);
}

// Adds a room: the sound, then `tail` seconds more of reverb.
Stereo withRoom(const Stereo& dry, float wet, double tail, const ReverbSettings& room) {
    Stereo padded = dry;
    padded.resize(dry.frames() + framesOf(tail));
    Stereo out = padded;
    out.mix(reverb(padded, room), 0, wet, wet);
    return out;
}

// Fills a buffer from a per-frame function of time returning left and right.
Stereo render(double seconds, const std::function<void(double, float&, float&)>& sample) {
    Stereo s(framesOf(seconds));
    for (std::size_t i = 0; i < s.frames(); ++i) sample(static_cast<double>(i) / kRate, s.l[i], s.r[i]);
    return s;
}

// ---------------------------------------------------------------------------
// Shots

// Weapon A and every enemy's gun: three thin laser zaps a few milliseconds
// apart, left, centre and right, falling fast in pitch.
Stereo laserTriple() {
    Stereo out(framesOf(0.14));
    const double offsets[3] = {0.0, 0.016, 0.032};
    const float pans[3][2] = {{1.f, 0.45f}, {0.85f, 0.85f}, {0.45f, 1.f}};
    const double tops[3] = {2600.0, 3100.0, 2800.0};
    for (int z = 0; z < 3; ++z) {
        double phase = 0.0;
        Svf hp;
        hp.set(500.f, 0.7f);
        const Stereo zap = render(0.1, [&](double t, float& l, float& r) {
            const double hz = glide(tops[z], 520.0, t, 0.07);
            phase += hz / kRate;
            phase -= std::floor(phase);
            const float square = phase < 0.22 ? 1.f : -0.28f;
            hp.process(square);
            const float env = t60(static_cast<float>(t), 0.085f) * std::min(1.f, static_cast<float>(t) / 0.0008f);
            l = r = hp.high * env;
        });
        out.mix(zap, framesOf(offsets[z]), pans[z][0], pans[z][1]);
    }
    finish(out, kShotDb, 0.015);
    return out;
}

// Weapon B: four barrels in a quick rattle, each a tight pop with a
// little body, alternating sides.
Stereo rapidBurst() {
    Stereo out(framesOf(0.145));
    Rng rng(0x53484F54);
    for (int k = 0; k < 4; ++k) {
        Svf bp;
        bp.set(1500.f + 180.f * static_cast<float>(k % 2), 1.6f);
        double phase = 0.0;
        const Stereo pop = render(0.06, [&](double t, float& l, float& r) {
            const float tf = static_cast<float>(t);
            bp.process(rng.bipolar());
            phase += glide(420.0, 160.0, t, 0.03) / kRate;
            const float body = static_cast<float>(std::sin(kTwoPi * phase)) * t60(tf, 0.05f);
            const float crack = 2.2f * bp.band * t60(tf, 0.03f);
            l = r = (crack + 0.8f * body) * std::min(1.f, tf / 0.0005f);
        });
        const bool left = k % 2 == 0;
        out.mix(pop, framesOf(0.028 * k), left ? 1.f : 0.6f, left ? 0.6f : 1.f);
    }
    finish(out, kShotDb, 0.012);
    return out;
}

// Weapon C: a wide plasma whoosh, noise swept up through a resonant band
// with a low hum under it; each side has its own noise for width.
Stereo plasmaWhoosh() {
    Rng rng(0x504C534D);
    Svf bl, br;
    double hum = 0.0;
    Stereo out = render(0.14, [&](double t, float& l, float& r) {
        const float tf = static_cast<float>(t);
        const float centre = static_cast<float>(glide(700.0, 3200.0, t, 0.06) * (t > 0.06 ? glide(1.0, 0.5, t - 0.06, 0.08) : 1.0));
        bl.set(centre, 3.f);
        br.set(centre * 1.07f, 3.f);
        const float common = rng.bipolar();
        bl.process(0.6f * common + 0.4f * rng.bipolar());
        br.process(0.6f * common + 0.4f * rng.bipolar());
        hum += glide(230.0, 150.0, t, 0.1) / kRate;
        const float wobble = static_cast<float>(std::sin(kTwoPi * hum) + 0.3 * std::sin(2.0 * kTwoPi * hum));
        const float env = std::min(1.f, tf / 0.012f) * t60(tf, 0.14f);
        l = (1.3f * bl.band + 0.35f * wobble) * env;
        r = (1.3f * br.band + 0.35f * wobble) * env;
    });
    finish(out, kShotDb, 0.02);
    return out;
}

// The bosses' volley: a heavier, lower zap with a thump behind it.
Stereo bossVolley() {
    Rng rng(0x424F5353);
    double phase = 0.0, sub = 0.0;
    Svf lp, noise;
    noise.set(2500.f, 0.9f);
    Stereo out = render(0.28, [&](double t, float& l, float& r) {
        const float tf = static_cast<float>(t);
        const double hz = glide(900.0, 140.0, t, 0.16);
        phase += hz / kRate;
        phase -= std::floor(phase);
        sub += glide(150.0, 48.0, t, 0.08) / kRate;
        lp.set(static_cast<float>(glide(6000.0, 500.0, t, 0.2)), 1.8f);
        lp.process(static_cast<float>(2.0 * phase - 1.0));
        noise.process(rng.bipolar());
        const float zap = lp.low * t60(tf, 0.26f);
        const float thump = static_cast<float>(std::sin(kTwoPi * sub)) * t60(tf, 0.16f);
        const float hiss = noise.low * t60(tf, 0.07f);
        const float x = std::tanh(1.6f * (0.8f * zap + 0.9f * thump + 0.5f * hiss)) * std::min(1.f, tf / 0.001f);
        l = x;
        r = x;
    });
    finish(out, kBossVolleyDb, 0.03);
    return out;
}

// ---------------------------------------------------------------------------
// Explosions

struct Blast {
    float length = 0.5f;                  // T60 of the noise body
    float cutoffStart = 7000.f, cutoffEnd = 250.f, sweep = 0.3f;
    float thumpStart = 140.f, thumpEnd = 40.f, thumpLength = 0.3f, thump = 0.8f;
    float crackle = 40.f;                 // pops per second, thinning out
    float rumble = 0.f;                   // low, slowly wavering noise
    float rumbleLength = 1.f;
    float width = 0.6f;                   // 0 mono noise, 1 independent sides
    float drive = 1.5f;
};

Stereo blast(const Blast& b, std::uint64_t seed) {
    Rng rng(seed);
    const double seconds = std::max({b.length, b.thumpLength, b.rumble > 0.f ? b.rumbleLength : 0.f}) + 0.05;
    Svf lpL, lpR, rumbleL, rumbleR, crackBp;
    crackBp.set(3000.f, 0.8f);
    double thumpPhase = 0.0;
    float crackEnv = 0.f, crackSign = 1.f, waver = 0.f, waverTarget = 0.f;
    std::size_t i = 0;
    return render(seconds, [&](double t, float& l, float& r) {
        const float tf = static_cast<float>(t);
        if ((i++ & 7) == 0) {
            const float cutoff = static_cast<float>(glide(b.cutoffStart, b.cutoffEnd, t, b.sweep));
            lpL.set(cutoff, 0.9f);
            lpR.set(cutoff * 0.93f, 0.9f);
            rumbleL.set(140.f, 0.7f);
            rumbleR.set(125.f, 0.7f);
        }
        const float common = rng.bipolar();
        const float nl = (1.f - b.width) * common + b.width * rng.bipolar();
        const float nr = (1.f - b.width) * common + b.width * rng.bipolar();
        lpL.process(nl);
        lpR.process(nr);
        const float attack = std::min(1.f, tf / 0.002f);
        const float bodyEnv = attack * t60(tf, b.length) * (0.55f + 0.45f * std::exp(-tf / 0.04f));

        thumpPhase += glide(b.thumpStart, b.thumpEnd, t, b.thumpLength * 0.4) / kRate;
        const float thump = b.thump * static_cast<float>(std::sin(kTwoPi * thumpPhase)) * t60(tf, b.thumpLength) * attack;

        // Crackle: random sharp pops whose rate falls away with the fire.
        const float rate = b.crackle * t60(tf, b.length * 1.2f);
        if (rng.uniform() < rate / kRate) {
            crackEnv = 0.4f + 0.6f * rng.uniform();
            crackSign = rng.uniform() < 0.5f ? -1.f : 1.f;
        }
        crackEnv *= 0.992f;
        crackBp.process(rng.bipolar() * crackEnv);
        const float crack = 1.6f * crackBp.band;

        float rumble = 0.f, rumbleR2 = 0.f;
        if (b.rumble > 0.f) {
            if ((i & 2047) == 0) waverTarget = rng.uniform();
            waver += (waverTarget - waver) * 0.0004f;
            rumbleL.process(rng.bipolar());
            rumbleR.process(rng.bipolar());
            const float env = std::min(1.f, tf / 0.05f) * t60(tf, b.rumbleLength) * (0.6f + 0.4f * waver);
            rumble = 2.2f * b.rumble * rumbleL.low * env;
            rumbleR2 = 2.2f * b.rumble * rumbleR.low * env;
        }
        const float pl = crackSign > 0.f ? 1.f : 0.5f, pr = crackSign > 0.f ? 0.5f : 1.f;
        l = std::tanh(b.drive * (1.4f * lpL.low * bodyEnv + thump + crack * pl + rumble)) / b.drive;
        r = std::tanh(b.drive * (1.4f * lpR.low * bodyEnv + thump + crack * pr + rumbleR2)) / b.drive;
    });
}

ReverbSettings room(float size, float damping) {
    ReverbSettings s;
    s.size = size;
    s.damping = damping;
    s.predelay = 0.015f;
    return s;
}

// A drone or gunship popping: short, bright at first, quickly dull.
Stereo smallExplosion() {
    Blast b;
    b.length = 0.6f;
    b.cutoffStart = 8000.f;
    b.cutoffEnd = 300.f;
    b.sweep = 0.3f;
    b.thumpStart = 170.f;
    b.thumpEnd = 55.f;
    b.thumpLength = 0.28f;
    b.thump = 0.7f;
    b.crackle = 60.f;
    Stereo s = blast(b, 0x4558504C);
    finish(s, kSmallExplosionDb, 0.08);
    return s;
}

// The hero's ship: a heavier blast with a deep thump, a longer roar and
// a falling whine as the engine dies.
Stereo heroExplosion() {
    Blast b;
    b.length = 1.2f;
    b.cutoffStart = 9000.f;
    b.cutoffEnd = 180.f;
    b.sweep = 0.7f;
    b.thumpStart = 120.f;
    b.thumpEnd = 34.f;
    b.thumpLength = 0.7f;
    b.thump = 1.f;
    b.crackle = 70.f;
    b.rumble = 0.5f;
    b.rumbleLength = 1.2f;
    b.width = 0.8f;
    Stereo s = blast(b, 0x4845524F);
    double phase = 0.0;
    const Stereo whine = render(0.7, [&](double t, float& l, float& r) {
        phase += glide(1400.0, 180.0, t, 0.6) / kRate;
        const float tri = static_cast<float>(2.0 * std::fabs(2.0 * (phase - std::floor(phase)) - 1.0) - 1.0);
        l = r = 0.12f * tri * t60(static_cast<float>(t), 0.6f) * std::min(1.f, static_cast<float>(t) / 0.01f);
    });
    s.mix(whine, framesOf(0.02), 1.f, 1.f);
    finish(s, kHeroExplosionDb, 0.15);
    return s;
}

// The cave insects burst wetly: a resonant pop that drops like a bubble,
// with a short splash of noise.
Stereo wetPop() {
    Rng rng(0x4C49424C);
    Svf res, splash;
    splash.set(2200.f, 0.8f);
    std::size_t i = 0;
    Stereo s = render(0.45, [&](double t, float& l, float& r) {
        const float tf = static_cast<float>(t);
        if ((i++ & 3) == 0) res.set(static_cast<float>(glide(1800.0, 200.0, t, 0.16)), 7.f);
        const float impulse = tf < 0.003f ? 0.6f * rng.bipolar() : 0.25f * rng.bipolar();
        res.process(impulse * 3.f);
        splash.process(rng.bipolar());
        const float pop = res.band * t60(tf, 0.35f);
        const float hiss = splash.low * t60(tf, 0.3f) * std::min(1.f, tf / 0.01f);
        l = 2.4f * pop + 0.35f * hiss;
        r = 2.4f * pop + 0.3f * hiss;
    });
    Blast b;
    b.length = 0.45f;
    b.cutoffStart = 5000.f;
    b.cutoffEnd = 300.f;
    b.sweep = 0.25f;
    b.thumpStart = 200.f;
    b.thumpEnd = 70.f;
    b.thumpLength = 0.22f;
    b.thump = 0.5f;
    b.crackle = 25.f;
    s.mix(blast(b, 0x504F5021), 0, 0.7f, 0.7f);
    finish(s, kSmallExplosionDb, 0.08);
    return s;
}

// A boss going down: a chain of blasts spreading across the field over a
// long, wavering rumble, and debris crackling to the end.
Stereo bossExplosion() {
    Blast rumble;
    rumble.length = 1.6f;
    rumble.cutoffStart = 6000.f;
    rumble.cutoffEnd = 120.f;
    rumble.sweep = 1.2f;
    rumble.thumpStart = 90.f;
    rumble.thumpEnd = 28.f;
    rumble.thumpLength = 1.1f;
    rumble.thump = 1.f;
    rumble.crackle = 90.f;
    rumble.rumble = 0.8f;
    rumble.rumbleLength = 2.0f;
    rumble.width = 0.9f;
    Stereo s = blast(rumble, 0x424F4F4D);
    struct Hit { double at; float left, right, size; };
    const Hit hits[] = {{0.18, 1.f, 0.5f, 0.5f}, {0.36, 0.5f, 1.f, 0.6f}, {0.6, 0.8f, 0.8f, 0.8f}, {0.95, 1.f, 0.7f, 0.5f}};
    std::uint64_t seed = 0xB0;
    for (const Hit& h : hits) {
        Blast b;
        b.length = 0.35f + 0.3f * h.size;
        b.cutoffStart = 8000.f;
        b.cutoffEnd = 250.f;
        b.sweep = 0.3f;
        b.thumpStart = 130.f;
        b.thumpEnd = 40.f;
        b.thumpLength = 0.3f + 0.2f * h.size;
        b.thump = 0.9f;
        b.crackle = 50.f;
        s.resize(std::max(s.frames(), framesOf(h.at) + framesOf(b.length + 0.1)));
        s.mix(blast(b, ++seed), framesOf(h.at), 0.75f * h.left, 0.75f * h.right);
    }
    s = withRoom(s, 0.3f, 0.4, room(0.86f, 0.7f));
    finish(s, kBossExplosionDb, 0.4);
    return s;
}

// ---------------------------------------------------------------------------
// Voices

Stereo voiceInRoom(const Stereo& dry, float wet, double tail, const ReverbSettings& r, float loudness) {
    Stereo s = withRoom(dry, wet, tail, r);
    finish(s, loudness, 0.15);
    return s;
}

// Stage 1's boss: a deep "mwa-ha-ha-ha-ha", each "ha" lower, shorter and
// softer than the one before, the way a laugh runs out of breath.
Stereo evilLaugh() {
    Voice v;
    v.formantScale = 0.88f;
    v.breathiness = 0.12f;
    v.jitter = 0.015f;
    v.growl = 0.25f;
    Syllable mwa;
    mwa.start = 0.0;
    mwa.length = 0.32;
    mwa.pitchStart = 120.f;
    mwa.pitchEnd = 150.f;
    mwa.vowel = vowelU();
    mwa.vowelEnd = vowelA();
    mwa.attack = 0.04f;
    mwa.release = 0.06f;
    v.syllables.push_back(mwa);
    double at = 0.46;
    float pitch = 158.f, level = 1.f, length = 0.13f;
    for (int k = 0; k < 6; ++k) {
        Syllable ha;
        ha.start = at;
        ha.breath = 0.05;
        ha.breathLevel = 0.22f;
        ha.fall = 0.7f;
        ha.length = length;
        ha.pitchStart = pitch;
        ha.pitchEnd = pitch * 0.86f;
        ha.vowel = vowelA();
        ha.level = level;
        ha.attack = 0.012f;
        ha.release = 0.05f;
        v.syllables.push_back(ha);
        at += ha.breath + length + 0.07 + 0.015 * k;
        pitch *= 0.92f;
        level *= 0.9f;
        length *= 0.96f;
    }
    return voiceInRoom(renderVoice(v, 0x52495245), 0.15f, 0.5, room(0.65f, 0.5f), kVoiceDb);
}

// Ring modulation turns a voice into a machine's.
void ringModulate(Stereo& s, double hz, float depth) {
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float m = 1.f - depth + depth * static_cast<float>(std::sin(kTwoPi * hz * static_cast<double>(i) / kRate));
        s.l[i] *= m;
        s.r[i] *= m;
    }
}

// Stage 2's armoured machine (and stage 7's): a metallic roar rising and
// falling, ringing like a voice through a steel hull.
Stereo machineRoar() {
    Voice v;
    v.formantScale = 0.75f;
    v.breathiness = 0.25f;
    v.jitter = 0.03f;
    v.growl = 0.6f;
    Syllable roar;
    roar.breath = 0.08;
    roar.length = 1.1;
    roar.pitchStart = 62.f;
    roar.pitchEnd = 48.f;
    roar.vowel = vowelO();
    roar.vowelEnd = vowelA();
    roar.attack = 0.12f;
    roar.release = 0.3f;
    v.syllables.push_back(roar);
    Stereo s = renderVoice(v, 0x524F4152);
    ringModulate(s, 87.0, 0.55f);
    // A hull resonance under it.
    double phase = 0.0;
    const Stereo hum = render(1.4, [&](double t, float& l, float& r) {
        phase += glide(55.0, 41.0, t, 1.2) / kRate;
        const float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        const float env = std::min(1.f, static_cast<float>(t) / 0.15f) * t60(static_cast<float>(t), 1.4f);
        l = 0.25f * saw * env;
        r = 0.25f * saw * env;
    });
    s.resize(std::max(s.frames(), hum.frames()));
    s.mix(hum, 0, 1.f, 1.f);
    return voiceInRoom(s, 0.5f, 0.8, room(0.84f, 0.5f), kVoiceDb);
}

// Stage 3's cave beast: a low bellow that opens from "oo" to "ah", rolling
// back off the cave walls.
Stereo caveBellow() {
    Voice v;
    v.formantScale = 0.62f;
    v.breathiness = 0.3f;
    v.jitter = 0.04f;
    v.growl = 0.75f;
    v.vibratoCents = 40.f;
    v.vibratoHz = 7.f;
    Syllable a;
    a.breath = 0.15;
    a.length = 1.3;
    a.pitchStart = 58.f;
    a.pitchEnd = 72.f;
    a.vowel = vowelU();
    a.vowelEnd = vowelA();
    a.attack = 0.2f;
    a.release = 0.35f;
    v.syllables.push_back(a);
    Stereo dry = renderVoice(v, 0x43415645);
    DelaySettings echo;
    echo.seconds = 0.31;
    echo.feedback = 0.45f;
    echo.lowpass = 2200.f;
    echo.highpass = 120.f;
    dry.resize(dry.frames() + framesOf(1.2));
    Stereo s = dry;
    s.mix(pingPongDelay(dry, echo), 0, 0.7f, 0.7f);
    return voiceInRoom(s, 0.6f, 0.3, room(0.9f, 0.3f), kVoiceDb);
}

// Stage 4's phantom, which fades into being: a cold synthetic voice that
// steps down "ee-ah-oo" in a machine's monotone, over a rising shimmer.
Stereo phantomVoice() {
    Voice v;
    v.formantScale = 1.05f;
    v.breathiness = 0.05f;
    v.jitter = 0.f;
    const std::vector<Formant> vowels[3] = {vowelI(), vowelA(), vowelO()};
    const float pitches[3] = {196.f, 175.f, 131.f};
    for (int k = 0; k < 3; ++k) {
        Syllable s;
        s.start = 0.35 * k;
        s.length = k == 2 ? 0.6 : 0.28;
        s.pitchStart = s.pitchEnd = pitches[k];
        s.vowel = vowels[k];
        s.attack = 0.02f;
        s.release = k == 2 ? 0.25f : 0.05f;
        v.syllables.push_back(s);
    }
    Stereo voice = renderVoice(v, 0x50484E54);
    ringModulate(voice, 30.0, 0.3f);
    double p1 = 0.0, p2 = 0.0;
    const Stereo shimmer = render(1.5, [&](double t, float& l, float& r) {
        p1 += glide(400.0, 1600.0, t, 1.4) / kRate;
        p2 += glide(404.0, 1612.0, t, 1.4) / kRate;
        const float env = 0.12f * std::min(1.f, static_cast<float>(t) / 0.8f) * t60(static_cast<float>(std::max(0.0, t - 0.9)), 0.5f);
        l = env * static_cast<float>(std::sin(kTwoPi * p1));
        r = env * static_cast<float>(std::sin(kTwoPi * p2));
    });
    voice.resize(std::max(voice.frames(), shimmer.frames()));
    voice.mix(shimmer, 0, 1.f, 1.f);
    DelaySettings echo;
    echo.seconds = 0.18;
    echo.feedback = 0.4f;
    voice.resize(voice.frames() + framesOf(0.8));
    Stereo s = voice;
    s.mix(pingPongDelay(voice, echo), 0, 0.5f, 0.5f);
    return voiceInRoom(s, 0.45f, 0.3, room(0.85f, 0.3f), kVoiceDb);
}

// Stage 5's tall machine assembling itself: servo whirrs and clanks
// locking into place, then a power-up hum that swells and settles.
Stereo assemblyMachine() {
    Stereo s(framesOf(2.0));
    Rng rng(0x41535342);
    const double clanks[4] = {0.0, 0.28, 0.5, 0.78};
    for (int k = 0; k < 4; ++k) {
        // Whirr: a buzzy rising servo.
        double phase = 0.0;
        Svf bp;
        bp.set(1200.f, 2.f);
        const Stereo whirr = render(0.2, [&](double t, float& l, float& r) {
            phase += glide(300.0 + 60.0 * k, 700.0 + 90.0 * k, t, 0.2) / kRate;
            bp.process(static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0));
            const float env = std::min(1.f, static_cast<float>(t) / 0.03f) * (1.f - static_cast<float>(t) / 0.2f);
            l = r = 0.5f * bp.band * env;
        });
        s.mix(whirr, framesOf(clanks[k]), k % 2 ? 0.6f : 1.f, k % 2 ? 1.f : 0.6f);
        // Clank: inharmonic metal struck at the end of the move.
        Patch metal;
        metal.wave = Wave::Fm;
        metal.fmRatio = 1.41f;
        metal.fmIndex = 4.f;
        metal.fmDecay = 0.2f;
        metal.amp = {0.001f, 0.45f, 0.f, 0.3f};
        metal.noiseLevel = 0.15f;
        s.mix(renderNote(metal, 180.0 + 40.0 * k, 0.3, 0.8f, rng.next()), framesOf(clanks[k] + 0.19), 0.8f, 0.8f);
        s.mix(renderDrum(Drum::Kick, 0.6f, rng.next(), 1.4f, 0.3f), framesOf(clanks[k] + 0.19), 0.7f, 0.7f);
    }
    double hum = 0.0;
    const Stereo power = render(1.0, [&](double t, float& l, float& r) {
        hum += glide(40.0, 110.0, t, 0.5) / kRate;
        const float env = std::min(1.f, static_cast<float>(t) / 0.3f) * t60(static_cast<float>(std::max(0.0, t - 0.5)), 0.5f);
        const double ph = hum - std::floor(hum);
        const float x = static_cast<float>(std::sin(kTwoPi * ph) + 0.4 * std::sin(2.0 * kTwoPi * ph) + 0.2 * std::sin(3.0 * kTwoPi * ph));
        l = r = 0.35f * x * env;
    });
    s.mix(power, framesOf(0.95), 1.f, 1.f);
    return voiceInRoom(s, 0.35f, 0.5, room(0.78f, 0.5f), kVoiceDb);
}

// Stage 6's floating creature: an alien warble, a high keening "ee" that
// bends down into a throaty "oo" with a fast tremble.
Stereo alienWarble() {
    Voice v;
    v.formantScale = 1.35f;
    v.breathiness = 0.15f;
    v.jitter = 0.02f;
    v.vibratoCents = 120.f;
    v.vibratoHz = 11.f;
    Syllable a;
    a.breath = 0.03;
    a.length = 0.5;
    a.pitchStart = 620.f;
    a.pitchEnd = 880.f;
    a.vowel = vowelI();
    a.vowelEnd = vowelE();
    a.attack = 0.05f;
    a.release = 0.05f;
    v.syllables.push_back(a);
    Syllable b;
    b.start = 0.56;
    b.length = 0.7;
    b.pitchStart = 880.f;
    b.pitchEnd = 240.f;
    b.vowel = vowelE();
    b.vowelEnd = vowelU();
    b.attack = 0.01f;
    b.release = 0.25f;
    v.syllables.push_back(b);
    Stereo s = renderVoice(v, 0x414C494E);
    ringModulate(s, 190.0, 0.25f);
    DelaySettings echo;
    echo.seconds = 0.12;
    echo.feedback = 0.5f;
    echo.lowpass = 5000.f;
    s.resize(s.frames() + framesOf(0.8));
    Stereo out = s;
    out.mix(pingPongDelay(s, echo), 0, 0.6f, 0.6f);
    return voiceInRoom(out, 0.5f, 0.3, room(0.85f, 0.25f), kVoiceDb);
}

// Stage 8's colossus: a huge brass horn blast over a sub-bass swell, the
// sound of something too big to be there.
Stereo colossusHorn() {
    Stereo s(framesOf(2.4));
    Patch horn;
    horn.wave = Wave::Saw;
    horn.unison = 3;
    horn.detuneCents = 18.f;
    horn.spread = 0.7f;
    horn.filter = FilterMode::Lowpass;
    horn.cutoff = 380.f;
    horn.resonance = 1.2f;
    horn.filterEnvOctaves = 2.2f;
    horn.filterEnv = {0.25f, 1.2f, 0.4f, 0.6f};
    horn.amp = {0.12f, 2.f, 0.8f, 0.7f};
    horn.pitchSemis = -2.f;
    horn.pitchTime = 0.12f;
    horn.drive = 0.6f;
    horn.vibratoCents = 8.f;
    horn.vibratoDelay = 0.5f;
    const double notes[3] = {36.0, 43.0, 48.0};  // C, G, C: an open fifth and octave
    for (int k = 0; k < 3; ++k)
        s.mix(renderNote(horn, midiToHz(notes[k]), 1.4, 0.9f, 0x484F524E + k), 0, 1.f, 1.f);
    double sub = 0.0;
    const Stereo swell = render(2.0, [&](double t, float& l, float& r) {
        sub += 32.7 / kRate;
        const float env = std::min(1.f, static_cast<float>(t) / 0.4f) * t60(static_cast<float>(std::max(0.0, t - 1.0)), 1.0f);
        l = r = 0.6f * static_cast<float>(std::sin(kTwoPi * sub)) * env;
    });
    s.mix(swell, 0, 1.f, 1.f);
    s.mix(renderDrum(Drum::Crash, 0.5f, 0x43524153, 0.6f, 0.8f), 0, 0.6f, 0.6f);
    s.mix(renderDrum(Drum::Tom, 1.f, 0x544F4D21, 0.5f, 2.f), 0, 0.9f, 0.9f);
    return voiceInRoom(s, 0.5f, 0.6, room(0.9f, 0.4f), kVoiceDb);
}

// The last boss: a slow, cold "heh... heh... ha-ha-ha", two voices an
// octave apart, echoing as if from everywhere.
Stereo lastLaugh() {
    Voice v;
    v.formantScale = 0.95f;
    v.breathiness = 0.2f;
    v.jitter = 0.01f;
    v.growl = 0.15f;
    struct Beat { double at, length; float pitch, level; bool eh; };
    const Beat beats[] = {{0.0, 0.16, 190.f, 0.8f, true}, {0.5, 0.16, 180.f, 0.8f, true},
                          {1.0, 0.12, 210.f, 1.f, false}, {1.2, 0.12, 196.f, 0.9f, false},
                          {1.4, 0.12, 180.f, 0.8f, false}, {1.6, 0.22, 160.f, 0.7f, false}};
    for (const Beat& b : beats) {
        Syllable s;
        s.start = b.at;
        s.breath = 0.05;
        s.length = b.length;
        s.pitchStart = b.pitch;
        s.pitchEnd = b.pitch * 0.85f;
        s.vowel = b.eh ? vowelE() : vowelA();
        s.level = b.level;
        s.release = 0.06f;
        v.syllables.push_back(s);
    }
    Stereo high = renderVoice(v, 0x4C415354);
    Voice low = v;
    low.formantScale = 0.7f;
    low.growl = 0.5f;
    for (Syllable& s : low.syllables) {
        s.pitchStart *= 0.5f;
        s.pitchEnd *= 0.5f;
    }
    Stereo s = renderVoice(low, 0x4C415355);
    s.resize(std::max(s.frames(), high.frames()) + framesOf(1.2));
    s.mix(high, 0, 0.55f, 0.45f);
    DelaySettings echo;
    echo.seconds = 0.25;
    echo.feedback = 0.45f;
    echo.lowpass = 3000.f;
    Stereo out = s;
    out.mix(pingPongDelay(s, echo), 0, 0.6f, 0.6f);
    return voiceInRoom(out, 0.6f, 0.3, room(0.9f, 0.35f), kVoiceDb);
}

// ---------------------------------------------------------------------------
// Cues: short, heard through the shots and the music.

// A graze: air brushing past the hull, a soft rising swish with a faint
// glint on top.
Stereo grazeSwish() {
    Rng rng(0x4752415A);
    Svf bp;
    double phase = 0.0;
    Stereo out = render(0.13, [&](double t, float& l, float& r) {
        const float tf = static_cast<float>(t);
        bp.set(static_cast<float>(glide(1800.0, 5200.0, t, 0.11)), 2.2f);
        bp.process(rng.bipolar());
        phase += glide(2400.0, 3600.0, t, 0.1) / kRate;
        phase -= std::floor(phase);
        const float env = std::min(1.f, tf / 0.02f) * t60(tf, 0.11f);
        const float glint = 0.25f * static_cast<float>(std::sin(kTwoPi * phase));
        l = (bp.band * 0.9f + glint) * env;
        r = (bp.band * 0.7f + glint) * env;
    });
    finish(out, kGrazeDb, 0.03);
    return out;
}

// A shot that does no harm: a hard, bright tink, metal on armour. Its
// partials sit above where the guns carry their weight, so it cuts
// through a volley without being loud overall.
Stereo deflectTink() {
    Rng rng(0x54494E4B);
    Svf click;
    click.set(9000.f, 1.5f);
    Stereo out = render(0.1, [&](double t, float& l, float& r) {
        const float tf = static_cast<float>(t);
        const float ring = static_cast<float>(std::sin(kTwoPi * 5400.0 * t) * t60(tf, 0.09f) +
                                              0.7 * std::sin(kTwoPi * 7930.0 * t) * t60(tf, 0.06f) +
                                              0.45 * std::sin(kTwoPi * 10150.0 * t) * t60(tf, 0.04f));
        click.process(rng.bipolar());
        const float strike = click.band * t60(tf, 0.006f);
        const float onset = std::min(1.f, tf / 0.0004f);
        l = (ring + 0.8f * strike) * onset;
        r = (ring * 0.9f + 0.8f * strike) * onset;
    });
    finish(out, kDeflectDb, 0.02);
    return out;
}

}  // namespace

void generateSoundEffects(const std::string& root) {
    saveWav(root, "Sound/Graze.wav", grazeSwish());
    saveWav(root, "Sound/Deflect.wav", deflectTink());
    saveWav(root, "Sound/Shot1.wav", laserTriple());
    saveWav(root, "Sound/Shot3.wav", rapidBurst());
    saveWav(root, "Sound/Shot4.wav", plasmaWhoosh());
    saveWav(root, "Sound/Shot2.wav", bossVolley());
    saveWav(root, "Sound/explosion1.wav", smallExplosion());
    saveWav(root, "Sound/explosion12.wav", wetPop());
    saveWav(root, "Sound/Explosion1_UP.wav", heroExplosion());
    saveWav(root, "Sound/Explosion_Boss.wav", bossExplosion());
    saveWav(root, "Sound/Rire1.wav", evilLaugh());
    saveWav(root, "Sound/Boss2.wav", machineRoar());
    saveWav(root, "Sound/Boss3.wav", caveBellow());
    saveWav(root, "Sound/Boss4.wav", phantomVoice());
    saveWav(root, "Sound/Boss5.wav", assemblyMachine());
    saveWav(root, "Sound/Boss6.wav", alienWarble());
    saveWav(root, "Sound/Boss7.wav", colossusHorn());
    saveWav(root, "Sound/Boss9.wav", lastLaugh());
}
