#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/Canvas.h"

// Pieces shared by the in-game pictures: hit flashes, procedural fire for
// the explosion strips, the enemy bullets and a little value noise.
namespace sprites {

using art::Canvas;
using art::Color;
using art::Rgb;

const double pi = 3.14159265358979323846;

// Smooth value noise in 0..1, the same on every run for a given seed.
double noise(double x, double y, uint32_t seed);
// Four octaves of it, still 0..1.
double fbm(double x, double y, uint32_t seed, int octaves = 4);
double smoothstep(double e0, double e1, double x);

// The hit-flash look: every opaque pixel pulled `amount` of the way to
// `tint`, keeping a little of its own shading so the shape still reads.
void lightUp(Canvas& c, const Color& tint, double amount);

// The invulnerable look of the hero: pale, cold and lit, with interlaced
// rows; `dither` leaves every other pixel out, a see-through ghost.
void ghost(Canvas& c, int phase, bool dither);

// Adds a feathered wing to the current path: from the shoulder at the
// origin out along x to `reach` (negative for the left wing), the leading
// edge toward +y, the way the creatures fly, and `feathers` ragged tips
// along the trailing edge. `lift` -1..1 bends the tip back or forward.
void featherWing(cairo_t* cr, double reach, double chord, double lift, int feathers);

// Path helpers and the two shadings most hulls use: lit across like a
// cylinder, or lit from the top down.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void fillAcross(cairo_t* cr, double x0, double x1, const Color& c, double light = 0.35);
void fillDown(cairo_t* cr, double y0, double y1, const Color& c, double light = 0.35);
// Leaves only a share of the pixels, in an even ordered pattern: how a
// keyed sprite fades in. `level` 0..1 is the share kept.
void ditherOut(Canvas& c, double level);

// ---- Explosions ------------------------------------------------------

struct BlastPalette {
    Color hot = art::hex(0xfffbe8);
    Color warm = art::hex(0xffd25a);
    Color fire = art::hex(0xff7a1e);
    Color ember = art::hex(0xa8202a);
    Color smoke = art::hex(0x5a4a66);
};

// One ball of fire in a blast, in units of half the frame's smaller side
// from its centre; it starts at `delay` (0..1 of the whole strip).
struct Puff {
    double x = 0, y = 0;
    double delay = 0;
    double size = 1;
};

struct BlastShape {
    std::vector<Puff> puffs;
    double stretchY = 1;  // taller than wide above 1
    double rise = 0.3;    // how far the smoke climbs over the strip
    double ring = 0;      // strength of the early shock ring
    int sparks = 0;
    double grain = 3.2;   // turbulence frequency
    double heat = 1;      // how long the fire keeps burning (higher: longer)
    uint32_t seed = 1;
};

// Draws `frames` frames side by side, frame k in the cell starting at
// x = k * cellW, each `frameW` x `frameH` centred in its cell. Pixels are
// either fully drawn or left clear, ready for a keyed writer.
void drawBlastStrip(Canvas& c, int frames, int cellW, int frameW, int frameH,
                    const BlastShape& shape, const BlastPalette& palette);
// A blast of `count` puffs scattered by `seed`, the first in the middle.
BlastShape scatteredBlast(uint32_t seed, int count, double spread, double stagger);

// ---- Enemy bullets ---------------------------------------------------

// A glowing orb with a dark rim, centred in the canvas: `pulse` 0 or 1
// picks the calm or the swollen image of the two-image animation.
struct OrbLook {
    Color core, body, rim;
};
void drawOrb(Canvas& c, const OrbLook& look, double radius, int pulse);

// The weapon that hurts an enemy, worn on its hull: the weapon's panel
// shape (A a fan of three needles, B four bars, C three bow waves) in the
// weapon's colour on a dark neutral badge `size` across, centred at
// (cx, cy). A plain badge says the weapon hurts it most; a badge framed in
// the weapon's colour says only that weapon hurts it at all.
enum class Weapon { A, B, C };
enum class Marker { Most, Only };
Color weaponColour(Weapon w);
void drawWeaponMarker(cairo_t* cr, double cx, double cy, double size, Weapon w, Marker kind = Marker::Most);

// Weapon C's shot: a bow wave, a flat arc bulging up, `width` across and
// centred at (cx, cy) on the arc's top. Wide and low, it reads as neither
// a needle nor a round bullet. Only the path; the caller strokes it.
void bowWavePath(cairo_t* cr, double cx, double cy, double width);

// What an enemy no weapon can hurt at the moment wears: a grey padlock
// with a dark outline, `h` tall, centred at (cx, cy).
void drawImmuneLock(cairo_t* cr, double cx, double cy, double h);

// A shot glancing off harmlessly: a star burst of grey-white rays. Grey
// says "nothing happened" beside every colour that means something; the
// spikes and the dark outline keep it from passing for a round bullet and
// let it read over the brightest bullets and scenery.
struct SparkBurst {
    double inner, outer;  // where the rays start and end, from the centre
    double width;         // of a ray, before its outline
    double turn;          // of the whole star, so it seems to spin apart
    double core;          // radius of the white centre, 0 for none
    double grey;          // 0 white, 1 the dimmest grey
};
void drawSparkBurst(cairo_t* cr, double cx, double cy, const SparkBurst& b);

}  // namespace sprites
