#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The drawing layer every generated picture is made with: a canvas over a
// Cairo ARGB32 surface, a few effects (gradients, glow, neon lettering),
// the game's recurring shapes, and the PNG and BMP writers.
namespace art {

// Colour with straight (not premultiplied) alpha, channels 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};
Color hex(uint32_t rgb, double alpha = 1.0);
Color mix(const Color& from, const Color& to, double t);
Color withAlpha(Color c, double alpha);
// Multiplies the colour channels, keeping alpha.
Color scaled(Color c, double factor);
const Color transparent{0, 0, 0, 0};

struct Stop {
    double at;
    Color color;
};

// An 8-bit colour as written to disk, e.g. a colour key.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};
const Rgb blackKey{0, 0, 0};

// Small, fast and the same on every machine, unlike the standard
// distributions, so pictures come out byte for byte the same.
class Rng {
public:
    explicit Rng(uint32_t seed);
    uint32_t next();
    double uniform();  // [0, 1)
    double range(double lo, double hi);
    int below(int n);  // [0, n)
    bool chance(double p);

private:
    uint64_t state;
};

// Smooth 0..1..0 easing for pictures played back and forth: motion slows
// down at both ends, where the playback turns round.
double pingPong(int frame, int frameCount);

void setColor(cairo_t* cr, const Color& c);
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               const std::vector<Stop>& stops);
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               const std::vector<Stop>& stops);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

enum class Align { Left, Center, Right };

struct TextStyle {
    std::string family = "DejaVu Sans";
    bool bold = true;
    bool italic = false;
    double size = 24;      // pixels per em
    double stretch = 1.0;  // horizontal scale of the glyphs
    double tracking = 0;   // extra pixels between letters
};

// Ink box of a line of text relative to its pen origin and baseline.
struct TextBox {
    double width = 0;   // advance width, tracking included
    double top = 0;     // highest ink, negative above the baseline
    double bottom = 0;  // lowest ink
    double left = 0;    // leftmost ink
    double right = 0;   // rightmost ink
};

// A layered neon look for lettering; any layer whose colour is fully
// transparent (or width zero) is skipped.
struct NeonStyle {
    std::vector<Stop> fill;  // top to bottom over the ink box
    Color outline = transparent;
    double outlineWidth = 0;
    Color glow = transparent;
    double glowRadius = 0;
    double glowStrength = 1;
    Color shadow = transparent;
    double shadowX = 0, shadowY = 0, shadowBlur = 0;
    // A slanted band of light across the letters: 0 at the left of the ink
    // box, 1 at the right; negative for none.
    double sheenAt = -1;
    double sheenWidth = 0.12;
    Color sheen{1, 1, 1, 0.85};
    // Gloss over the upper part of the glyphs, fading downwards.
    Color gloss = transparent;
};

// Text drawing on any Cairo context (scratch layers included).
void selectFont(cairo_t* cr, const TextStyle& style);
TextBox measureText(cairo_t* cr, const std::string& text, const TextStyle& style);
// Adds the glyph outlines to the current path. Left puts the pen at x;
// Center and Right place the ink box. Returns the ink box as placed.
TextBox textPath(cairo_t* cr, const std::string& text, const TextStyle& style, double x,
                 double baseline, Align align);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    cairo_t* cr() const { return context; }
    cairo_surface_t* surface() const { return target; }

    void clear(const Color& c = transparent);
    void fillRect(double x, double y, double rw, double rh, const Color& c);
    void verticalGradient(double x, double y, double rw, double rh, const std::vector<Stop>& stops);
    // Soft round light added onto the picture.
    void radialGlow(double cx, double cy, double radius, const Color& c);

    // Renders `draw` onto a scratch layer, blurs it by `radius` and adds it
    // to the picture `strength` times (fractions allowed): light, not paint.
    void glow(const std::function<void(cairo_t*)>& draw, double radius, double strength = 1.0);
    // Like glow but painted over, for soft shadows and haze.
    void soft(const std::function<void(cairo_t*)>& draw, double radius, double opacity = 1.0);
    // Approximately Gaussian blur of the whole canvas; `radius` is about one
    // standard deviation, the light spreads some three times as far.
    void blur(double radius);
    void paintCanvas(const Canvas& other, double x, double y,
                     cairo_operator_t op = CAIRO_OPERATOR_OVER, double alpha = 1.0);
    // Darkens the corners.
    void vignette(double strength);
    // Rewrites every pixel: `f` gets the position and the straight-alpha
    // colour and returns the new one. For effects no Cairo operator gives.
    void mapPixels(const std::function<Color(int x, int y, const Color& c)>& f);
    // A crisp one-pixel line around everything at least half opaque, so a
    // sprite keeps a hard, readable edge over any background.
    void outline(const Color& c, bool diagonals = false);

    TextBox measure(const std::string& text, const TextStyle& style) {
        return measureText(context, text, style);
    }
    void text(const std::string& text, const TextStyle& style, double x, double baseline,
              Align align, const Color& c);
    void neonText(const std::string& text, const TextStyle& style, double x, double baseline,
                  Align align, const NeonStyle& neon);
    // Largest size up to `style.size` at which `text` fits `maxWidth`.
    TextStyle fitWidth(const std::string& text, TextStyle style, double maxWidth);

    // Straight-alpha 8-bit pixels: opaque pictures are flattened on black;
    // keyed ones turn every pixel under half alpha into the key exactly and
    // push opaque pixels that come near the key clear of it.
    std::vector<Rgb> flatten() const;
    std::vector<Rgb> flattenKeyed(const Rgb& key, int minDistance = 28) const;

