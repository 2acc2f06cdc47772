/*
 * Draws game sprites procedurally. Seeded value noise and fbm feed an explosion renderer that
 * works out every pixel of a multi-frame strip from a BlastShape built by scatteredBlast.
 * Per-pixel passes over a Canvas (lightUp, ghost, ditherOut) recolour or clear existing art. The
 * cairo helpers come in two kinds: featherWing, ellipsePath and bowWavePath only build paths for
 * the caller to fill or stroke, while fillAcross and fillDown paint and consume the current path.
 * The icon routines (orb, weapon marker, lock, spark burst) draw complete shapes. All randomness
 * comes from seeds, so equal seeds give equal images.
 */
#include "kit/SpriteKit.h"

#include <algorithm>
#include <cmath>
#include "kit/Palette.h"

namespace sprites {

using namespace art;

namespace {

// Mixes x, y and seed through integer multiplies, a rotate and xor-shifts. It keeps the low 24
// bits and divides by 2^24, so the result lies in [0, 1).
double hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9e3779b1u;
    h ^= uint32_t(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xc2b2ae35u;
    h *= 0x27d4eb2fu;
    h ^= h >> 15;
    h *= 0x165667b1u;
    h ^= h >> 13;
    return (h & 0xffffff) / double(0x1000000);
}

// Cubic ease with zero slope at both ends: 0 maps to 0, 1 to 1 and 0.5 to 0.5. This hides the
// lattice seams in noise().
double fade(double t) { return t * t * (3 - 2 * t); }

}  // namespace

// Value noise: the hashed values at the four surrounding lattice corners are blended bilinearly
// with faded weights, so the result stays in [0, 1). At an integer point it returns that corner's
// hash exactly. floor() keeps negative inputs in the right cell, so -0.5 falls in cell -1.
double noise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = fade(x - fx), ty = fade(y - fy);
    const double a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
    const double c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

// Sums octaves at halving weight. For 3 octaves the weights are 1, 0.5 and 0.25, summing to 1.75,
// and dividing by that keeps the result in [0, 1). Each octave gets its own seed, and a 2.03 scale
// plus offset, so the layers do not line up at the origin.
double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(x, y, seed + uint32_t(o) * 101u) * amp;
        weight += amp;
        amp *= 0.5;
        x = x * 2.03 + 17.1;
        y = y * 2.03 - 9.7;
    }
    return sum / weight;
}

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

void lightUp(Canvas& c, const Color& tint, double amount) {
    c.mapPixels([&](int, int, const Color& p) {
        // Pixels under half alpha stay as they are, so transparent surroundings and soft edges are
        // not tinted. Tinted pixels are forced fully opaque.
        if (p.a < 0.5) return p;
        Color o = mix(p, tint, amount);
        o.a = 1;
        return o;
    });
}

void ghost(Canvas& c, int phase, bool dither) {
    const int w = c.width(), h = c.height();
    // The opacity mask is captured before any recolouring, so the edge tests below see the
    // original silhouette.
    std::vector<uint8_t> solid(size_t(w) * h);
    c.mapPixels([&](int x, int y, const Color& p) {
        solid[size_t(y) * w + x] = p.a >= 0.5;
        return p;
    });
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && solid[size_t(y) * w + x];
    };
    const Color ice = hex(0xd8fbff), white = hex(0xffffff), cold = hex(0x4aa8ff);
    c.mapPixels([&](int x, int y, const Color& p) {
        if (!at(x, y)) return transparent;
        // Any solid pixel with a 4-neighbour that is clear or off the canvas becomes the white
        // outline.
        const bool edge = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
        if (edge) return white;
        // Checkerboard holes that swap with each step of `phase`.
        if (dither && ((x + y + phase) & 1)) return transparent;
        // Keep the ship's own shading, recoloured from cold blue to white.
        const double lum = 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
        // Luminance 0.25 lands halfway from cold to ice, and 0.75 halfway from ice to white.
        Color o = lum < 0.5 ? mix(cold, ice, lum / 0.5) : mix(ice, white, (lum - 0.5) / 0.5);
        // Every other row is pulled 30% toward cold, as scanlines that shift with `phase`.
        if ((y + phase) & 1) o = mix(o, cold, 0.3);
        o.a = 1;
        return o;
    });
}

