// Stage 1's scenery: a dead town at dusk, seen from above at a slant so the
// south walls show. From the bottom up: the outskirts with the highway,
// the suburbs, downtown across the canal, the old town, and the cathedral
// square where the first boss waits.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Generator.h"
#include "kit/Palette.h"
#include "scenery/Scenery.h"
#include "kit/SpriteKit.h"

using namespace art;
using sprites::pi;

namespace scenery {

namespace {

// The picture is one tall strip, 640 wide and 3200 high, drawn top to bottom as cathedral square,
// old town, downtown, suburbs, then outskirts. Every layer canvas in Town is made at this size
// too.
const int W = 640, H = 3200;
// This is the centre and width of the main avenue. District street lists hold this exact value,
// and district() compares against it with ==, so it must stay equal to the entry written in those
// lists.
const double avenueX = 320, avenueW = 34;

// Muted dusk colours: the scenery stays darker and greyer than any sprite.
const Color ground = hex(0x1c1726), groundWarm = hex(0x241a26), road = hex(0x15131f),
            kerb = hex(0x2a2436), roofDusk = hex(0xc07a78), window = hex(0x0c0a14),
            lamp = hex(0xffd48a), fireOrange = hex(0xff7a24), fireYellow = hex(0xffd060);

// Each state picks a different set of layers in drawBuilding. Burning is the only state that adds
// flames and smoke, and Burnt is the only one that gets glowing roof cracks.
enum class State { Intact, Ruined, Burnt, Burning };

// x and y are the footprint's top-left corner and d is its depth. The roof is drawn from y - h
// down to y - h + d, and the south wall runs from there down to y + d, so a taller building
// reaches higher up the picture.
struct Building {
    double x, y, w, d, h;  // footprint top-left, size, wall height
    State state;
    Color roof;
    uint32_t seed;
    bool house;  // pitched roof
    bool sign;   // neon sign on the wall
};

// The roll in fillBlock uses the three chances as cumulative bands in the order burning, burnt,
// ruin. Their sum must stay at or below 1, and whatever is left over becomes Intact.
struct District {
    double y0, y1;
    std::vector<double> streets;  // x of the north-south streets
    std::vector<double> avenues;  // y of the east-west roads
    double minH, maxH;            // wall heights
    double ruin, burnt, burning;  // chances of each state
    bool houses;
    uint32_t seed;
};

// Town holds a reference to the caller's canvas and its cairo context, so it must not outlive that
// canvas. Every drawing helper takes a Town and paints straight onto cr. Glows and smoke go onto
// their own canvases, which drawDeadTown composites at the end.
struct Town {
    Canvas& c;
    cairo_t* cr;
    int variant;
    // This layer is blurred and then added (CAIRO_OPERATOR_ADD), so overlapping glows brighten
    // each other instead of covering each other.
    Canvas lights{W, H};  // added on top, blurred: fires, lamps, windows
    Canvas smoke{W, H};   // painted on top, blurred wide
    std::vector<Building> buildings;
    // Fire centres are collected while flames and wrecks are drawn, and embers() reads them
    // afterwards. Anything that lights a fire has to run before embers() is called.
    std::vector<std::pair<double, double>> fires;  // centres, for the embers

    // The seed formula is seed*31 + variant*7919 + 5. For seed 10 this gives 315 in variant 0 and
    // 8234 in variant 1, so the same object flickers differently in the two images.
    Town(Canvas& canvas, int v) : c(canvas), cr(canvas.cr()), variant(v) {}

    // A value that only the flickering things look at: it differs between
    // the two images, everything else is drawn from fixed seeds.
    Rng flicker(uint32_t seed) const { return Rng(seed * 31 + uint32_t(variant) * 7919 + 5); }

    // Unlike the scenery::glowDot declared in SceneryKit.h, this draws onto the lights layer
    // rather than the main canvas. The radial gradient goes from full colour at the centre, to 40%
    // of its alpha at 0.4 of the radius, to clear at the edge.
    void glowDot(double x, double y, double r, const Color& col) {
        cairo_t* g = lights.cr();
        setRadial(g, x, y, 0, r, {{0, col}, {0.4, withAlpha(col, col.a * 0.4)}, {1, withAlpha(col, 0)}});
        cairo_arc(g, x, y, r, 0, 2 * pi);
        cairo_fill(g);
    }
};

// ---- Ground ------------------------------------------------------------

void drawGround(Town& t) {
    // The base wash is laid down before anything else. Every later step paints over it.
    t.c.verticalGradient(0, 0, W, H,
                         {{0, hex(0x1a1628)}, {0.4, ground}, {0.85, groundWarm}, {1, hex(0x261a24)}});
    // Broad, soft patches of scorched and bare earth.
    Rng rng(11);
    // The seed is fixed, so both variants get the same 70 patches. 60% of them darken the ground
    // and the rest lighten it faintly, and each one fades to nothing at its rim.
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(0, W), y = rng.range(0, H), r = rng.range(40, 130);
        const bool dark = rng.chance(0.6);
        setRadial(t.cr, x, y, 0, r,
                  {{0, dark ? Color{0.03, 0.02, 0.05, 0.35} : Color{0.3, 0.22, 0.28, 0.1}},
                   {1, Color{0, 0, 0, 0}}});
        cairo_arc(t.cr, x, y, r, 0, 2 * pi);
        cairo_fill(t.cr);
    }
}

// The soft rim is painted first, as a ring from 0.8r to 1.35r. The pit is painted over it, with
// its gradient centre pushed toward the lower right so the far inner wall catches the light.
void crater(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r * 1.35, 0, 2 * pi);
    setRadial(cr, x, y, r * 0.8, r * 1.35, {{0, Color{0.3, 0.24, 0.3, 0.5}}, {1, Color{0.3, 0.24, 0.3, 0}}});
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    setRadial(cr, x + r * 0.2, y + r * 0.25, 0, r, {{0, hex(0x07060c)}, {0.7, hex(0x110e18)}, {1, hex(0x2a2232)}});
    cairo_fill(cr);
}

