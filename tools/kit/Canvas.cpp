/*
 * Draws game art onto Cairo ARGB32 image surfaces and writes it out as PNG or BMP, recording each
 * file with its size and optional colour key in the asset manifest. A Canvas owns one surface and
 * its context. glow and soft draw into a temporary canvas of the same size, blur it in place with
 * three box passes, then composite it back. Text is laid out one UTF-8 character at a time so
 * tracking can be added between glyphs, and measureText and textPath share the same pen
 * arithmetic. Free functions add colours, gradients, a seeded random generator, and scenery and
 * craft shapes built on these helpers.
 */
#include "kit/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <png.h>

#include "Manifest.h"

namespace art {

namespace {

const double pi = 3.14159265358979323846;

[[noreturn]] void cannotWrite(const std::string& path) {
    std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    std::exit(1);
}

// Unlike the audio writer, a failure to create the folders exits at once through cannotWrite.
std::string preparePath(const std::string& root, const std::string& relative) {
    const std::string full = root + "/" + relative;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), error);
    if (error) cannotWrite(full);
    return full;
}

// A null key leaves the record unkeyed; otherwise the key colour is stored alongside the picture
// size.
void record(const std::string& relative, const char* format, int width, int height,
            const Rgb* key) {
    AssetRecord r;
    r.path = relative;
    r.format = format;
    r.width = width;
    r.height = height;
    if (key) {
        r.keyed = true;
        r.keyR = key->r;
        r.keyG = key->g;
        r.keyB = key->b;
    }
    recordAsset(r);
}

// The game decodes every picture before its first frame, so the files are
// written for a fast decode: each row filtered with Sub or Up (cheap to undo,
// unlike the Paeth and Average filters a default writer also tries) and
// compressed hard, which keeps them as small as the default mix.
void writePixelsAsPng(const std::vector<Rgb>& pixels, int width, int height,
                      const std::string& full) {
    // Made before the jump point, so a libpng error skips no destructor.
    std::vector<png_byte> row(size_t(width) * 3);
    // If fopen fails, the program exits before libpng is set up.
    FILE* file = std::fopen(full.c_str(), "wb");
    if (!file) cannotWrite(full);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns nonzero when libpng later reports an error through longjmp. Control then
    // lands here, the structures and file are released, and the program exits. A failure to create
    // either struct takes the same path.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        cannotWrite(full);
    }
    png_init_io(png, file);
    // Eight bits per channel, RGB with no alpha, so transparency in these files can only be
    // expressed through the colour key.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // pixels must hold width*height entries, row-major from the top row.
            const Rgb& p = pixels[size_t(y) * width + x];
            row[size_t(x) * 3] = p.r;
            row[size_t(x) * 3 + 1] = p.g;
            row[size_t(x) * 3 + 2] = p.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) cannotWrite(full);
}

// One box pass over `n` pixels of four interleaved channels; zero outside.
void boxPass(const int* in, int* out, int n, int r) {
    // For example, r = 2 gives a 5-pixel window.
    const int span = 2 * r + 1;
    for (int c = 0; c < 4; ++c) {
        int sum = 0;
        // Primes the sum with pixels 0..r, which is the window centred on pixel 0; its left half
        // lies outside the line and counts as zero.
        for (int i = 0; i <= r && i < n; ++i) sum += in[i * 4 + c];
        for (int i = 0; i < n; ++i) {
            // Always divides by the full span, even near the ends, so edges fade toward zero.
            // Adding span/2 rounds to nearest: a sum of 12 with span 5 gives (12+2)/5 = 2.
            out[i * 4 + c] = (sum + span / 2) / span;
            // Slides the window by adding the pixel entering on the right and dropping the one
            // leaving on the left, so each step costs the same whatever r is.
            if (i + r + 1 < n) sum += in[(i + r + 1) * 4 + c];
            if (i - r >= 0) sum -= in[(i - r) * 4 + c];
        }
    }
}

// Three box passes along a strided line of ARGB32 pixels: close to Gaussian.
void blurLine(unsigned char* first, int n, int step, int r, std::vector<int>& a,
              std::vector<int>& b) {
    // a and b are scratch buffers owned by the caller and reused from line to line.
    a.resize(n * 4);
    b.resize(n * 4);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) a[i * 4 + c] = first[i * step + c];
    // The passes alternate between a and b, so the third result ends up in b.
    boxPass(a.data(), b.data(), n, r);
    boxPass(b.data(), a.data(), n, r);
    boxPass(a.data(), b.data(), n, r);
    // Values are capped at 255 when written back; they cannot go negative.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) first[i * step + c] = uint8_t(std::min(255, b[i * 4 + c]));
}

// Splits UTF-8 text into one string per character.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (unsigned char ch : text) {
        // Any byte that is not a UTF-8 continuation byte (10xxxxxx) starts a new character. A
        // continuation byte at the very start also starts one, so it is not dropped.
        if ((ch & 0xc0) != 0x80 || out.empty())
            out.emplace_back(1, char(ch));
        else
            out.back().push_back(char(ch));
    }
    return out;
}

}  // namespace

// ---- Colours and numbers ---------------------------------------------

Color hex(uint32_t rgb, double alpha) {
    // Takes 0xRRGGBB and ignores bits above 24. For example, 0xff8000 gives r = 1, g ≈ 0.502, b =
    // 0.
    return Color{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                 alpha};
}

Color mix(const Color& from, const Color& to, double t) {
    // Linear interpolation on all four channels. A t outside [0, 1] extrapolates without clamping.
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                 from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Color withAlpha(Color c, double alpha) {
    c.a = alpha;
    return c;
}

Color scaled(Color c, double factor) {
    // Only the top is clamped, so factors below 1 darken. Alpha is left unchanged.
    c.r = std::min(1.0, c.r * factor);
    c.g = std::min(1.0, c.g * factor);
    c.b = std::min(1.0, c.b * factor);
    return c;
}

// Spreads the 32-bit seed over 64 bits of state. A zero state would stay zero under the shift-xor
// steps, so it is replaced by 1.
Rng::Rng(uint32_t seed) : state(uint64_t(seed) * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {
    if (state == 0) state = 1;
}

uint32_t Rng::next() {
    // Three shift-xor steps, then a multiply; the high 32 bits of the product are returned.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return uint32_t((state * 0x2545f4914f6cdd1dull) >> 32);
}

// Divides by 2^32, so results lie in [0, 1).
double Rng::uniform() { return next() / 4294967296.0; }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// Returns 0 for n <= 0, otherwise a value in [0, n).
int Rng::below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }
bool Rng::chance(double p) { return uniform() < p; }

// Eases along a half cosine from 0 at frame 0 to 1 at the last frame. With 5 frames, frame 2 gives
// t = 0.5 and a result of 0.5. Fewer than two frames always give 0.
double pingPong(int frame, int frameCount) {
    if (frameCount < 2) return 0;
    const double t = double(frame) / (frameCount - 1);
    return 0.5 - 0.5 * std::cos(pi * t);
}

// ---- Cairo helpers ---------------------------------------------------

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {
void addStops(cairo_pattern_t* p, const std::vector<Stop>& stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
}
}  // namespace

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               const std::vector<Stop>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    // cairo_set_source takes its own reference, so the pattern can be released here and still stay
    // the source.
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               const std::vector<Stop>& stops) {
    // Both circles share the centre, so the gradient runs outward from radius r0 to r1.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so opposite corner arcs meet without overlapping.
    r = std::min(r, std::min(w, h) / 2);
    // Starts a separate sub-path so the shape does not join any current point. The arcs run
    // clockwise from the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// ---- Text ------------------------------------------------------------

void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, style.family.c_str(),
                           style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t m;
    // The horizontal scale includes stretch, so glyphs widen or narrow without changing height.
    cairo_matrix_init_scale(&m, style.size * style.stretch, style.size);
    cairo_set_font_matrix(cr, &m);
}