// Builds a closed wing outline from the origin without filling it. L scales x and C scales y.
// `lift` moves the tip up, to y = (-0.35 - 0.7·lift)·C. The trailing edge runs back from tip to
// root in `feathers` notches, each midpoint dropped 0.28·C. With feathers 0 the path simply
// closes.
void featherWing(cairo_t* cr, double L, double C, double lift, int feathers) {
    cairo_move_to(cr, 0, 0.25 * C);
    cairo_curve_to(cr, 0.3 * L, 0.45 * C, 0.45 * L, (0.5 - lift * 0.2) * C, 0.55 * L,
                   (0.35 - lift * 0.3) * C);
    const double tipX = L, tipY = (-0.35 - lift * 0.7) * C;
    cairo_curve_to(cr, 0.75 * L, (0.2 - lift * 0.5) * C, 0.9 * L, (-0.1 - lift * 0.6) * C, tipX,
                   tipY);
    const double rootX = 0.04 * L, rootY = -0.7 * C;
    for (int k = 1; k <= feathers; ++k) {
        const double a = double(k - 1) / feathers, b = double(k) / feathers;
        const double m = (a + b) / 2;
        cairo_line_to(cr, tipX + (rootX - tipX) * m, tipY + (rootY - tipY) * m + 0.28 * C);
        cairo_line_to(cr, tipX + (rootX - tipX) * b, tipY + (rootY - tipY) * b);
    }
    cairo_close_path(cr);
}

// Draws a unit circle under a translate and scale. cairo keeps path points in device space, so the
// restore drops the transform but keeps the ellipse. new_sub_path avoids a joining line from any
// current point.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

// Paints the current path with a horizontal gradient: dark at both ends and lightened by `light`
// at 40% across.
void fillAcross(cairo_t* cr, double x0, double x1, const Color& c, double light) {
    setLinear(cr, x0, 0, x1, 0,
              {{0, scaled(c, 0.55)}, {0.4, mix(c, hex(0xffffff), light)}, {1, scaled(c, 0.5)}});
    cairo_fill(cr);
}

void fillDown(cairo_t* cr, double y0, double y1, const Color& c, double light) {
    // A vertical gradient from lightened at y0 to half-brightness at y1. It fills and consumes the
    // current path.
    setLinear(cr, 0, y0, 0, y1, {{0, mix(c, hex(0xffffff), light)}, {1, scaled(c, 0.5)}});
    cairo_fill(cr);
}

void ditherOut(Canvas& c, double level) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    c.mapPixels([&](int x, int y, const Color& p) {
        // Ordered 4×4 Bayer threshold. Level 0 clears everything and level 1 keeps everything.
        // Level 0.5 keeps the eight cells whose value is below 7.5.
        return (bayer[y & 3][x & 3] + 0.5) / 16.0 < level ? p : transparent;
    });
}

// ---- Explosions ------------------------------------------------------

BlastShape scatteredBlast(uint32_t seed, int count, double spread, double stagger) {
    BlastShape s;
    s.seed = seed;
    Rng rng(seed);
    // A central puff with no delay always comes first, so a count of 1 or less yields just that
    // puff.
    s.puffs.push_back({0, 0, 0, 0.62});
    for (int i = 1; i < count; ++i) {
        // The square root spreads points evenly over the disc's area. The 0.15 floor keeps every
        // puff at least 0.387·spread from the centre.
        const double a = rng.range(0, 2 * pi), r = spread * std::sqrt(rng.range(0.15, 1.0));
        Puff p;
        p.x = std::cos(a) * r;
        p.y = std::sin(a) * r;
        p.delay = stagger * rng.range(0.1, 1.0);
        p.size = rng.range(0.3, 0.5);
        s.puffs.push_back(p);
    }
    return s;
}

namespace {

// Piecewise ramp smoke→ember→fire→warm→hot at thresholds 0.32, 0.58 and 0.85; hot is fully reached
// only at 1.15. For example, heat 0.7 gives 44% of the way from fire to warm. Below 0.15 it stays
// at the smoke-ember half-mix.
Color fireRamp(double heat, const BlastPalette& p) {
    if (heat > 0.85) return mix(p.warm, p.hot, std::min(1.0, (heat - 0.85) / 0.3));
    if (heat > 0.58) return mix(p.fire, p.warm, (heat - 0.58) / 0.27);
    if (heat > 0.32) return mix(p.ember, p.fire, (heat - 0.32) / 0.26);
    return mix(mix(p.smoke, p.ember, 0.5), p.ember, std::max(0.0, (heat - 0.15) / 0.17));
}

}  // namespace