// The shadow disc is offset to the lower right, matching the building shadows. All six branches,
// and a twig forking 0.7 rad off each branch's midpoint, are collected into one path and stroked
// once.
void deadTree(cairo_t* cr, Rng& rng, double x, double y, double size) {
    cairo_arc(cr, x + size * 0.3, y + size * 0.3, size * 0.6, 0, 2 * pi);
    setColor(cr, Color{0, 0, 0.02, 0.3});
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) {
        const double a = rng.range(0, 2 * pi), l = size * rng.range(0.5, 1.0);
        const double mx = x + std::cos(a) * l * 0.5, my = y + std::sin(a) * l * 0.5;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, mx, my);
        cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
        cairo_move_to(cr, mx, my);
        cairo_line_to(cr, mx + std::cos(a + 0.7) * l * 0.4, my + std::sin(a + 0.7) * l * 0.4);
    }
    setColor(cr, hex(0x3a2e34));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 1.6, 0, 2 * pi);
    setColor(cr, hex(0x4a3a3e));
    cairo_fill(cr);
}

// vertical gives an 8x13 car lying along a north-south road. Its shadow is the same rounded
// rectangle shifted by 2,2. The dark windscreen band runs across the car's short axis.
void wreck(Town& t, Rng& rng, double x, double y, bool vertical, uint32_t id) {
    cairo_t* cr = t.cr;
    const double w = vertical ? 8 : 13, h = vertical ? 13 : 8;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rng.range(-0.5, 0.5));
    roundedRect(cr, -w / 2 + 2, -h / 2 + 2, w, h, 2);
    setColor(cr, Color{0, 0, 0.02, 0.4});
    cairo_fill(cr);
    const Color paints[4] = {hex(0x5a3a3c), hex(0x3c4258), hex(0x4a4a3a), hex(0x3a2e3e)};
    roundedRect(cr, -w / 2, -h / 2, w, h, 2);
    setColor(cr, paints[rng.below(4)]);
    cairo_fill(cr);
    if (vertical)
        cairo_rectangle(cr, -w / 2 + 1.5, -1.5, w - 3, 4);
    else
        cairo_rectangle(cr, -1.5, -h / 2 + 1.5, 4, h - 3);
    setColor(cr, hex(0x100e18));
    cairo_fill(cr);
    cairo_restore(cr);
    // Whether a wreck smoulders comes from the caller's fixed rng, so the same wrecks burn in both
    // images. Only the glow's size and strength come from flicker(id).
    if (rng.chance(0.2)) {
        // Still smouldering.
        Rng f = t.flicker(id);
        t.glowDot(x, y, 9 + f.range(0, 3), Color{1, 0.45, 0.15, 0.35 + f.range(0, 0.2)});
        t.fires.push_back({x, y});
    }
}

// ---- Roads -------------------------------------------------------------

void roadV(Town& t, double x, double y0, double y1, double w, bool main) {
    // A kerb 3 px wider on each side is filled first, and the road surface over it. That leaves a
    // 3 px kerb showing along both edges.
    cairo_t* cr = t.cr;
    cairo_rectangle(cr, x - w / 2 - 3, y0, w + 6, y1 - y0);
    setColor(cr, kerb);
    cairo_fill(cr);
    cairo_rectangle(cr, x - w / 2, y0, w, y1 - y0);
    setColor(cr, road);
    cairo_fill(cr);
    // The centre dashes are 12 long, one every 26, which leaves 14 px gaps. They stop 10 px short
    // of y1, and all of them are filled together in one faint fill.
    if (main) {
        for (double y = y0 + 6; y < y1 - 10; y += 26) {
            cairo_rectangle(cr, x - 1, y, 2, 12);
        }
        setColor(cr, Color{0.55, 0.5, 0.45, 0.18});
        cairo_fill(cr);
    }
}

// This is the east-west counterpart of roadV, always spanning the given x range. It has no centre
// dashes.
void roadH(Town& t, double y, double x0, double x1, double w) {
    cairo_t* cr = t.cr;
    cairo_rectangle(cr, x0, y - w / 2 - 3, x1 - x0, w + 6);
    setColor(cr, kerb);
    cairo_fill(cr);
    cairo_rectangle(cr, x0, y - w / 2, x1 - x0, w);
    setColor(cr, road);
    cairo_fill(cr);
}

// Each crack is a four-step random walk with steps of up to 7 px in x and y. All the cracks go
// into one path that is stroked once, so count only changes how busy the area looks.
void cracks(Town& t, uint32_t seed, double x0, double y0, double x1, double y1, int count) {
    Rng rng(seed);
    cairo_t* cr = t.cr;
    for (int i = 0; i < count; ++i) {
        double x = rng.range(x0, x1), y = rng.range(y0, y1);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k) {
            x += rng.range(-7, 7);
            y += rng.range(-7, 7);
            cairo_line_to(cr, x, y);
        }
    }
    setColor(cr, Color{0.02, 0.01, 0.04, 0.5});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Lamps stand 64 px apart. The two sides are staggered by 18 px each way, so the left lamp sits 36
// px above the right one.
void lamps(Town& t, uint32_t seed, double x, double y0, double y1) {
    Rng rng(seed);
    for (double y = y0 + 20; y < y1 - 10; y += 64) {
        for (int side = -1; side <= 1; side += 2) {
            const double lx = x + side * (avenueW / 2 + 5), ly = y + side * 18;
            cairo_arc(t.cr, lx, ly, 1.5, 0, 2 * pi);
            setColor(t.cr, hex(0x6a6070));
            cairo_fill(t.cr);
            // The roll is drawn for every lamp, even a dead one, so the fixed sequence lines up
            // the same way in both images. Below 0.35 the lamp is dead, from 0.35 to 0.55 it is on
            // or dimmed to 0.15 depending on the variant, and above that it is steady.
            const double state = rng.uniform();
            if (state < 0.35) continue;  // dead lamp
            double on = 1;
            // side + 2 maps -1 and 1 to 1 and 3. That keeps the two lamps at one height on
            // separate flicker seeds.
            if (state < 0.55) on = t.flicker(uint32_t(y * 3 + side + 2)).chance(0.5) ? 1 : 0.15;
            t.glowDot(lx, ly, 16, Color{1, 0.78, 0.45, 0.35 * on});
            cairo_arc(t.cr, lx, ly, 1.2, 0, 2 * pi);
            setColor(t.cr, mix(hex(0x6a6070), lamp, on));
            cairo_fill(t.cr);
        }
    }
}

// ---- Buildings -------------------------------------------------------