// Returns the inked bounds relative to the pen start and baseline, with width set to the full
// advance. Characters with no ink, such as spaces, move the pen but do not widen the bounds.
// Tracking is added only between characters, so a single glyph's width is its advance alone. If
// nothing is inked, the bounds keep TextBox's own initial values.
TextBox measureText(cairo_t* cr, const std::string& text, const TextStyle& style) {
    selectFont(cr, style);
    TextBox box;
    bool inked = false;
    double pen = 0;
    const auto chars = characters(text);
    for (size_t i = 0; i < chars.size(); ++i) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, chars[i].c_str(), &e);
        if (e.width > 0 && e.height > 0) {
            const double l = pen + e.x_bearing, r = l + e.width;
            const double t = e.y_bearing, b = t + e.height;
            if (!inked) {
                box.left = l, box.right = r, box.top = t, box.bottom = b;
                inked = true;
            } else {
                box.left = std::min(box.left, l);
                box.right = std::max(box.right, r);
                box.top = std::min(box.top, t);
                box.bottom = std::max(box.bottom, b);
            }
        }
        pen += e.x_advance;
        if (i + 1 < chars.size()) pen += style.tracking;
    }
    box.width = pen;
    return box;
}

TextBox textPath(cairo_t* cr, const std::string& text, const TextStyle& style, double x,
                 double baseline, Align align) {
    // Measures first so alignment can use the inked box. Center centres the ink rather than the
    // advance, and Right puts the right ink edge at x.
    TextBox box = measureText(cr, text, style);
    double pen = x;
    if (align == Align::Center) pen = x - (box.left + box.right) / 2;
    if (align == Align::Right) pen = x - box.right;
    const double origin = pen;
    // Each glyph is moved to its own pen position so tracking can be inserted; one cairo_text_path
    // call for the whole string would use the font's advances only.
    for (const std::string& ch : characters(text)) {
        cairo_move_to(cr, pen, baseline);
        cairo_text_path(cr, ch.c_str());
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        pen += e.x_advance + style.tracking;
    }
    // Shifts the measured box into canvas coordinates so callers get the true bounds of the path
    // just added.
    box.left += origin;
    box.right += origin;
    box.top += baseline;
    box.bottom += baseline;
    return box;
}

// ---- Canvas ----------------------------------------------------------

Canvas::Canvas(int width, int height) : w(width), h(height) {
    target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    context = cairo_create(target);
    // No hinting and grey antialiasing: glyphs scale smoothly and render the
    // same wherever the generator runs.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
    cairo_destroy(context);
    cairo_surface_destroy(target);
}

// SOURCE replaces pixels, alpha included, instead of blending; save and restore bring the previous
// operator back.
void Canvas::clear(const Color& c) {
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    setColor(context, c);
    cairo_paint(context);
    cairo_restore(context);
}

// Uses whatever operator is current on the context.
void Canvas::fillRect(double x, double y, double rw, double rh, const Color& c) {
    cairo_rectangle(context, x, y, rw, rh);
    setColor(context, c);
    cairo_fill(context);
}

void Canvas::verticalGradient(double x, double y, double rw, double rh,
                              const std::vector<Stop>& stops) {
    cairo_rectangle(context, x, y, rw, rh);
    // The gradient runs from y to y + rh, so stop offsets are fractions of the rectangle's height.
    setLinear(context, 0, y, 0, y + rh, stops);
    cairo_fill(context);
}

// ADD brightens what lies below. Alpha falls to 45% of c.a at 35% of the radius and to zero at the
// edge.
void Canvas::radialGlow(double cx, double cy, double radius, const Color& c) {
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_ADD);
    setRadial(context, cx, cy, 0, radius,
              {{0, c}, {0.35, withAlpha(c, c.a * 0.45)}, {1, withAlpha(c, 0)}});
    cairo_arc(context, cx, cy, radius, 0, 2 * pi);
    cairo_fill(context);
    cairo_restore(context);
}

void Canvas::glow(const std::function<void(cairo_t*)>& draw, double radius, double strength) {
    Canvas layer(w, h);
    draw(layer.cr());
    layer.blur(radius);
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_ADD);
    cairo_set_source_surface(context, layer.surface(), 0, 0);
    while (strength >= 1) {
        cairo_paint(context);
        strength -= 1;
    }
    if (strength > 0) cairo_paint_with_alpha(context, strength);
    cairo_restore(context);
}

// Works like glow, but the blurred layer is blended OVER once at the given opacity.
void Canvas::soft(const std::function<void(cairo_t*)>& draw, double radius, double opacity) {
    Canvas layer(w, h);
    draw(layer.cr());
    layer.blur(radius);
    paintCanvas(layer, 0, 0, CAIRO_OPERATOR_OVER, opacity);
}

void Canvas::blur(double radius) {
    // The radius is rounded to the nearest integer, so anything under 0.5 does nothing.
    const int r = int(std::lround(radius));
    if (r < 1) return;
    // Cairo needs a flush before raw pixels are read and a mark_dirty after they are written.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);

    // Only the part that holds anything, grown by how far the blur spreads.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    // Scans for the bounding box of pixels with nonzero alpha; a fully transparent surface returns
    // unchanged.
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return;
    // Three passes of radius r spread each pixel up to 3r, so the box grows by 3r + 1 and is
    // clamped to the surface. For r = 2 it grows by 7.
    const int grow = 3 * r + 1;
    x0 = std::max(0, x0 - grow), y0 = std::max(0, y0 - grow);
    x1 = std::min(w - 1, x1 + grow), y1 = std::min(h - 1, y1 + grow);

    std::vector<int> a, b;
    // Rows are blurred first with a 4-byte step, then columns with a stride step. The
    // premultiplied channels blur together with alpha, and pixels outside the box count as zero.
    for (int y = y0; y <= y1; ++y) blurLine(data + y * stride + x0 * 4, x1 - x0 + 1, 4, r, a, b);
    for (int x = x0; x <= x1; ++x)
        blurLine(data + y0 * stride + x * 4, y1 - y0 + 1, stride, r, a, b);
    cairo_surface_mark_dirty(target);
}