private:
    int w, h;
    cairo_surface_t* target;
    cairo_t* context;
};

// Writers: `root` is the output root, `relative` the path below it as the
// game loads it. Folders are made as needed; each file is recorded in the
// manifest. Any failure prints "Cannot write <path>" and exits with 1.
void writePng(const Canvas& canvas, const std::string& root, const std::string& relative);
void writeKeyedPng(const Canvas& canvas, const std::string& root, const std::string& relative,
                   const Rgb& key = blackKey);
void writeKeyedBmp(const Canvas& canvas, const std::string& root, const std::string& relative,
                   const Rgb& key = blackKey);
// Keeps the canvas's alpha, for pictures shown outside the game (the
// desktop icon), where see-through corners matter.
void writeTranslucentPng(const Canvas& canvas, const std::string& root, const std::string& relative);
// An opaque 24-bit BMP, for bitmaps the game draws without a colour key.
void writeBmp(const Canvas& canvas, const std::string& root, const std::string& relative);
// 24-bit uncompressed BMP bytes, bottom-up rows padded to four bytes.
std::vector<uint8_t> encodeBmp(const std::vector<Rgb>& pixels, int width, int height);

// ---- The game's recurring shapes -------------------------------------

// The night sky: deep navy overhead warming to a violet and rose glow at
// `horizonY`, dark again below it.
void drawSky(Canvas& c, double horizonY);
// Scattered stars; `twinkle` is an animation phase 0..1 (whole cycles).
void drawStars(Canvas& c, uint32_t seed, int count, double x, double y, double rw, double rh,
               double twinkle, double brightness = 1.0);
// A row of towers standing on `baseY` with lit windows and beacon lights.
struct SkylineStyle {
    Color body = {0.05, 0.04, 0.16, 1};
    Color edge = {0.35, 0.2, 0.6, 1};
    Color window = {1.0, 0.75, 0.35, 1};
    double windowChance = 0.3;
    double minHeight = 30, maxHeight = 120;
    double minWidth = 14, maxWidth = 40;
    double beaconBlink = 1.0;  // brightness of the red beacons
};
void drawSkyline(Canvas& c, uint32_t seed, double x0, double x1, double baseY,
                 const SkylineStyle& style);
// Layered cloud bank lit from below.
void drawClouds(Canvas& c, uint32_t seed, double x0, double x1, double y, double thickness,
                const Color& shade, const Color& lit, int puffs);
// A searchlight from (x, y) pointing at `angle` radians (0 = straight up).
void drawBeam(Canvas& c, double x, double y, double angle, double length, double spread,
              const Color& color);
// The game's emblem: a ring of nine blades. `power` 0..1 drives the glow.
void drawEmblem(Canvas& c, double cx, double cy, double radius, double rotation, double power,
                const Color& main, const Color& accent);
// Corner brackets around a rectangle, the HUD frame look.
void drawBrackets(cairo_t* cr, double x, double y, double rw, double rh, double arm,
                  double lineWidth, const Color& color);
void drawPadlock(cairo_t* cr, double cx, double cy, double size, const Color& body,
                 const Color& shackle, const Color& outline);

// The hero fighter pointing up, centred on (cx, cy), `length` pixels from
// nose to tail. `bank` -1..1 rolls it left or right; `flame` 0..1 sets the
// engine plume. Solid (hard-edged) so it also suits keyed sprites.
struct FighterLook {
    Color hullLight = {0.84, 0.88, 0.97, 1};
    Color hullDark = {0.26, 0.30, 0.50, 1};
    Color outline = {0.09, 0.10, 0.29, 1};
    Color trim = {0.18, 0.90, 1.0, 1};
    Color canopy = {1.0, 0.72, 0.2, 1};
    Color wingLight = {1.0, 0.18, 0.77, 1};
    Color flameCore = {1.0, 0.97, 0.85, 1};
    Color flameOuter = {0.18, 0.90, 1.0, 1};
};
void drawFighter(cairo_t* cr, double cx, double cy, double length, double bank, double flame,
                 const FighterLook& look);
// An enemy drone (pointing down) and a winged creature, for scenery.
void drawDrone(cairo_t* cr, double cx, double cy, double size, const Color& body,
               const Color& light, const Color& outline);
void drawCreature(cairo_t* cr, double cx, double cy, double size, double flap, const Color& body,
                  const Color& eye, const Color& outline);

}  // namespace art