void flames(Town& t, const Building& b) {
    // Two streams are used here. fixed decides where each flame stands and its base size, which
    // are identical in both images, while f sets the flame's size jitter, lean and glow strength,
    // which change per variant.
    Rng f = t.flicker(b.seed);
    Rng fixed(b.seed + 3);
    // The number of flames grows with the roof area. For a 40x30 roof, 1200/700 truncates to 1,
    // which gives 3 flames.
    const int count = 2 + int(b.w * b.d / 700);
    cairo_t* cr = t.cr;
    for (int i = 0; i < count; ++i) {
        const double fx = b.x + fixed.range(0.15, 0.85) * b.w;
        const double fy = b.y - b.h + fixed.range(0.25, 0.9) * b.d;
        const double size = fixed.range(4, 8) * f.range(0.8, 1.25);
        const double lean = f.range(-1.5, 1.5);
        // The three nested teardrops shrink to 100%, 70% and 40% of size, going from dark red to
        // orange to yellow, so each one leaves a rim of the one beneath showing.
        for (int layer = 0; layer < 3; ++layer) {
            const double s = size * (1 - layer * 0.3);
            cairo_move_to(cr, fx - s * 0.5, fy);
            cairo_curve_to(cr, fx - s * 0.6, fy - s * 0.7, fx + lean - s * 0.2, fy - s * 1.3,
                           fx + lean, fy - s * 1.9);
            cairo_curve_to(cr, fx + lean + s * 0.2, fy - s * 1.2, fx + s * 0.6, fy - s * 0.7,
                           fx + s * 0.5, fy);
            cairo_close_path(cr);
            const Color cols[3] = {hex(0xc8401c), fireOrange, fireYellow};
            setColor(cr, cols[layer]);
            cairo_fill(cr);
        }
        t.glowDot(fx, fy - size * 0.6, size * 4.5, Color{1, 0.42, 0.12, 0.55 * f.range(0.75, 1.0)});
        t.fires.push_back({fx, fy});
        // Smoke rolling away with the wind, toward the upper right.
        Rng s = t.flicker(b.seed + uint32_t(i) * 13);
        cairo_t* sm = t.smoke.cr();
        // There are seven puffs per flame, each about 11 px farther along the wind. Each step
        // moves 0.7 right and 1.1 up per unit of distance, and the puffs grow by 2.6 px in radius
        // and thin out in alpha with k.
        for (int k = 0; k < 7; ++k) {
            const double dist = k * 11 + s.range(0, 4);
            const double px = fx + dist * 0.7 + fixed.range(-3, 3);
            const double py = fy - size - dist * 1.1;
            const double r = 5 + k * 2.6 + s.range(0, 2);
            cairo_arc(sm, px, py, r, 0, 2 * pi);
            setColor(sm, Color{0.2, 0.17, 0.24, 0.55 * (1 - k / 8.0)});
            cairo_fill(sm);
        }
    }
}