void Canvas::paintCanvas(const Canvas& other, double x, double y, cairo_operator_t op,
                         double alpha) {
    cairo_save(context);
    cairo_set_operator(context, op);
    // Places the other canvas's top-left corner at (x, y).
    cairo_set_source_surface(context, other.surface(), x, y);
    cairo_paint_with_alpha(context, alpha);
    cairo_restore(context);
}

void Canvas::vignette(double strength) {
    // reach is the half-diagonal, so darkening starts 45% of the way to a corner and reaches
    // strength alpha at the corners.
    const double cx = w / 2.0, cy = h / 2.0;
    const double reach = std::sqrt(cx * cx + cy * cy);
    cairo_save(context);
    cairo_rectangle(context, 0, 0, w, h);
    setRadial(context, cx, cy, reach * 0.45, reach,
              {{0, Color{0, 0, 0.02, 0}}, {1, Color{0, 0, 0.02, strength}}});
    cairo_fill(context);
    cairo_restore(context);
}

// f receives the un-premultiplied colour in [0, 1] with its alpha, and its result is clamped and
// premultiplied again. Transparent pixels arrive as black with alpha 0. Rounding means a colour
// passed through unchanged can still shift slightly at low alpha.
void Canvas::mapPixels(const std::function<Color(int x, int y, const Color& c)>& f) {
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const double a = (p >> 24) / 255.0;
            Color c{0, 0, 0, a};
            if (a > 0) {
                // Dividing by alpha undoes premultiplication; min caps values that rounding pushed
                // above 1.
                c.r = std::min(1.0, ((p >> 16) & 255) / 255.0 / a);
                c.g = std::min(1.0, ((p >> 8) & 255) / 255.0 / a);
                c.b = std::min(1.0, (p & 255) / 255.0 / a);
            }
            const Color o = f(x, y, c);
            const double oa = std::clamp(o.a, 0.0, 1.0);
            auto channel = [&](double v) {
                return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * oa * 255));
            };
            // Packs the result as 0xAARRGGBB, with each colour channel multiplied by the clamped
            // output alpha.
            row[x] = (uint32_t(std::lround(oa * 255)) << 24) | (channel(o.r) << 16) |
                     (channel(o.g) << 8) | channel(o.b);
        }
    }
    cairo_surface_mark_dirty(target);
}

void Canvas::outline(const Color& c, bool diagonals) {
    cairo_surface_flush(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    // solid is a snapshot taken before mapPixels writes anything, so new outline pixels do not
    // count as solid for their neighbours and the outline stays one pixel wide.
    std::vector<uint8_t> solid(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) solid[size_t(y) * w + x] = (row[x] >> 24) >= 128;
    }
    auto at = [&](int x, int y) {
        // Neighbours outside the surface count as not solid.
        return x >= 0 && y >= 0 && x < w && y < h && solid[size_t(y) * w + x];
    };
    mapPixels([&](int x, int y, const Color& p) {
        // Solid pixels (alpha >= 128) pass through. A non-solid pixel becomes c if it touches a
        // solid 4-neighbour, or an 8-neighbour when diagonals is set.
        if (solid[size_t(y) * w + x]) return p;
        bool edge = at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1);
        if (diagonals)
            edge = edge || at(x - 1, y - 1) || at(x + 1, y - 1) || at(x - 1, y + 1) ||
                   at(x + 1, y + 1);
        return edge ? c : p;
    });
}

void Canvas::text(const std::string& s, const TextStyle& style, double x, double baseline,
                  Align align, const Color& c) {
    // The returned box is unused, and the path is filled with the current operator.
    textPath(context, s, style, x, baseline, align);
    setColor(context, c);
    cairo_fill(context);
}

// Draws layers back to front: the blurred shadow, the additive glow, then outline, gradient fill,
// gloss and sheen on the main context. Each layer is skipped when its colour alpha, width or stop
// list rules it out.
void Canvas::neonText(const std::string& s, const TextStyle& style, double x, double baseline,
                      Align align, const NeonStyle& neon) {
    auto path = [&](cairo_t* c, double dx, double dy) {
        return textPath(c, s, style, x + dx, baseline + dy, align);
    };
    if (neon.shadow.a > 0) {
        soft(
            [&](cairo_t* c) {
                path(c, neon.shadowX, neon.shadowY);
                // Line width is doubled because a stroke is centred on the path, so only half of
                // it lies outside the glyph; outlineWidth is that outer half.
                cairo_set_line_width(c, neon.outlineWidth * 2);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                setColor(c, neon.shadow);
                cairo_fill_preserve(c);
                if (neon.outlineWidth > 0) cairo_stroke(c);
                cairo_new_path(c);
            },
            neon.shadowBlur);
    }
    if (neon.glow.a > 0 && neon.glowRadius > 0) {
        glow(
            [&](cairo_t* c) {
                path(c, 0, 0);
                setColor(c, neon.glow);
                // The glow stroke reaches one pixel further out than the outline.
                cairo_set_line_width(c, neon.outlineWidth * 2 + 2);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                cairo_fill_preserve(c);
                cairo_stroke(c);
            },
            neon.glowRadius, neon.glowStrength);
    }
    cairo_t* c = context;
    cairo_save(c);
    // The box from this call positions the fill gradient, gloss and sheen over the inked text.
    TextBox box = path(c, 0, 0);
    if (neon.outline.a > 0 && neon.outlineWidth > 0) {
        setColor(c, neon.outline);
        cairo_set_line_width(c, neon.outlineWidth * 2);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        // stroke_preserve and fill_preserve keep the path, so the fill covers the inner half of
        // the outline and the clip below can reuse the same path.
        cairo_stroke_preserve(c);
    }
    if (!neon.fill.empty()) {
        setLinear(c, 0, box.top, 0, box.bottom, neon.fill);
        cairo_fill_preserve(c);
    }
    // Gloss and sheen are clipped to the glyph shapes; the final restore removes the clip.
    cairo_clip(c);
    if (neon.gloss.a > 0) {
        // The gloss fades out from the top of the ink to 45% of its height.
        const double mid = box.top + (box.bottom - box.top) * 0.45;
        cairo_rectangle(c, box.left - 2, box.top - 2, box.right - box.left + 4, mid - box.top + 2);
        setLinear(c, 0, box.top, 0, mid, {{0, neon.gloss}, {1, withAlpha(neon.gloss, 0)}});
        cairo_fill(c);
    }
    // A negative sheenAt turns the sheen off; otherwise it is the fraction across the ink width
    // where the band's centre sits.
    if (neon.sheenAt >= 0) {
        const double span = box.right - box.left;
        const double height = box.bottom - box.top;
        const double cx = box.left + span * neon.sheenAt;
        const double half = span * neon.sheenWidth / 2;
        // The band leans by half the text height: its top edge is shifted right and its bottom
        // edge left, giving a slanted parallelogram.
        const double lean = height * 0.5;
        cairo_move_to(c, cx - half + lean, box.top);
        cairo_line_to(c, cx + half + lean, box.top);
        cairo_line_to(c, cx + half - lean, box.bottom);
        cairo_line_to(c, cx - half - lean, box.bottom);
        cairo_close_path(c);
        setLinear(c, cx - half, 0, cx + half, 0,
                  {{0, withAlpha(neon.sheen, 0)},
                   {0.5, neon.sheen},
                   {1, withAlpha(neon.sheen, 0)}});
        cairo_fill(c);
    }
    cairo_restore(c);
}