// The canvas holds frames side by side in cells cellW wide. Each frame is frameW×frameH, centred
// across its cell and aligned to the top. t runs from 0 to 1 over the frames, and coordinates are
// scaled so one unit is half the smaller frame side.
void drawBlastStrip(Canvas& c, int frames, int cellW, int frameW, int frameH,
                    const BlastShape& shape, const BlastPalette& palette) {
    struct Spark {
        double angle, speed, life;
    };
    std::vector<Spark> sparks;
    // Seeded as seed·7+3, which can never equal seed, so the sparks do not replay scatteredBlast's
    // random sequence.
    Rng rng(shape.seed * 7 + 3);
    for (int i = 0; i < shape.sparks; ++i)
        sparks.push_back({rng.range(0, 2 * pi), rng.range(0.55, 1.0), rng.range(0.45, 0.85)});

    const double unit = std::min(frameW, frameH) / 2.0;
    c.mapPixels([&](int px, int py, const Color&) -> Color {
        const int frame = px / cellW;
        // Canvas width beyond frames·cellW is cleared.
        if (frame >= frames) return transparent;
        const double cellX = px - frame * cellW;
        const double left = (cellW - frameW) / 2.0;
        if (cellX < left || cellX >= left + frameW || py >= frameH) return transparent;
        // A one-frame strip is drawn at t = 0.
        const double t = frames > 1 ? double(frame) / (frames - 1) : 0;
        const double X = (cellX - left + 0.5 - frameW / 2.0) / unit;
        const double Y = (py + 0.5 - frameH / 2.0) / unit;

        // Turbulence that boils outward as the blast ages.
        const double n = fbm(X * shape.grain + 3.1, Y * shape.grain / shape.stretchY - t * 2.4,
                             shape.seed);
        const double fine = noise(X * shape.grain * 3.3, Y * shape.grain * 3.3 + t * 5,
                                  shape.seed + 77);
        double heat = 0, smoke = 0;
        for (const Puff& p : shape.puffs) {
            // Each puff has its own time that starts at its delay. With delay 0.5, global t 0.75
            // gives lt 0.5. The 0.05 floor caps the speed-up for delays near 1.
            const double lt = (t - p.delay) / std::max(0.05, 1 - p.delay);
            if (lt <= 0) continue;
            // Ease-out growth: lt 0.5 gives 0.875. The radius starts at 22% of size and reaches
            // full size at lt 1.
            const double grow = 1 - std::pow(1 - std::min(1.0, lt), 3);
            const double r = p.size * (0.22 + 0.78 * grow);
            const double cy = p.y - shape.rise * lt * lt;
            const double dx = X - p.x, dy = (Y - cy) / shape.stretchY;
            const double d = std::sqrt(dx * dx + dy * dy) / r;
            // Noise offsets the normalised distance so edges are ragged, and the raggedness grows
            // as the puff ages.
            const double dn = d + (n - 0.5) * (0.55 + 0.5 * lt) + (fine - 0.5) * 0.18;
            if (dn >= 1) continue;
            const double body = 1 - dn;
            // burn reaches 0 at lt = 0.78·shape.heat, so a larger heat keeps the puff glowing
            // longer. max() keeps the hottest overlapping puff.
            const double burn = std::pow(std::max(0.0, 1 - lt / (0.78 * shape.heat)), 1.2);
            heat = std::max(heat, (0.35 + 1.1 * std::pow(body, 0.6)) * burn);
            // Smoke builds with age, then the (1 - lt³) factor takes it to zero at lt 1.
            smoke = std::max(smoke, body * (0.4 + lt) * (1 - std::pow(lt, 3)));
        }
        // Early shock ring, torn by the noise.
        if (shape.ring > 0 && t < 0.45) {
            const double rr = 0.3 + 1.6 * t;
            const double d = std::sqrt(X * X + (Y * Y) / (shape.stretchY * shape.stretchY));
            // band is 1 on the ring radius and 0 at a half-width of 0.06 + 0.05t. The n > 0.42
            // test breaks the ring into pieces, and the ring is gone by t 0.45.
            const double band = 1 - std::fabs(d - rr) / (0.06 + 0.05 * t);
            if (band > 0 && n > 0.42) heat = std::max(heat, shape.ring * band * (1 - t / 0.45) * 1.1);
        }
        for (const Spark& s : sparks) {
            if (t > s.life) continue;
            const double reach = s.speed * (0.25 + 1.2 * t);
            const double sx = std::cos(s.angle) * reach;
            const double sy = std::sin(s.angle) * reach * shape.stretchY + 0.4 * t * t;
            // Distance is measured in pixels, so each spark is a dot about 1.14 px in radius at
            // any frame size. Sparks also fall by 0.4t².
            const double dx = (X - sx) * unit, dy = (Y - sy) * unit;
            if (dx * dx + dy * dy < 1.3) heat = std::max(heat, 1.05 - 0.6 * t / s.life);
        }
        if (heat > 0.2) return fireRamp(heat, palette);
        // The smoke threshold rises from 0.18 to 0.68 as t goes from 0.55 to 1, so smoke thins out
        // late.
        const double thin = 0.18 + 0.5 * smoothstep(0.55, 1.0, t);
        if (smoke > thin) {
            Color s = mix(palette.smoke, scaled(palette.smoke, 1.35), smoothstep(0.3, 0.8, n));
            // Heat between 0.05 and 0.2 warms the smoke toward ember, by up to 50% at heat 0.2.
            if (heat > 0.05) s = mix(s, palette.ember, heat * 2.5);
            return s;
        }
        return transparent;
    });
}