// Drawing order matters here: shadow, then south wall, windows, sign, roof, then damage. The roof
// rectangle sits directly above the wall, and later layers must cover earlier ones. rng is seeded
// from b.seed, so the layout is the same in both images.
void drawBuilding(Town& t, const Building& b) {
    cairo_t* cr = t.cr;
    Rng rng(b.seed);
    const double roofY = b.y - b.h;
    // Long shadow toward the lower right: the sun is low in the west.
    cairo_move_to(cr, b.x + b.w, roofY);
    // The shadow is a quadrilateral that leans right by 0.6h and down by 0.35h. It grows with wall
    // height, so a 40 px building casts a shadow 24 px wide.
    cairo_line_to(cr, b.x + b.w + b.h * 0.6, roofY + b.h * 0.35);
    cairo_line_to(cr, b.x + b.w + b.h * 0.6, b.y + b.d + b.h * 0.15);
    cairo_line_to(cr, b.x + b.w, b.y + b.d);
    cairo_close_path(cr);
    setColor(cr, Color{0.01, 0.0, 0.03, 0.45});
    cairo_fill(cr);

    // South wall with its windows.
    const double wallTop = roofY + b.d;
    const bool ruined = b.state == State::Ruined;
    const Color wall = b.state == State::Burnt ? hex(0x17121a) : hex(0x231d2c);
    // The jagged top edge drops by up to half the wall height, in steps every 4 px. The window
    // loop below therefore skips the upper half of a ruined wall.
    if (ruined) {
        // A broken top edge.
        cairo_move_to(cr, b.x, b.y + b.d);
        cairo_line_to(cr, b.x, wallTop);
        for (double x = b.x + 4; x < b.x + b.w; x += 4)
            cairo_line_to(cr, x, wallTop + rng.range(0, b.h * 0.5));
        cairo_line_to(cr, b.x + b.w, wallTop + rng.range(0, 4));
        cairo_line_to(cr, b.x + b.w, b.y + b.d);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, b.x, wallTop, b.w, b.h);
    }
    setLinear(cr, 0, wallTop, 0, wallTop + b.h, {{0, mix(wall, roofDusk, 0.08)}, {1, scaled(wall, 0.7)}});
    cairo_fill(cr);
    // A 1 px light stripe on the west edge of the wall matches the west-lit parapet on the roof.
    cairo_rectangle(cr, b.x, wallTop, 1, b.h);
    setColor(cr, Color{0.75, 0.5, 0.5, 0.18});
    cairo_fill(cr);
    // Houses and walls lower than 10 px get no window grid. Windows are 3x4, one every 6 px across
    // and 7 px down, kept a few pixels inside the wall.
    if (b.h >= 10 && !b.house) {
        Rng lit = t.flicker(b.seed + 1);
        for (double wy = wallTop + 3; wy < b.y + b.d - 4; wy += 7) {
            for (double wx = b.x + 3; wx < b.x + b.w - 4; wx += 6) {
                if (ruined && wy < wallTop + b.h * 0.5) continue;
                cairo_rectangle(cr, std::floor(wx), std::floor(wy), 3, 4);
                // The roll comes from the fixed rng for every window, so which windows may light
                // up is the same in both images. The lit stream only decides the fire tint and
                // whether the blue ones flicker.
                const double roll = rng.uniform();
                // Most windows are dead; a few still glow, some flicker.
                Color col = window;
                if (b.state == State::Burning && roll < 0.4)
                    col = mix(fireOrange, fireYellow, lit.uniform() * 0.5);
                else if (roll < 0.07)
                    col = hex(0xc8884a);
                else if (roll < 0.11 && lit.chance(0.5))
                    col = hex(0x8ab8d8);
                setColor(cr, col);
                cairo_fill(cr);
                // Only lit colours whose red channel is above 0.5 add a glow. The dark window
                // colour gives none.
                if (col.r > 0.5) t.glowDot(wx + 1.5, wy + 2, 5, withAlpha(col, 0.35));
            }
        }
    }
    if (b.sign) {
        Rng s = t.flicker(b.seed + 2);
        // The neon colour is drawn from the fixed rng, but whether the sign is lit comes from
        // flicker, so a sign can be on in one image and off in the other.
        const Color neon = rng.chance(0.5) ? hex(palette::magenta) : hex(palette::cyan);
        const double sx = b.x + b.w * 0.2, sy = wallTop + 2, sw = std::min(22.0, b.w * 0.6);
        const bool on = s.chance(0.6);
        cairo_rectangle(cr, sx, sy, sw, 2);
        setColor(cr, on ? mix(neon, hex(0xffffff), 0.3) : scaled(neon, 0.35));
        cairo_fill(cr);
        if (on) {
            cairo_rectangle(t.lights.cr(), sx - 2, sy - 2, sw + 4, 6);
            setColor(t.lights.cr(), withAlpha(neon, 0.5));
            cairo_fill(t.lights.cr());
        }
    }

    // Roof.
    Color roof = b.roof;
    if (b.state == State::Burnt) roof = hex(0x15111a);
    // A house roof is split at half its depth into a lighter north slope and a darker south slope,
    // with a ridge line between them.
    if (b.house) {
        cairo_rectangle(cr, b.x, roofY, b.w, b.d / 2);
        setColor(cr, mix(roof, roofDusk, 0.22));
        cairo_fill(cr);
        cairo_rectangle(cr, b.x, roofY + b.d / 2, b.w, b.d / 2);
        setColor(cr, scaled(roof, 0.7));
        cairo_fill(cr);
        cairo_rectangle(cr, b.x, roofY + b.d / 2 - 0.5, b.w, 1);
        setColor(cr, mix(roof, roofDusk, 0.45));
        cairo_fill(cr);
    } else {
        cairo_rectangle(cr, b.x, roofY, b.w, b.d);
        setColor(cr, roof);
        cairo_fill(cr);
        // Parapet: lit on the west and north, dark on the east.
        cairo_rectangle(cr, b.x, roofY, b.w, 1.5);
        cairo_rectangle(cr, b.x, roofY, 1.5, b.d);
        setColor(cr, mix(roof, roofDusk, 0.5));
        cairo_fill(cr);
        cairo_rectangle(cr, b.x + b.w - 1.5, roofY, 1.5, b.d);
        setColor(cr, scaled(roof, 0.6));
        cairo_fill(cr);
        // Ruined and Burnt roofs get no clutter. The max(4, …) bounds stop the range from
        // inverting on buildings narrower than 14 px or shallower than 13 px.
        if (b.state == State::Intact || b.state == State::Burning) {
            // Roof clutter: vents, tanks and skylights.
            const int items = rng.below(4);
            for (int i = 0; i < items; ++i) {
                const double ix = b.x + rng.range(3, std::max(4.0, b.w - 10));
                const double iy = roofY + rng.range(3, std::max(4.0, b.d - 9));
                if (rng.chance(0.4)) {
                    cairo_arc(cr, ix + 3, iy + 3, 3, 0, 2 * pi);
                } else {
                    cairo_rectangle(cr, ix, iy, rng.range(4, 8), rng.range(3, 6));
                }
                setColor(cr, scaled(roof, 1.35));
                // fill_preserve keeps the path so the same vent or tank can be outlined in a
                // darker shade of the roof.
                cairo_fill_preserve(cr);
                setColor(cr, scaled(roof, 0.55));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        }
    }
    // The pit is a six-point polygon placed in the north-west part of the roof. It covers 30–60%
    // of the roof in each direction, and eight rubble chips are scattered inside its bounding box.
    if (ruined) {
        // Caved-in roof: a dark pit with rubble.
        const double hx = b.x + b.w * rng.range(0.2, 0.5), hy = roofY + b.d * rng.range(0.2, 0.5);
        const double hw = b.w * rng.range(0.3, 0.6), hd = b.d * rng.range(0.3, 0.6);
        cairo_move_to(cr, hx, hy + rng.range(0, 3));
        cairo_line_to(cr, hx + hw * 0.5, hy - rng.range(0, 3));
        cairo_line_to(cr, hx + hw, hy + rng.range(0, 4));
        cairo_line_to(cr, hx + hw - rng.range(0, 4), hy + hd);
        cairo_line_to(cr, hx + hw * 0.4, hy + hd + rng.range(0, 3));
        cairo_line_to(cr, hx - rng.range(0, 3), hy + hd * 0.6);
        cairo_close_path(cr);
        setColor(cr, hex(0x08060c));
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            cairo_rectangle(cr, hx + rng.range(0, hw), hy + rng.range(0, hd), rng.range(1, 3), rng.range(1, 3));
        }
        setColor(cr, scaled(roof, 0.9));
        cairo_fill(cr);
    }
    // Two short crack walks are stroked in an ember colour that varies per variant. A faint glow
    // in the middle of the roof goes onto the lights layer.
    if (b.state == State::Burnt) {
        // Glowing cracks in the charred roof.
        Rng f = t.flicker(b.seed + 4);
        for (int i = 0; i < 2; ++i) {
            double x = b.x + rng.range(0.2, 0.8) * b.w, y = roofY + rng.range(0.2, 0.8) * b.d;
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 3; ++k) {
                x += rng.range(-4, 4);
                y += rng.range(-3, 3);
                cairo_line_to(cr, x, y);
            }
        }
        const Color ember = mix(hex(0x8a2a14), fireOrange, f.range(0.2, 0.7));
        setColor(cr, ember);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        t.glowDot(b.x + b.w / 2, roofY + b.d / 2, 10, Color{1, 0.35, 0.1, 0.15 * f.range(0.5, 1.0)});
    }
    if (b.state == State::Burning) flames(t, b);
}

// This fills the whole plot rectangle first so the lot reads as bare ground. The rubble chips are
// then filled all at once, and a crater appears half the time, sized to a quarter of the shorter
// side.
void lot(Town& t, Rng& rng, double x0, double y0, double x1, double y1) {
    // An empty lot: rubble, a crater, dead trees.
    cairo_t* cr = t.cr;
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    setColor(cr, hex(0x1e1822));
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {
        cairo_rectangle(cr, rng.range(x0, x1 - 3), rng.range(y0, y1 - 3), rng.range(1, 4), rng.range(1, 3));
    }
    setColor(cr, hex(0x3a3040));
    cairo_fill(cr);
    if (rng.chance(0.5)) crater(cr, (x0 + x1) / 2, (y0 + y1) / 2, std::min(x1 - x0, y1 - y0) * 0.25);
    for (int i = 0; i < 3; ++i)
        if (rng.chance(0.6)) deadTree(cr, rng, rng.range(x0 + 4, x1 - 4), rng.range(y0 + 4, y1 - 4), rng.range(5, 9));
}