// Scales size and tracking by the same factor when the inked width is too wide: ink 300 with
// maxWidth 240 scales both by 0.8. Text that already fits, or has no ink, comes back unchanged.
TextStyle Canvas::fitWidth(const std::string& s, TextStyle style, double maxWidth) {
    const TextBox box = measure(s, style);
    const double inked = box.right - box.left;
    if (inked > maxWidth && inked > 0) {
        const double k = maxWidth / inked;
        style.size *= k;
        style.tracking *= k;
    }
    return style;
}

std::vector<Rgb> Canvas::flatten() const {
    cairo_surface_flush(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    std::vector<Rgb> out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Premultiplied values are already the colour over black.
            const uint32_t p = row[x];
            // Alpha is dropped.
            out[y * w + x] = Rgb{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        }
    }
    return out;
}

// Pixels under half alpha become the key colour. The rest are un-premultiplied and, if their
// largest channel difference from the key is under minDistance, pushed away until it reaches
// minDistance.
std::vector<Rgb> Canvas::flattenKeyed(const Rgb& key, int minDistance) const {
    cairo_surface_flush(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    std::vector<Rgb> out(size_t(w) * h, key);
    const int k[3] = {key.r, key.g, key.b};
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const int a = int(p >> 24);
            if (a < 128) continue;
            int c[3] = {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
            // Un-premultiplies with rounding. For example, a stored 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128.
            for (int& v : c) v = std::min(255, (v * 255 + a / 2) / a);
            int far = 0;
            // far is the largest per-channel difference from the key.
            for (int i = 0; i < 3; ++i) far = std::max(far, std::abs(c[i] - k[i]));
            if (far < minDistance) {
                // Push the colour straight away from the key until it clears it.
                for (int i = 0; i < 3; ++i) {
                    // A colour exactly on the key has no direction to move in, so each channel
                    // steps toward the middle of its range instead.
                    const int away = k[i] < 128 ? 1 : -1;
                    const int d = far == 0 ? away * minDistance
                                           : int(std::lround((c[i] - k[i]) * double(minDistance) / far));
                    c[i] = std::clamp(k[i] + d, 0, 255);
                }
            }
            out[y * w + x] = Rgb{uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])};
        }
    }
    return out;
}

// ---- Writers ---------------------------------------------------------

void writePng(const Canvas& canvas, const std::string& root, const std::string& relative) {
    const std::string full = preparePath(root, relative);
    // Writes an opaque PNG, with premultiplied colour taken as the colour over black.
    writePixelsAsPng(canvas.flatten(), canvas.width(), canvas.height(), full);
    record(relative, "png", canvas.width(), canvas.height(), nullptr);
}

void writeKeyedPng(const Canvas& canvas, const std::string& root, const std::string& relative,
                   const Rgb& key) {
    const std::string full = preparePath(root, relative);
    // Transparent areas become the key colour, and the key is recorded with the asset.
    writePixelsAsPng(canvas.flattenKeyed(key), canvas.width(), canvas.height(), full);
    record(relative, "png", canvas.width(), canvas.height(), &key);
}

void writeTranslucentPng(const Canvas& canvas, const std::string& root, const std::string& relative) {
    const std::string full = preparePath(root, relative);
    // Cairo's own PNG writer keeps the alpha channel, unlike the other writers here.
    cairo_surface_flush(canvas.surface());
    if (cairo_surface_write_to_png(canvas.surface(), full.c_str()) != CAIRO_STATUS_SUCCESS)
        cannotWrite(full);
    record(relative, "png", canvas.width(), canvas.height(), nullptr);
}

std::vector<uint8_t> encodeBmp(const std::vector<Rgb>& pixels, int width, int height) {
    // Pads each BMP row to a multiple of 4 bytes. For example, width 5 needs 15 bytes, rounded up
    // to 16.
    const uint32_t rowSize = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = rowSize * uint32_t(height);
    // A 14-byte file header plus a 40-byte info header, with the pixels right after.
    const uint32_t offset = 14 + 40;
    std::vector<uint8_t> out;
    out.reserve(offset + imageSize);
    // Little-endian helpers, as the BMP format requires.
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    // File header.
    out.push_back('B');
    out.push_back('M');
    u32(offset + imageSize);
    u32(0);
    u32(offset);
    // Info header: 24 bits, no compression, about 72 dpi.
    u32(40);
    u32(uint32_t(width));
    u32(uint32_t(height));  // positive: rows run bottom-up
    u16(1);
    u16(24);
    u32(0);
    u32(imageSize);
    // 2835 pixels per metre, horizontally and vertically.
    u32(2835);
    u32(2835);
    // No palette; zero also means every colour is important.
    u32(0);
    u32(0);
    // Rows run bottom-up, so the last canvas row is written first. Each pixel is written in B, G,
    // R order.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[size_t(y) * width + x];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowSize; ++pad) out.push_back(0);
    }
    return out;
}

namespace {
void writeBmpBytes(const std::vector<uint8_t>& bytes, const std::string& full) {
    FILE* out = std::fopen(full.c_str(), "wb");
    if (!out) cannotWrite(full);
    // A short write and a failed close both exit.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) cannotWrite(full);
}
}  // namespace