// ---- Enemy bullets ---------------------------------------------------

void drawOrb(Canvas& c, const OrbLook& look, double radius, int pulse) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    // When pulsing, the radius grows by up to 0.7 px, but it stops 0.3 px inside half the canvas
    // width.
    const double r = radius + (pulse ? std::min(0.7, c.width() / 2.0 - radius - 0.3) : 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
    setColor(cr, look.rim);
    cairo_fill(cr);
    // The rim colour is filled first. A disc 1.5 px smaller then covers it, leaving a ring, with
    // the gradient's centre shifted up and left as a highlight.
    cairo_arc(cr, cx, cy, r - 1.5, 0, 2 * pi);
    setRadial(cr, cx - r * 0.2, cy - r * 0.25, 0, r,
              {{0, look.core}, {pulse ? 0.55 : 0.4, look.body}, {1, scaled(look.body, 0.8)}});
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.18, cy - r * 0.2, r * (pulse ? 0.42 : 0.3), 0, 2 * pi);
    setColor(cr, mix(look.core, hex(0xffffff), 0.6));
    cairo_fill(cr);
    // Glints are drawn only when the swollen radius is over 5 px.
    if (pulse && r > 5) {
        // Four short glints around the swollen image.
        for (int k = 0; k < 4; ++k) {
            const double a = pi / 4 + k * pi / 2;
            cairo_move_to(cr, cx + std::cos(a) * (r - 1), cy + std::sin(a) * (r - 1));
            cairo_line_to(cr, cx + std::cos(a) * (r + 1.2), cy + std::sin(a) * (r + 1.2));
        }
        cairo_set_line_width(cr, 1.4);
        setColor(cr, look.body);
        cairo_stroke(cr);
    }
}

Color weaponColour(Weapon w) {
    switch (w) {
    case Weapon::A: return hex(palette::weaponA);
    case Weapon::B: return hex(palette::weaponB);
    case Weapon::C: return hex(palette::weaponC);
    }
    // Reached only by a value outside the three enumerators.
    return hex(palette::white);
}