// Rows are laid down from y0 and buildings go left to right within each row. A row shallower than
// 12 px ends the block, and gaps between houses are wider than gaps between other buildings.
void fillBlock(Town& t, const District& d, Rng& rng, double x0, double y0, double x1, double y1) {
    double y = y0;
    while (y < y1 - 14) {
        // The depth is capped by the room left in the block, so a row never runs past y1.
        const double depth = std::min(y1 - y, rng.range(d.houses ? 14 : 20, d.houses ? 24 : 46));
        if (depth < 12) break;
        double x = x0;
        while (x < x1 - 10) {
            double w = std::min(x1 - x, rng.range(d.houses ? 14 : 24, d.houses ? 26 : 70));
            // If the leftover strip would be narrower than 12, the building stretches to the block
            // edge instead. For example, with 60 px left and w = 52, the 8 px sliver is folded in
            // and w becomes 60.
            if (x1 - x - w < 12) w = x1 - x;
            if (rng.chance(0.1)) {
                lot(t, rng, x, y, x + w, y + depth);
            } else {
                Building b;
                b.x = x;
                b.y = y;
                b.w = w;
                b.d = depth;
                // The wall height is capped at the distance from the block's top plus the depth,
                // with a minimum of 6. For the first row this means h ≤ depth, so front buildings
                // can't rise far above the block's top edge.
                b.h = std::min(rng.range(d.minH, d.maxH), std::max(6.0, y - y0 + depth));
                const double roll = rng.uniform();
                // These are cumulative bands. With the old town's values, a roll below 0.14 is
                // Burning, below 0.34 is Burnt, below 0.69 is Ruined, and the remaining 31% are
                // Intact.
                b.state = roll < d.burning                           ? State::Burning
                          : roll < d.burning + d.burnt               ? State::Burnt
                          : roll < d.burning + d.burnt + d.ruin      ? State::Ruined
                                                                     : State::Intact;
                const Color roofs[5] = {hex(0x322a3c), hex(0x2c2836), hex(0x382a36), hex(0x282834),
                                        hex(0x34262e)};
                b.roof = roofs[rng.below(5)];
                // Each building gets its own seed from the district stream. Its later drawing then
                // doesn't depend on how many random draws other buildings use.
                b.seed = rng.next();
                b.house = d.houses;
                b.sign = !d.houses && b.h > 20 && rng.chance(0.18);
                // Buildings are only collected here and drawn later in sorted order. Lots, by
                // contrast, are painted at once onto the roads and ground.
                t.buildings.push_back(b);
            }
            x += w + (d.houses ? rng.range(5, 9) : rng.range(2, 6));
        }
        y += depth + (d.houses ? rng.range(6, 10) : rng.range(3, 7));
    }
}

// Roads and cracks are painted first, then the blocks fill the space between them. Because lots
// are painted at once in fillBlock, a district drawn later covers an earlier one wherever they
// share a road.
void district(Town& t, const District& d) {
    Rng rng(d.seed);
    for (size_t i = 0; i < d.avenues.size(); ++i)
        roadH(t, d.avenues[i], 0, W, i == 0 || i + 1 == d.avenues.size() ? 24 : 20);
    for (double x : d.streets)
        if (x != avenueX) roadV(t, x, d.y0, d.y1, 20, false);
    cracks(t, d.seed + 1, 0, d.y0, W, d.y1, 40);
    // Blocks between the roads, on both sides of every street.
    std::vector<double> xs = d.streets;
    // Sentinels at -30 and W+30 let the outermost blocks run past both picture edges.
    xs.insert(xs.begin(), -30);
    xs.push_back(W + 30);
    for (size_t j = 0; j + 1 < d.avenues.size(); ++j) {
        const double by0 = d.avenues[j] + 15, by1 = d.avenues[j + 1] - 15;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            // A block keeps 5 px clear of the road beside it. That is the 17 px half-width next to
            // the avenue and 10 px next to a street.
            const double half0 = xs[i] == avenueX ? avenueW / 2 : 10;
            const double half1 = xs[i + 1] == avenueX ? avenueW / 2 : 10;
            fillBlock(t, d, rng, xs[i] + half0 + 5, by0 + 4, xs[i + 1] - half1 - 5, by1);
        }
    }
}

// ---- Landmarks ---------------------------------------------------------

void canal(Town& t, double y, double w) {
    // A 4 px stone edge is filled first, then the water, with a gradient that is darkest along
    // both banks.
    cairo_t* cr = t.cr;
    cairo_rectangle(cr, 0, y - w / 2 - 4, W, w + 8);
    setColor(cr, hex(0x2e2838));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, y - w / 2, W, w);
    setLinear(cr, 0, y - w / 2, 0, y + w / 2, {{0, hex(0x0a0c1a)}, {0.5, hex(0x121630)}, {1, hex(0x0a0c1a)}});
    cairo_fill(cr);
    // Dusk light on the ripples; these drift between the two images.
    Rng fixed(77);
    Rng f = t.flicker(78);
    for (int i = 0; i < 60; ++i) {
        // Ripple positions and lengths come from the fixed stream, and only a ±2 px sideways
        // jitter comes from flicker. The ripples shift slightly between the two images.
        const double x = fixed.range(0, W) + f.range(-2, 2), yy = y + fixed.range(-w / 2 + 3, w / 2 - 3);
        cairo_rectangle(cr, x, yy, fixed.range(4, 14), 1);
    }
    setColor(cr, Color{0.75, 0.45, 0.6, 0.25});
    cairo_fill(cr);
    // The avenue's bridge, broken in the middle.
    cairo_rectangle(cr, avenueX - avenueW / 2 - 4, y - w / 2 - 6, avenueW + 8, w + 12);
    setColor(cr, hex(0x302a3a));
    cairo_fill(cr);
    cairo_rectangle(cr, avenueX - avenueW / 2, y - w / 2 - 6, avenueW, w + 12);
    setColor(cr, road);
    cairo_fill(cr);
    cairo_move_to(cr, avenueX - avenueW / 2 - 4, y - 6);
    cairo_line_to(cr, avenueX - 6, y - 3);
    cairo_line_to(cr, avenueX + 4, y - 8);
    cairo_line_to(cr, avenueX + avenueW / 2 + 4, y - 4);
    cairo_line_to(cr, avenueX + avenueW / 2 + 4, y + 7);
    cairo_line_to(cr, avenueX + 5, y + 4);
    cairo_line_to(cr, avenueX - 8, y + 9);
    cairo_line_to(cr, avenueX - avenueW / 2 - 4, y + 5);
    cairo_close_path(cr);
    setColor(cr, hex(0x0c0e1e));
    cairo_fill(cr);
}