void writeKeyedBmp(const Canvas& canvas, const std::string& root, const std::string& relative,
                   const Rgb& key) {
    const std::string full = preparePath(root, relative);
    writeBmpBytes(encodeBmp(canvas.flattenKeyed(key), canvas.width(), canvas.height()), full);
    record(relative, "bmp", canvas.width(), canvas.height(), &key);
}

void writeBmp(const Canvas& canvas, const std::string& root, const std::string& relative) {
    const std::string full = preparePath(root, relative);
    writeBmpBytes(encodeBmp(canvas.flatten(), canvas.width(), canvas.height()), full);
    record(relative, "bmp", canvas.width(), canvas.height(), nullptr);
}

// ---- Scenery ---------------------------------------------------------

void drawSky(Canvas& canvas, double horizonY) {
    // Stops are placed relative to the horizon fraction k, brightest at the horizon with a sharp
    // drop just below it. The min keeps that stop within 1 when the horizon is near the bottom.
    const double h = canvas.height();
    const double k = horizonY / h;
    canvas.verticalGradient(0, 0, canvas.width(), h,
                            {{0, hex(0x03041a)},
                             {k * 0.45, hex(0x0a1038)},
                             {k * 0.75, hex(0x26125e)},
                             {k * 0.93, hex(0x5a1a74)},
                             {k, hex(0x9a2c72)},
                             {std::min(1.0, k + 0.04), hex(0x2a0f48)},
                             {1, hex(0x05051a)}});
}

void drawStars(Canvas& canvas, uint32_t seed, int count, double x, double y, double rw,
               double rh, double twinkle, double brightness) {
    cairo_t* cr = canvas.cr();
    // The same seed gives the same layout. twinkle feeds no random draws, so animating it keeps
    // every star in place.
    Rng rng(seed);
    const Color tints[3] = {hex(0xffffff), hex(0xbff2ff), hex(0xffc8ee)};
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < count; ++i) {
        const double sx = x + rng.uniform() * rw;
        const double sy = y + rng.uniform() * rh;
        const double u = rng.uniform();
        // Cubing makes most stars dim; base ranges from 0.15 to 1.
        const double base = 0.15 + 0.85 * u * u * u;
        const double phase = rng.uniform();
        const int cycles = 1 + rng.below(2);
        const Color tint = tints[rng.below(3)];
        // Brightness swings between 0.2 and 1.0 of brightness × base. Each star runs 1 or 2 cycles
        // per unit of twinkle, offset by its own phase.
        const double b = brightness * base *
                         (0.6 + 0.4 * std::sin(2 * pi * (twinkle * cycles + phase)));
        if (b <= 0) continue;
        // Stars with base above 0.55 get a soft disc of radius 1.5 + 3.5·base plus a cross flare;
        // the rest are single pixels.
        if (base > 0.55) {
            const double size = 1.5 + 3.5 * base;
            setRadial(cr, sx, sy, 0, size,
                      {{0, withAlpha(tint, std::min(1.0, b))}, {1, withAlpha(tint, 0)}});
            cairo_arc(cr, sx, sy, size, 0, 2 * pi);
            cairo_fill(cr);
            // Cross flare on the brightest stars.
            setColor(cr, withAlpha(tint, 0.45 * b));
            cairo_set_line_width(cr, 1);
            // The 0.5 offsets centre the 1-pixel lines on pixel rows and columns so they stay
            // crisp.
            cairo_move_to(cr, sx - size * 2, sy + 0.5);
            cairo_line_to(cr, sx + size * 2, sy + 0.5);
            cairo_move_to(cr, sx + 0.5, sy - size * 2);
            cairo_line_to(cr, sx + 0.5, sy + size * 2);
            cairo_stroke(cr);
        } else {
            setColor(cr, withAlpha(tint, std::min(1.0, b)));
            cairo_rectangle(cr, std::floor(sx), std::floor(sy), 1, 1);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void drawSkyline(Canvas& canvas, uint32_t seed, double x0, double x1, double baseY,
                 const SkylineStyle& s) {
    cairo_t* cr = canvas.cr();
    Rng rng(seed);
    const Color lights[3] = {s.window, hex(0x9fefff), hex(0xffe6c0)};
    // Starts up to one maximum building width left of x0, so the first building can be cut by the
    // left edge; the last one may run past x1.
    double x = x0 - rng.range(0, s.maxWidth);
    while (x < x1) {
        const double bw = std::round(rng.range(s.minWidth, s.maxWidth));
        const double bh = std::round(rng.range(s.minHeight, s.maxHeight));
        const double top = baseY - bh;
        // Roof 0 is stepped, 1 is slanted, and 2 and 3 are flat, so half of all buildings get flat
        // roofs.
        const int roof = rng.below(4);
        cairo_new_path(cr);
        cairo_move_to(cr, x, baseY);
        if (roof == 0) {
            // Stepped crown.
            cairo_line_to(cr, x, top + 6);
            cairo_line_to(cr, x + bw * 0.2, top + 6);
            cairo_line_to(cr, x + bw * 0.2, top);
            cairo_line_to(cr, x + bw * 0.8, top);
            cairo_line_to(cr, x + bw * 0.8, top + 6);
            cairo_line_to(cr, x + bw, top + 6);
        } else if (roof == 1) {
            // Slanted top.
            cairo_line_to(cr, x, top + bw * 0.3);
            cairo_line_to(cr, x + bw, top);
        } else {
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + bw, top);
        }
        cairo_line_to(cr, x + bw, baseY);
        cairo_close_path(cr);
        setLinear(cr, 0, top, 0, baseY,
                  {{0, mix(s.body, s.edge, 0.25)}, {0.4, s.body}, {1, scaled(s.body, 0.8)}});
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(s.edge, 0.9));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);

        // Windows on a grid; whole floors tend to be lit together.
        const double cellW = 4, cellH = 5;
        for (double wy = top + 10; wy < baseY - 3; wy += cellH) {
            // A floor is lit as a whole with 1.6 times windowChance. On a lit floor each window
            // shows with 70% chance, and any window can still light on its own with 0.3 times
            // windowChance.
            const bool floorLit = rng.chance(s.windowChance * 1.6);
            for (double wx = x + 3; wx < x + bw - 4; wx += cellW) {
                if (!(floorLit && rng.chance(0.7)) && !rng.chance(s.windowChance * 0.3)) continue;
                const Color lit = lights[rng.below(3)];
                setColor(cr, withAlpha(lit, rng.range(0.35, 0.95)));
                cairo_rectangle(cr, std::floor(wx), std::floor(wy), 2, 2);
                cairo_fill(cr);
            }
        }
        // Only buildings taller than the middle of the height range can get an antenna, with 60%
        // chance.
        if (bh > (s.minHeight + s.maxHeight) / 2 && rng.chance(0.6)) {
            const double ax = std::floor(x + bw / 2) + 0.5;
            const double ah = rng.range(6, 16);
            setColor(cr, s.edge);
            cairo_move_to(cr, ax, top);
            cairo_line_to(cr, ax, top - ah);
            cairo_stroke(cr);
            if (s.beaconBlink > 0)
                canvas.radialGlow(ax, top - ah, 5, Color{1, 0.2, 0.3, s.beaconBlink});
        }
        // The next building starts between 4 px before and 3 px after this one's right edge, so
        // neighbours may overlap slightly.
        x += bw + std::round(rng.range(-4, 3));
    }
}