void drawWeaponMarker(cairo_t* cr, double cx, double cy, double size, Weapon w, Marker kind) {
    const double h = size * 0.8;
    if (kind == Marker::Only) {
        // Only the Only kind gets a solid weapon-coloured halo behind the badge, at least 1.5 px
        // wide, drawn without antialiasing.
        const double rim = std::max(1.5, size * 0.12);
        cairo_save(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        roundedRect(cr, cx - size / 2 - rim, cy - h / 2 - rim, size + 2 * rim, h + 2 * rim, size * 0.18 + rim);
        setColor(cr, weaponColour(w));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    roundedRect(cr, cx - size / 2, cy - h / 2, size, h, size * 0.18);
    setColor(cr, hex(0x0e0e12));  // dark and grey, so only the shape carries colour
    cairo_fill(cr);
    // Hard-edged, so even the smallest mark is all the weapon's colour.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    setColor(cr, weaponColour(w));
    // The icons are laid out in tenths of `size`, within a badge 0.8·size tall.
    const double u = size / 10;
    switch (w) {
    case Weapon::A:
        // Three strokes share a narrow base and fan out toward the top, to ±3.3u.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, cx + k * 0.5 * u, cy + 2.9 * u);
            cairo_line_to(cr, cx + k * 3.3 * u, cy - 2.9 * u);
        }
        cairo_set_line_width(cr, 1.5 * u);
        cairo_stroke(cr);
        break;
    case Weapon::B:
        // Four bars 1.2u wide at a 2.1u pitch span from -3.7u to +3.8u.
        for (int k = 0; k < 4; ++k) cairo_rectangle(cr, cx - 3.7 * u + k * 2.1 * u, cy - 2.6 * u, 1.2 * u, 5.2 * u);
        cairo_fill(cr);
        break;
    case Weapon::C:
        // The volley's fan: the middle wave ahead, the side ones behind.
        for (int k = -1; k <= 1; ++k) {
            cairo_new_sub_path(cr);
            // The middle wave sits at cy-2.4u and the side waves at cy+1.6u. new_sub_path stops
            // cairo_arc from joining the arcs with lines.
            bowWavePath(cr, cx + k * 3.2 * u, cy - 2.4 * u + std::abs(k) * 4.0 * u, 3.0 * u);
        }
        cairo_set_line_width(cr, 1.5 * u);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

void bowWavePath(cairo_t* cr, double cx, double cy, double width) {
    // A shallow arc: its chord `width`, its rise a quarter of that.
    const double half = width / 2, rise = width / 4;
    // This is the radius of the circle through the chord's ends and the apex. Width 4 gives half
    // 2, rise 1, radius 2.5 and spread asin(0.8) ≈ 0.93 rad. The centre lies one radius below, so
    // the apex touches (cx, cy). This only adds the path.
    const double radius = (half * half + rise * rise) / (2 * rise);
    const double spread = std::asin(half / radius);
    cairo_arc(cr, cx, cy + radius, radius, -pi / 2 - spread, -pi / 2 + spread);
}

void drawImmuneLock(cairo_t* cr, double cx, double cy, double h) {
    // The lock is laid out on a 20-unit grid of height h. The lambdas rebuild their paths because
    // every stroke and fill consumes them.
    const double u = h / 20;
    const double bodyW = 14 * u, bodyH = 10 * u, bodyTop = cy - h / 2 + 9 * u;
    auto shackle = [&] {
        cairo_move_to(cr, cx - 4 * u, bodyTop + 0.5 * u);
        cairo_line_to(cr, cx - 4 * u, cy - h / 2 + 6.5 * u);
        cairo_arc(cr, cx, cy - h / 2 + 6.5 * u, 4 * u, pi, 2 * pi);
        cairo_line_to(cr, cx + 4 * u, bodyTop + 0.5 * u);
    };
    auto body = [&](double grow) {
        roundedRect(cr, cx - bodyW / 2 - grow, bodyTop - grow, bodyW + 2 * grow, bodyH + 2 * grow, 2 * u + grow);
    };
    // The dark outline first, so the lock reads over light and dark alike.
    shackle();
    cairo_set_line_width(cr, 4.6 * u);
    setColor(cr, hex(palette::ink));
    cairo_stroke(cr);
    // The body is grown by 1.3u in ink, so the outline shows 1.3u past the steel body drawn over
    // it.
    body(1.3 * u);
    cairo_fill(cr);
    shackle();
    cairo_set_line_width(cr, 2.2 * u);
    setColor(cr, hex(palette::steel));
    cairo_stroke(cr);
    body(0);
    setLinear(cr, 0, bodyTop, 0, bodyTop + bodyH, {{0, hex(palette::steelLight)}, {1, hex(palette::steel)}});
    cairo_fill(cr);
    // The keyhole.
    cairo_arc(cr, cx, bodyTop + 4 * u, 1.5 * u, 0, 2 * pi);
    cairo_rectangle(cr, cx - 0.7 * u, bodyTop + 4 * u, 1.4 * u, 3.5 * u);
    setColor(cr, hex(palette::ink));
    cairo_fill(cr);
}

void drawSparkBurst(cairo_t* cr, double cx, double cy, const SparkBurst& b) {
    auto rays = [&] {
        for (int k = 0; k < 8; ++k) {
            // Long rays on the axes, shorter ones between: a star, not a ring.
            const double a = b.turn + k * pi / 4;
            const double outer = k % 2 ? b.outer * 0.72 : b.outer;
            cairo_move_to(cr, cx + std::cos(a) * b.inner, cy + std::sin(a) * b.inner);
            cairo_line_to(cr, cx + std::cos(a) * outer, cy + std::sin(a) * outer);
        }
        if (b.core > 0) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, b.core, 0, 2 * pi);
        }
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // grey 0 gives pure white rays and 1 gives the grey shade. The ink pass is 2.4 px wider, so it
    // shows as an outline.
    const Color colours[2] = {hex(palette::ink), mix(hex(0xffffff), hex(0x7a7e92), b.grey)};
    const double widths[2] = {b.width + 2.4, b.width};
    for (int pass = 0; pass < 2; ++pass) {  // the outline, then the rays
        rays();
        cairo_set_line_width(cr, widths[pass]);
        setColor(cr, colours[pass]);
        // The preserved path lets the core disc be filled in the same colour. The open ray
        // subpaths enclose no area, so only the disc fills. new_path then clears everything before
        // the next pass.
        cairo_stroke_preserve(cr);
        if (b.core > 0) cairo_fill(cr);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

}  // namespace sprites