void outskirts(Town& t, double y0, double y1) {
    cairo_t* cr = t.cr;
    Rng rng(301);
    // Fields in patches, their furrows at different angles.
    for (int i = 0; i < 12; ++i) {
        // The twelve field patches come from a fixed seed and may overlap. Each one is clipped to
        // its own rectangle, inside save/restore, so its furrows stay within it.
        const double fx = rng.range(-40, W - 60), fy = rng.range(y0, y1 - 60);
        const double fw = rng.range(90, 200), fh = rng.range(60, 140);
        cairo_save(cr);
        cairo_rectangle(cr, fx, fy, fw, fh);
        cairo_clip(cr);
        const Color soils[3] = {hex(0x2a2026), hex(0x1e1a24), hex(0x26221e)};
        setColor(cr, soils[rng.below(3)]);
        cairo_paint(cr);
        const double a = rng.range(-0.4, 0.4);
        // Furrows start every 4 px from 200 px left of the field to 400 px right of it, slanted by
        // tan(a)·fh. This oversized span covers the field at any angle up to ±0.4 rad, and the
        // clip trims the rest.
        for (double k = -200; k < 400; k += 4) {
            cairo_move_to(cr, fx + k, fy);
            cairo_line_to(cr, fx + k + std::tan(a) * fh, fy + fh);
        }
        setColor(cr, Color{0.02, 0.01, 0.04, 0.35});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // A railway crossing the plain.
    const double railY = y0 + 190;
    // The sleepers are 3 px wide, one every 7 px, all filled together, with the two rails 7 px
    // apart laid over them.
    for (double x = 0; x < W; x += 7) cairo_rectangle(cr, x, railY - 6, 3, 12);
    setColor(cr, hex(0x2a2026));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, railY - 4, W, 1.5);
    cairo_rectangle(cr, 0, railY + 3, W, 1.5);
    setColor(cr, hex(0x5a5060));
    cairo_fill(cr);
    // A derailed wagon.
    cairo_save(cr);
    cairo_translate(cr, 470, railY + 10);
    cairo_rotate(cr, 0.35);
    cairo_rectangle(cr, -26, -7, 52, 14);
    setColor(cr, hex(0x3a2a30));
    cairo_fill(cr);
    cairo_rectangle(cr, -24, -5, 48, 10);
    setColor(cr, hex(0x4a3438));
    cairo_fill(cr);
    cairo_restore(cr);
    // The highway that becomes the avenue.
    roadV(t, avenueX, y0 - 20, y1, avenueW + 10, true);
    // Shacks, trees, craters and a burnt-out filling station.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.chance(0.5) ? rng.range(20, avenueX - 60) : rng.range(avenueX + 40, W - 30);
        const double y = rng.range(y0 + 20, y1 - 20);
        // Shacks within 24 px of the railway are skipped rather than moved, so fewer than 14 may
        // appear.
        if (std::fabs(y - railY) < 24) continue;
        Building b;
        b.x = x;
        b.y = y;
        b.w = rng.range(14, 26);
        b.d = rng.range(12, 20);
        b.h = rng.range(5, 9);
        // 30% of shacks are ruined. Of the rest, 20% burn, which is 14% of the total, and the
        // remaining 56% stay intact.
        b.state = rng.chance(0.3) ? State::Ruined : rng.chance(0.2) ? State::Burning : State::Intact;
        b.roof = hex(0x3a3036);
        b.seed = rng.next();
        b.house = true;
        b.sign = false;
        t.buildings.push_back(b);
    }
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(0, W), y = rng.range(y0, y1);
        // Trees are kept off the highway and the railway, so fewer than 60 of the draws produce a
        // tree.
        if (std::fabs(x - avenueX) < 30 || std::fabs(y - railY) < 10) continue;
        deadTree(cr, rng, x, y, rng.range(5, 10));
    }
    for (int i = 0; i < 7; ++i) crater(cr, rng.range(40, W - 40), rng.range(y0 + 30, y1 - 30), rng.range(6, 15));
    crater(cr, avenueX + 6, y0 + 330, 10);
    // Power line posts along the highway.
    for (double y = y0; y < y1; y += 48) {
        cairo_rectangle(cr, avenueX + 30, y, 3, 3);
        setColor(cr, hex(0x5a4a50));
        cairo_fill(cr);
    }
    cairo_move_to(cr, avenueX + 31.5, y0);
    cairo_line_to(cr, avenueX + 31.5, y1);
    setColor(cr, Color{0.4, 0.35, 0.4, 0.2});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i)
        wreck(t, rng, avenueX + rng.range(-14, 14), rng.range(y0, y1), true, 900 + i);
}