void drawClouds(Canvas& canvas, uint32_t seed, double x0, double x1, double y, double thickness,
                const Color& shade, const Color& lit, int puffs) {
    Rng rng(seed);
    // The band and puffs are drawn on a temporary layer that soft blurs by 1.5 and blends over the
    // canvas.
    canvas.soft(
        [&](cairo_t* cr) {
            // Flat underside, lumpy top: a band, then puffs heaped on it, each
            // lit from below by the city.
            cairo_rectangle(cr, x0, y, x1 - x0, thickness * 0.45);
            setLinear(cr, 0, y, 0, y + thickness * 0.45, {{0, mix(shade, lit, 0.3)}, {1, lit}});
            cairo_fill(cr);
            for (int i = 0; i < puffs; ++i) {
                const double cx = rng.range(x0, x1);
                const double r = rng.range(0.3, 0.8) * thickness;
                // Puff centres rise above the band by part of their own radius, so bigger puffs
                // heap higher.
                const double cy = y + thickness * 0.2 - r * rng.range(0.1, 0.6);
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                // Stretching x by 1.7 makes each puff a wide ellipse; the gradient below is set in
                // the same stretched space.
                cairo_scale(cr, 1.7, 1.0);
                cairo_arc(cr, 0, 0, r, 0, 2 * pi);
                // The gradient centre sits near the bottom of the puff, so the underside is
                // brightest.
                setRadial(cr, 0, r * 0.9, r * 0.2, r * 1.9,
                          {{0, lit}, {0.35, mix(shade, lit, 0.45)}, {1, shade}});
                cairo_fill(cr);
                cairo_restore(cr);
            }
        },
        1.5);
}

void drawBeam(Canvas& canvas, double x, double y, double angle, double length, double spread,
              const Color& color) {
    // Angle 0 points straight up and positive angles lean right, since y grows downward.
    const double ex = x + std::sin(angle) * length, ey = y - std::cos(angle) * length;
    auto cone = [&](cairo_t* cr, double widen, double alpha) {
        const double a1 = angle - spread * widen, a2 = angle + spread * widen;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::sin(a1) * length, y - std::cos(a1) * length);
        cairo_line_to(cr, x + std::sin(a2) * length, y - std::cos(a2) * length);
        cairo_close_path(cr);
        setLinear(cr, x, y, ex, ey,
                  {{0, withAlpha(color, color.a * alpha)},
                   {0.6, withAlpha(color, color.a * alpha * 0.35)},
                   {1, withAlpha(color, 0)}});
        cairo_fill(cr);
    };
    // A wide, faint cone is blurred into the glow, then a narrower, brighter cone is added sharp
    // on top.
    canvas.glow([&](cairo_t* cr) { cone(cr, 1.6, 0.5); }, 6);
    cairo_save(canvas.cr());
    cairo_set_operator(canvas.cr(), CAIRO_OPERATOR_ADD);
    cone(canvas.cr(), 0.5, 0.8);
    cairo_restore(canvas.cr());
}