// The square at the top: the ruined cathedral and the sigil before it.
void cathedralSquare(Town& t, double bottom) {
    cairo_t* cr = t.cr;
    // The square's floor is painted first. Then the 20 px paving grid is stroked at half-pixel
    // offsets, clipped to the square, so its 1 px lines stay crisp.
    cairo_rectangle(cr, 120, 0, 400, bottom);
    setColor(cr, hex(0x231e2c));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 120, 0, 400, bottom);
    cairo_clip(cr);
    for (double x = 120; x < 520; x += 20) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, bottom);
    }
    for (double y = 0; y < bottom; y += 20) {
        cairo_move_to(cr, 120, y + 0.5);
        cairo_line_to(cr, 520, y + 0.5);
    }
    setColor(cr, Color{0.05, 0.03, 0.08, 0.45});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    cracks(t, 404, 130, 0, 510, bottom, 30);

    // The sigil: nine points, burnt into the paving, faintly alight.
    const double sx = avenueX, sy = 330, sr = 66;
    // The lambda builds the path only. It is stroked three times: wide and dark, thin and brighter
    // on the canvas, and wide again on the lights layer.
    auto sigil = [&](cairo_t* g) {
        cairo_arc(g, sx, sy, sr, 0, 2 * pi);
        cairo_new_sub_path(g);
        cairo_arc(g, sx, sy, sr - 6, 0, 2 * pi);
        for (int k = 0; k <= 9; ++k) {
            // k*4 % 9 visits the points 0, 4, 8, 3, 7, 2, 6, 1, 5 and then k = 9 returns to 0.
            // That closes a nine-pointed star drawn in one stroke.
            const double a = -pi / 2 + (k * 4 % 9) * 2 * pi / 9;
            const double x = sx + std::cos(a) * (sr - 6), y = sy + std::sin(a) * (sr - 6);
            if (k == 0)
                cairo_move_to(g, x, y);
            else
                cairo_line_to(g, x, y);
        }
    };
    sigil(cr);
    setColor(cr, hex(0x3a1436));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    sigil(cr);
    // Both sigil strokes and the cathedral glow draw from this one stream in turn, so each call to
    // f.uniform gives a different value.
    Rng f = t.flicker(500);
    setColor(cr, mix(hex(0x6a2462), hex(0xa02a8a), 0.3 * f.uniform()));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    sigil(t.lights.cr());
    setColor(t.lights.cr(), Color{0.8, 0.15, 0.65, 0.16 + 0.05 * f.uniform()});
    cairo_set_line_width(t.lights.cr(), 3);
    cairo_stroke(t.lights.cr());

    // Broken statues around the sigil.
    Rng rng(505);
    for (int k = 0; k < 6; ++k) {
        // The six statues stand 60° apart, starting at 0.3 rad. The radius is sr+26 across and
        // sr+20 down, so they ring the sigil in a slight ellipse.
        const double a = k * pi / 3 + 0.3, x = sx + std::cos(a) * (sr + 26), y = sy + std::sin(a) * (sr + 20);
        cairo_rectangle(cr, x - 5, y - 5, 10, 10);
        setColor(cr, hex(0x3a3444));
        cairo_fill(cr);
        cairo_arc(cr, x + rng.range(-1, 1), y - 4, 3.5, 0, 2 * pi);
        setColor(cr, hex(0x4e4658));
        cairo_fill(cr);
    }

    // Dead trees in planters and lamps along the square's edges.
    for (double y = 250; y < bottom - 20; y += 56) {
        for (double x : {140.0, 500.0}) {
            cairo_rectangle(cr, x - 7, y - 7, 14, 14);
            setColor(cr, hex(0x2e2838));
            cairo_fill(cr);
            cairo_rectangle(cr, x - 5, y - 5, 10, 10);
            setColor(cr, hex(0x16121a));
            cairo_fill(cr);
            deadTree(cr, rng, x, y, 9);
            // Each lamp stands 14 px toward the square's centre from its planter and 28 px below
            // it. 60% of them get a glow.
            const double lx = x + (x < 320 ? 14 : -14), ly = y + 28;
            cairo_arc(cr, lx, ly, 1.5, 0, 2 * pi);
            setColor(cr, hex(0x6a6070));
            cairo_fill(cr);
            if (rng.chance(0.6)) t.glowDot(lx, ly, 14, Color{1, 0.78, 0.45, 0.3});
        }
    }
    // Rubble strewn over the paving.
    for (int i = 0; i < 40; ++i) {
        cairo_rectangle(cr, rng.range(130, 510), rng.range(220, bottom - 6), rng.range(1, 4), rng.range(1, 3));
    }
    setColor(cr, hex(0x3e3646));
    cairo_fill(cr);

    // The cathedral, seen from above: nave, transept, apse and two towers.
    const double cx = avenueX;
    struct Box {
        double x, y, w, d, h;
    };
    // The first part is the nave, 80 wide and 150 deep, and the second is the transept, 200 wide
    // and 46 deep. Both have 26 px walls. The semicircle at the top (angles π to 2π, which is
    // upward in cairo) is the apse.
    const Box parts[] = {{cx - 40, 56, 80, 150, 26}, {cx - 100, 96, 200, 46, 26}};
    cairo_arc(cr, cx, 60, 40, pi, 2 * pi);
    setColor(cr, hex(0x2a2434));
    cairo_fill(cr);
    // Shadows and south walls for both parts are drawn before either roof. The roof loop can then
    // cover any wall hidden behind the other part.
    for (const Box& b : parts) {
        cairo_rectangle(cr, b.x + b.w, b.y - b.h, 14, b.d + b.h);
        setColor(cr, Color{0.01, 0, 0.03, 0.45});
        cairo_fill(cr);
        cairo_rectangle(cr, b.x, b.y + b.d - b.h, b.w, b.h);
        setLinear(cr, 0, b.y + b.d - b.h, 0, b.y + b.d, {{0, hex(0x2c2434)}, {1, hex(0x18141e)}});
        cairo_fill(cr);
        // Tall pointed windows.
        for (double wx = b.x + 6; wx < b.x + b.w - 6; wx += 12) {
            cairo_move_to(cr, wx, b.y + b.d - 4);
            cairo_line_to(cr, wx, b.y + b.d - b.h + 8);
            cairo_line_to(cr, wx + 2.5, b.y + b.d - b.h + 4);
            cairo_line_to(cr, wx + 5, b.y + b.d - b.h + 8);
            cairo_line_to(cr, wx + 5, b.y + b.d - 4);
            cairo_close_path(cr);
        }
        setColor(cr, hex(0x3a0c30));
        cairo_fill(cr);
    }
    for (const Box& b : parts) {
        // Slate roof with ribs.
        cairo_rectangle(cr, b.x, b.y - b.h, b.w, b.d);
        setColor(cr, hex(0x2e2a3a));
        cairo_fill(cr);
        // Ribs run across the longer side of each part, and the ridge runs along it. The nave
        // (80x150) gets horizontal ribs with a vertical ridge, and the transept the reverse.
        const bool alongX = b.w > b.d;
        for (double k = 4; k < (alongX ? b.w : b.d); k += 6) {
            if (alongX)
                cairo_rectangle(cr, b.x + k, b.y - b.h, 1, b.d);
            else
                cairo_rectangle(cr, b.x, b.y - b.h + k, b.w, 1);
        }
        setColor(cr, hex(0x24202e));
        cairo_fill(cr);
        if (alongX)
            cairo_rectangle(cr, b.x, b.y - b.h + b.d / 2 - 1, b.w, 2);
        else
            cairo_rectangle(cr, b.x + b.w / 2 - 1, b.y - b.h, 2, b.d);
        setColor(cr, mix(hex(0x2e2a3a), roofDusk, 0.35));
        cairo_fill(cr);
    }
    // The caved-in crossing, lit from within by something unholy.
    cairo_move_to(cr, cx - 30, 72);
    cairo_line_to(cr, cx - 4, 64);
    cairo_line_to(cr, cx + 26, 74);
    cairo_line_to(cr, cx + 34, 100);
    cairo_line_to(cr, cx + 12, 116);
    cairo_line_to(cr, cx - 22, 110);
    cairo_close_path(cr);
    setRadial(cr, cx, 90, 0, 36, {{0, hex(0x3a0c34)}, {0.6, hex(0x1c0620)}, {1, hex(0x0a0610)}});
    cairo_fill(cr);
    // The glow goes onto the lights layer. After blurring and additive compositing it tints the
    // caved-in crossing from within.
    t.glowDot(cx, 90, 40, Color{0.7, 0.12, 0.6, 0.16 + 0.04 * f.uniform()});
    for (int side = -1; side <= 1; side += 2) {
        // The towers are 28 px square, placed at cx-46 and cx+18, with a 12-wide shadow to the
        // east. The west half of each spire is drawn lighter.
        const double tx = cx + side * 32 - 14, ty = 196;
        cairo_rectangle(cr, tx + 28, ty - 56, 12, 84);
        setColor(cr, Color{0.01, 0, 0.03, 0.45});
        cairo_fill(cr);
        cairo_rectangle(cr, tx, ty, 28, 28);
        setLinear(cr, 0, ty, 0, ty + 28, {{0, hex(0x2c2434)}, {1, hex(0x16121c)}});
        cairo_fill(cr);
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx + 14, ty - 50);
        cairo_line_to(cr, tx + 28, ty);
        cairo_close_path(cr);
        setColor(cr, hex(0x2a2636));
        cairo_fill(cr);
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx + 14, ty - 50);
        cairo_line_to(cr, tx + 14, ty);
        cairo_close_path(cr);
        setColor(cr, mix(hex(0x2a2636), roofDusk, 0.25));
        cairo_fill(cr);
    }
}

// This has to run after all the buildings and wrecks, because those fill t.fires. It also runs
// after the smoke, so the single-pixel sparks stay sharp on top. Sparks drift up to 30 px upward
// and mostly to the right.
void embers(Town& t) {
    Rng f = t.flicker(9001);
    cairo_t* cr = t.cr;
    for (const auto& fire : t.fires) {
        for (int i = 0; i < 6; ++i) {
            const double x = fire.first + f.range(-6, 20), y = fire.second - f.range(2, 30);
            // Sparks falling outside the canvas are skipped, and they are not replaced.
            if (x < 0 || x >= W || y < 0 || y >= H) continue;
            cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
            setColor(cr, mix(fireOrange, fireYellow, f.uniform()));
            cairo_fill(cr);
        }
    }
}

}  // namespace

// Only the two layer canvases are composited at the end. Everything else is painted straight onto
// c in the order below, so later steps cover earlier ones.
void drawDeadTown(Canvas& c, int variant) {
    Town t(c, variant);
    drawGround(t);

    // The fields are in order: y0, y1, street xs, cross-road ys, min and max wall height,
    // ruin/burnt/burning chances, houses, seed. A district's first and last cross roads are its
    // own y0 and y1.
    const District oldTown{470, 1130, {36, 188, avenueX, 470, 612}, {470, 640, 810, 980, 1130},
                           14, 34, 0.35, 0.2, 0.14, false, 21};
    const District downtown{1130, 1800, {92, 222, avenueX, 424, 548}, {1130, 1290, 1390, 1510, 1660, 1800},
                            18, 44, 0.22, 0.16, 0.1, false, 22};
    const District suburbs{1800, 2720, {66, 192, avenueX, 446, 574},
                           {1800, 1950, 2100, 2250, 2400, 2560, 2720}, 7, 12, 0.18, 0.12, 0.08, true, 23};
    // The avenue is painted before the districts, so their cross roads are drawn over it.
    roadV(t, avenueX, 0, 2740, avenueW, true);
    outskirts(t, 2720, H);
    district(t, suburbs);
    district(t, downtown);
    district(t, oldTown);
    cathedralSquare(t, 458);
    {
        // Old houses crowd the square on both sides.
        Rng rng(24);
        // These strips flank the cathedral square, leaving 8 px of ground on each side of the
        // paving. They use their own stream (24), so adding them doesn't change the layout of the
        // old town's blocks.
        fillBlock(t, oldTown, rng, 4, 18, 112, 452);
        fillBlock(t, oldTown, rng, 528, 18, 636, 452);
    }
    // The canal runs where downtown leaves a gap between two roads.
    canal(t, 1450, 34);

    // Sorting by the south edge draws buildings farther down the picture later, so their walls and
    // roofs overlap the ones behind them. Stable sorting keeps the creation order for ties.
    std::stable_sort(t.buildings.begin(), t.buildings.end(),
                     [](const Building& a, const Building& b) { return a.y + a.d < b.y + b.d; });
    for (const Building& b : t.buildings)
        if (b.y + b.d < 1430 || b.y - b.h > 1470) drawBuilding(t, b);
    // This repaints the avenue's surface where it meets the wider highway. It covers the suburbs'
    // last cross road and anything else drawn on that stretch.
    roadV(t, avenueX, 2680, 2740, avenueW, true);
    Rng cars(404);
    for (int i = 0; i < 26; ++i) {
        const double y = cars.range(480, 2700);
        // Wrecks within 30 px of the canal's centre line are skipped, so none sit on the broken
        // bridge.
        if (std::fabs(y - 1450) < 30) continue;
        wreck(t, cars, avenueX + cars.range(-12, 12), y, true, uint32_t(i));
    }
    lamps(t, 600, avenueX, 470, 2720);
    Rng holes(405);
    for (int i = 0; i < 10; ++i) crater(t.cr, avenueX + holes.range(-10, 10), holes.range(500, 2700), holes.range(5, 9));

    // Light first (added), then the smoke drifting over everything.
    t.lights.blur(4);
    c.paintCanvas(t.lights, 0, 0, CAIRO_OPERATOR_ADD, 1.0);
    t.smoke.blur(7);
    c.paintCanvas(t.smoke, 0, 0, CAIRO_OPERATOR_OVER, 0.75);
    embers(t);
    // Dusk grading: cold at the cathedral, the last warm light at the edge
    // of town.
    c.verticalGradient(0, 0, W, H,
                       {{0, Color{0.25, 0.1, 0.45, 0.14}}, {0.5, Color{0.3, 0.1, 0.35, 0.06}},
                        {1, Color{0.6, 0.2, 0.3, 0.12}}});
}

// Two images are written, Scroll1.png and Scroll2.png, from variants 0 and 1. They differ only
// where the flicker stream is used.
void writeStage1(const std::string& root) {
    for (int v = 0; v < 2; ++v) {
        Canvas c(640, 3200);
        drawDeadTown(c, v);
        writePng(c, root, "Images/Scroll/Scroll1/Scroll" + std::to_string(v + 1) + ".png");
    }
}

}  // namespace scenery