void drawEmblem(Canvas& canvas, double cx, double cy, double radius, double rotation,
                double power, const Color& main, const Color& accent) {
    auto blades = [&](cairo_t* cr) {
        // Nine shards are spaced evenly around the centre, each drawn in a unit space scaled by
        // radius.
        for (int k = 0; k < 9; ++k) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, rotation + k * 2 * pi / 9);
            cairo_scale(cr, radius, radius);
            // A curved shard, each folding over the next.
            cairo_move_to(cr, 0.50, 0.02);
            cairo_curve_to(cr, 0.62, -0.16, 0.82, -0.22, 1.00, -0.12);
            cairo_line_to(cr, 0.90, 0.02);
            cairo_curve_to(cr, 0.78, -0.04, 0.66, 0.00, 0.58, 0.12);
            cairo_close_path(cr);
            cairo_restore(cr);
        }
    };
    canvas.radialGlow(cx, cy, radius * 1.5, withAlpha(main, 0.22 * power));
    // Glow strength rises with power.
    canvas.glow(
        [&](cairo_t* cr) {
            blades(cr);
            setColor(cr, main);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, radius * 0.42, 0, 2 * pi);
            cairo_set_line_width(cr, radius * 0.07);
            setColor(cr, accent);
            cairo_stroke(cr);
        },
        radius * 0.09, 0.6 + power);

    cairo_t* cr = canvas.cr();
    blades(cr);
    setRadial(cr, cx, cy, radius * 0.5, radius,
              {{0, mix(main, hex(0xffffff), 0.2 + 0.5 * power)}, {0.5, main}, {1, scaled(main, 0.55)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(hex(0xffffff), 0.35 + 0.4 * power));
    cairo_set_line_width(cr, std::max(0.8, radius * 0.012));
    cairo_stroke(cr);

    cairo_arc(cr, cx, cy, radius * 0.42, 0, 2 * pi);
    cairo_set_line_width(cr, radius * 0.04);
    setColor(cr, mix(accent, hex(0xffffff), 0.35 * power));
    cairo_stroke(cr);
    // Outer ring of ticks, every fourth one long.
    cairo_set_line_width(cr, std::max(1.0, radius * 0.012));
    for (int t = 0; t < 36; ++t) {
        // The tick ring turns the opposite way at half the rotation.
        const double a = rotation * -0.5 + t * 2 * pi / 36;
        const double r0 = radius * (t % 4 == 0 ? 1.08 : 1.12), r1 = radius * 1.16;
        cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
    }
    setColor(cr, withAlpha(main, 0.55 + 0.3 * power));
    cairo_stroke(cr);
}

void drawBrackets(cairo_t* cr, double x, double y, double rw, double rh, double arm,
                  double lineWidth, const Color& color) {
    // Each entry is a corner point followed by the x and y directions its arms point into the
    // rectangle.
    const double corners[4][4] = {
        {x, y, 1, 1}, {x + rw, y, -1, 1}, {x, y + rh, 1, -1}, {x + rw, y + rh, -1, -1}};
    for (const auto& c : corners) {
        cairo_move_to(cr, c[0], c[1] + c[3] * arm);
        cairo_line_to(cr, c[0], c[1]);
        cairo_line_to(cr, c[0] + c[2] * arm, c[1]);
    }
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    setColor(cr, color);
    cairo_stroke(cr);
    // Puts the line cap back to butt; the other context state stays as set here.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void drawPadlock(cairo_t* cr, double cx, double cy, double size, const Color& body,
                 const Color& shackle, const Color& outline) {
    const double bw = size * 0.78, bh = size * 0.56;
    // by is the top edge of the body, and the shackle arch is centred on it.
    const double bx = cx - bw / 2, by = cy - size / 2 + size * 0.42;
    // Shackle: an arch standing on the body.
    cairo_new_path(cr);
    cairo_arc(cr, cx, by, bw * 0.32, pi, 2 * pi);
    cairo_set_line_width(cr, size * 0.16);
    setColor(cr, outline);
    // The wide outline stroke goes first and the narrower shackle colour over it, so the outline
    // shows on both sides.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, size * 0.09);
    setColor(cr, shackle);
    cairo_stroke(cr);
    roundedRect(cr, bx, by, bw, bh, size * 0.08);
    setLinear(cr, 0, by, 0, by + bh, {{0, mix(body, hex(0xffffff), 0.3)}, {1, scaled(body, 0.7)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, size * 0.06));
    setColor(cr, outline);
    cairo_stroke(cr);
    // Keyhole: a dot with a short bar below it.
    cairo_arc(cr, cx, by + bh * 0.4, size * 0.07, 0, 2 * pi);
    cairo_rectangle(cr, cx - size * 0.03, by + bh * 0.4, size * 0.06, bh * 0.35);
    setColor(cr, outline);
    cairo_fill(cr);
}

// ---- Craft -----------------------------------------------------------

void drawFighter(cairo_t* cr, double cx, double cy, double length, double bank, double flame,
                 const FighterLook& look) {
    bank = std::clamp(bank, -1.0, 1.0);
    // Shapes use a unit space where y runs from -1 at the nose to +1 at the tail, so length spans
    // the fighter. x is also squeezed by up to 30% when banked.
    const double unit = length / 2;
    const double squeeze = 1.0 - 0.3 * std::fabs(bank);
    const double outlineWidth = std::max(1.0, length * 0.022);
    // Rolling: the wing going down looks a little longer and darker, the
    // one going up shorter and lit, and the spine slides toward the lower wing.
    const double spine = bank * 0.05;
    // For example, bank 0.5 gives wing lengths 1.06 right and 0.94 left, and light 0.325 right and
    // 0.675 left.
    const double wingRight = 1.0 + 0.12 * bank, wingLeft = 1.0 - 0.12 * bank;
    const double lightRight = 0.5 - 0.35 * bank, lightLeft = 0.5 + 0.35 * bank;

    // local is always used between save and restore. Points are given in unit space, and the
    // restore returns to device space before stroking, so outline and trim widths are in pixels
    // rather than scaled.
    auto local = [&]() {
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, unit * squeeze, unit);
    };
    auto finish = [&](const Color& line) {
        setColor(cr, line);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    };
    auto shadeBetween = [&](double lit) {
        return mix(look.hullDark, look.hullLight, std::clamp(lit, 0.0, 1.0));
    };

    // Engine plume first, so the hull overlaps its root.
    if (flame > 0) {
        const double len = 0.25 + 0.55 * flame;
        for (int side = -1; side <= 1; side += 2) {
            const double nx = spine + side * 0.075;
            cairo_save(cr);
            local();
            cairo_move_to(cr, nx - 0.07, 0.9);
            cairo_curve_to(cr, nx - 0.07, 0.95 + len * 0.4, nx - 0.02, 0.9 + len * 0.8, nx,
                           0.9 + len);
            cairo_curve_to(cr, nx + 0.02, 0.9 + len * 0.8, nx + 0.07, 0.95 + len * 0.4,
                           nx + 0.07, 0.9);
            cairo_close_path(cr);
            setLinear(cr, 0, 0.9, 0, 0.9 + len,
                      {{0, look.flameOuter}, {1, mix(look.flameOuter, look.hullDark, 0.5)}});
            cairo_fill(cr);
            cairo_move_to(cr, nx - 0.035, 0.9);
            cairo_curve_to(cr, nx - 0.035, 0.95 + len * 0.3, nx, 0.9 + len * 0.6, nx,
                           0.9 + len * 0.65);
            cairo_curve_to(cr, nx, 0.9 + len * 0.6, nx + 0.035, 0.95 + len * 0.3, nx + 0.035,
                           0.9);
            cairo_close_path(cr);
            setColor(cr, look.flameCore);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }

    for (int side = -1; side <= 1; side += 2) {
        const double f = side > 0 ? wingRight : wingLeft;
        const double lit = side > 0 ? lightRight : lightLeft;
        // dip moves the wingtips along y; a positive bank drops the right tips lower on the
        // canvas.
        const double dip = side * bank * 0.06;
        // Tail fin.
        cairo_save(cr);
        local();
        cairo_move_to(cr, spine + side * 0.12, 0.5);
        cairo_line_to(cr, spine + side * 0.44 * f, 0.86 + dip);
        cairo_line_to(cr, spine + side * 0.42 * f, 0.98 + dip);
        cairo_line_to(cr, spine + side * 0.13, 0.92);
        cairo_close_path(cr);
        setColor(cr, shadeBetween(lit * 0.8));
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        finish(look.outline);

        // Main wing: swept, with a leading-edge root extension.
        cairo_save(cr);
        local();
        cairo_move_to(cr, spine + side * 0.13, -0.42);
        cairo_line_to(cr, spine + side * 0.26, -0.12);
        cairo_line_to(cr, spine + side * 0.94 * f, 0.40 + dip);
        cairo_line_to(cr, spine + side * 0.95 * f, 0.56 + dip);
        cairo_line_to(cr, spine + side * 0.60 * f, 0.58 + dip * 0.6);
        cairo_line_to(cr, spine + side * 0.16, 0.52);
        cairo_close_path(cr);
        setLinear(cr, spine, -0.2, spine + side * 0.95 * f, 0.5,
                  {{0, shadeBetween(lit + 0.25)}, {1, shadeBetween(lit - 0.3)}});
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        finish(look.outline);

        // Neon trim along the leading edge and a wingtip light.
        cairo_save(cr);
        local();
        cairo_move_to(cr, spine + side * 0.28, -0.06);
        cairo_line_to(cr, spine + side * 0.88 * f, 0.42 + dip);
        cairo_restore(cr);
        setColor(cr, look.trim);
        cairo_set_line_width(cr, std::max(1.0, length * 0.03));
        cairo_stroke(cr);
        cairo_save(cr);
        local();
        // The light sits just inside the wingtip on each side.
        cairo_rectangle(cr, spine + side * 0.95 * f - (side > 0 ? 0.09 : 0), 0.42 + dip, 0.09,
                        0.12);
        cairo_restore(cr);
        setColor(cr, look.wingLight);
        cairo_fill(cr);

        // Canard.
        cairo_save(cr);
        local();
        cairo_move_to(cr, spine + side * 0.12, -0.58);
        cairo_line_to(cr, spine + side * 0.36 * f, -0.40 + dip * 0.5);
        cairo_line_to(cr, spine + side * 0.35 * f, -0.31 + dip * 0.5);
        cairo_line_to(cr, spine + side * 0.13, -0.36);
        cairo_close_path(cr);
        setColor(cr, shadeBetween(lit));
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        finish(look.outline);
    }

    // Fuselage, shaded like a cylinder lit from the raised side.
    cairo_save(cr);
    local();
    cairo_move_to(cr, spine, -1.0);
    cairo_curve_to(cr, spine + 0.07, -0.9, spine + 0.13, -0.7, spine + 0.15, -0.45);
    cairo_line_to(cr, spine + 0.18, 0.2);
    cairo_line_to(cr, spine + 0.16, 0.92);
    cairo_line_to(cr, spine - 0.16, 0.92);
    cairo_line_to(cr, spine - 0.18, 0.2);
    cairo_line_to(cr, spine - 0.15, -0.45);
    cairo_curve_to(cr, spine - 0.13, -0.7, spine - 0.07, -0.9, spine, -1.0);
    cairo_close_path(cr);
    // hot sets where the fuselage highlight falls across its width. Bank 1 gives 0.15, moving the
    // highlight toward the left edge; it is clamped to [0.1, 0.9].
    const double hot = 0.35 - bank * 0.2;
    setLinear(cr, spine - 0.18, 0, spine + 0.18, 0,
              {{0, look.hullDark},
               {std::clamp(hot, 0.1, 0.9), look.hullLight},
               {1, mix(look.hullDark, look.hullLight, 0.25)}});
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    finish(look.outline);

    // Spine stripe and nozzles.
    cairo_save(cr);
    local();
    cairo_rectangle(cr, spine - 0.025, -0.25, 0.05, 0.95);
    cairo_restore(cr);
    setColor(cr, mix(look.trim, look.hullDark, 0.35));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        local();
        cairo_rectangle(cr, spine + side * 0.075 - 0.06, 0.84, 0.12, 0.1);
        cairo_restore(cr);
        setColor(cr, look.hullDark);
        cairo_fill_preserve(cr);
        finish(look.outline);
    }

    // Canopy.
    cairo_save(cr);
    local();
    cairo_translate(cr, spine, -0.52);
    cairo_scale(cr, 0.075, 0.2);
    // A unit circle under the unequal scale becomes a narrow ellipse.
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    setLinear(cr, 0, -1, 0, 1,
              {{0, mix(look.canopy, hex(0xffffff), 0.6)}, {0.4, look.canopy},
               {1, scaled(look.canopy, 0.5)}});
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    finish(look.outline);
}

void drawDrone(cairo_t* cr, double cx, double cy, double size, const Color& body,
               const Color& light, const Color& outline) {
    const double s = size / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Two forward prongs, then the hull disc.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.35, -0.3);
        cairo_line_to(cr, side * 0.95, -0.1);
        cairo_line_to(cr, side * 0.55, 1.0);
        cairo_line_to(cr, side * 0.3, 0.35);
        cairo_close_path(cr);
    }
    // Restores before stroking so the line width is in device pixels.
    cairo_restore(cr);
    setColor(cr, scaled(body, 0.75));
    cairo_fill_preserve(cr);
    setColor(cr, outline);
    cairo_set_line_width(cr, std::max(1.0, size * 0.03));
    cairo_stroke(cr);

    cairo_arc(cr, cx, cy, s * 0.55, 0, 2 * pi);
    setRadial(cr, cx, cy - s * 0.2, 0, s * 0.6,
              {{0, mix(body, hex(0xffffff), 0.4)}, {1, scaled(body, 0.6)}});
    cairo_fill_preserve(cr);
    setColor(cr, outline);
    cairo_stroke(cr);
    // The light disc sits slightly below the centre of the hull.
    cairo_arc(cr, cx, cy + s * 0.12, s * 0.2, 0, 2 * pi);
    setRadial(cr, cx, cy + s * 0.12, 0, s * 0.2,
              {{0, mix(light, hex(0xffffff), 0.6)}, {1, light}});
    cairo_fill(cr);
}

void drawCreature(cairo_t* cr, double cx, double cy, double size, double flap, const Color& body,
                  const Color& eye, const Color& outline) {
    const double s = size / 2;
    // flap covers one wingbeat per unit, and the wingtips rise by up to 0.25 units: flap 0.25
    // gives the full 0.25 lift.
    const double lift = std::sin(flap * 2 * pi) * 0.25;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Membrane wings sweeping back from the shoulders.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.15, -0.2);
        cairo_curve_to(cr, side * 0.5, -0.6 - lift, side * 0.9, -0.5 - lift, side * 1.0,
                       -0.1 - lift);
        cairo_curve_to(cr, side * 0.8, 0.0, side * 0.7, 0.2, side * 0.55, 0.1);
        cairo_curve_to(cr, side * 0.45, 0.35, side * 0.3, 0.3, side * 0.15, 0.3);
        cairo_close_path(cr);
    }
    // Body and tail.
    cairo_move_to(cr, 0, -0.55);
    cairo_curve_to(cr, 0.22, -0.45, 0.2, 0.3, 0.06, 0.6);
    cairo_line_to(cr, 0, 1.0);
    cairo_line_to(cr, -0.06, 0.6);
    cairo_curve_to(cr, -0.2, 0.3, -0.22, -0.45, 0, -0.55);
    cairo_close_path(cr);
    // Wings and body form one path filled with a single gradient spanning the whole size.
    cairo_restore(cr);
    setLinear(cr, 0, cy - s, 0, cy + s, {{0, mix(body, hex(0xffffff), 0.25)}, {1, scaled(body, 0.5)}});
    cairo_fill_preserve(cr);
    setColor(cr, outline);
    cairo_set_line_width(cr, std::max(1.0, size * 0.03));
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        // Two eyes, one each side of the centre line near the head.
        cairo_arc(cr, cx + side * s * 0.08, cy - s * 0.3, s * 0.06, 0, 2 * pi);
        setColor(cr, eye);
        cairo_fill(cr);
    }
}

}  // namespace art
