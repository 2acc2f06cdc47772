// Composes contact sheets of the generated pictures, so the art can be
// judged the way the game shows it: every keyed sprite at its real size
// over each stage's scenery, and every full-screen picture at reduced size.
//
//   ninefold-contact-sheets ASSET_ROOT OUTPUT_DIR
//
// ASSET_ROOT is the generator's output (it holds assets.manifest). The
// sheets are PNGs written to OUTPUT_DIR; the same tree gives the same bytes.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// ---- Manifest --------------------------------------------------------

struct Entry {
    std::string path;  // relative to the asset root
    std::string format;
    int width = 0, height = 0;
    bool keyed = false;
    uint32_t key = 0;  // 0xRRGGBB
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "ninefold-contact-sheets: %s\n", message.c_str());
    std::exit(1);
}

// Not fatal: things worth a look in the art, printed once per picture.
void note(const std::string& message) { std::printf("note: %s\n", message.c_str()); }

std::vector<Entry> readManifest(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        fail("cannot read " + file + ": " + std::strerror(errno) +
             " (generate the assets first: the 'assets' target)");
    std::vector<Entry> entries;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        Entry e;
        std::string w, h, key;
        if (!std::getline(fields, e.path, '\t') || !std::getline(fields, e.format, '\t') ||
            !std::getline(fields, w, '\t') || !std::getline(fields, h, '\t') ||
            !std::getline(fields, key))
            fail(file + ":" + std::to_string(number) + ": expected 5 tab-separated fields");
        e.width = std::atoi(w.c_str());
        e.height = std::atoi(h.c_str());
        if (key != "none") {
            int r, g, b;
            if (std::sscanf(key.c_str(), "%d,%d,%d", &r, &g, &b) != 3)
                fail(file + ":" + std::to_string(number) + ": bad colour key '" + key + "'");
            e.keyed = true;
            e.key = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
        entries.push_back(e);
    }
    return entries;
}

std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }
std::string folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// ---- Pictures --------------------------------------------------------

// Pixels as the game reads them: 0xRRGGBB, any alpha in the file dropped,
// as converting to the 32-bit screen format does.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
};

Picture loadPng(const std::string& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        fail("cannot read " + file);
    }
    const cairo_format_t format = cairo_image_surface_get_format(s);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(s);
        fail(file + ": unsupported pixel format");
    }
    Picture p;
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    bool alpha = false;
    for (int y = 0; y < p.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = row[x];
            const uint32_t a = format == CAIRO_FORMAT_ARGB32 ? v >> 24 : 255;
            if (a != 255) alpha = true;
            if (a != 255 && a != 0) {
                // Cairo premultiplies; undo it to get back the stored colour.
                auto channel = [&](int shift) {
                    return std::min(255u, (((v >> shift) & 255) * 255 + a / 2) / a) << shift;
                };
                v = channel(16) | channel(8) | channel(0);
            }
            p.rgb.push_back(v & 0xffffff);
        }
    }
    cairo_surface_destroy(s);
    if (alpha) note(file + " has an alpha channel, which the game ignores");
    return p;
}

uint32_t little(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b.at(at + i);
    return v;
}

// Uncompressed 24- and 32-bit BMPs, which is what the generator writes.
Picture loadBmp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("cannot read " + file + ": " + std::strerror(errno));
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') fail(file + ": not a BMP file");
    const uint32_t offset = little(b, 10, 4);
    const int width = int(int32_t(little(b, 18, 4)));
    const int rawHeight = int(int32_t(little(b, 22, 4)));
    const int bits = int(little(b, 28, 2));
    const uint32_t compression = little(b, 30, 4);
    if ((bits != 24 && bits != 32) || compression != 0 || width <= 0 || rawHeight == 0)
        fail(file + ": only uncompressed 24- and 32-bit BMPs are supported");
    const int height = std::abs(rawHeight);
    const size_t rowSize = (size_t(width) * bits / 8 + 3) & ~size_t(3);
    if (offset + rowSize * height > b.size()) fail(file + ": truncated");
    Picture p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y) {
        const int stored = rawHeight > 0 ? height - 1 - y : y;  // positive height: bottom-up
        const size_t row = offset + rowSize * stored;
        for (int x = 0; x < width; ++x) {
            const size_t at = row + size_t(x) * bits / 8;
            p.rgb.push_back(uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at]);
        }
    }
    return p;
}

// Picks up the things worth fixing that a look might miss.
void checkPicture(const Entry& e, const Picture& p) {
    if (p.width != e.width || p.height != e.height)
        note(e.path + " is " + std::to_string(p.width) + "x" + std::to_string(p.height) +
             " but the manifest says " + std::to_string(e.width) + "x" + std::to_string(e.height));
    if (!e.keyed) return;
    // Pixels bordering the transparent area that are almost the key: they
    // show as a rim of key colour round the sprite.
    const int near = 24;
    int rim = 0, keyPixels = 0;
    auto isKey = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < p.width && y < p.height && p.rgb[y * p.width + x] == e.key;
    };
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = p.rgb[y * p.width + x];
            if (v == e.key) {
                ++keyPixels;
                continue;
            }
            int far = 0;
            for (int shift : {16, 8, 0})
                far = std::max(far, std::abs(int((v >> shift) & 255) - int((e.key >> shift) & 255)));
            if (far <= near && (isKey(x - 1, y) || isKey(x + 1, y) || isKey(x, y - 1) || isKey(x, y + 1)))
                ++rim;
        }
    if (rim > 0)
        note(e.path + ": " + std::to_string(rim) +
             " pixels at the edge of the transparent area are within " + std::to_string(near) +
             " of the colour key");
    if (keyPixels == 0) note(e.path + " has no pixel of its colour key: it draws as a solid box");
}

Picture loadPicture(const std::string& root, const Entry& e) {
    const std::string file = root + "/" + e.path;
    Picture p;
    if (e.format == "png")
        p = loadPng(file);
    else if (e.format == "bmp")
        p = loadBmp(file);
    else
        fail(e.path + ": unknown picture format '" + e.format + "'");
    checkPicture(e, p);
    return p;
}

// A region of a picture as a Cairo surface; only pixels exactly equal to
// the key become transparent, as with an SDL colour key.
cairo_surface_t* toSurface(const Picture& p, int x0, int y0, int w, int h, const Entry& e) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = p.rgb[(y0 + y) * p.width + x0 + x];
            row[x] = e.keyed && v == e.key ? 0 : 0xff000000u | v;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// ---- Layout ----------------------------------------------------------

const int kMargin = 16;
const int kGap = 12;
const double kLabelSize = 9;
const int kLabelHeight = 12;
const double kHeadingSize = 12;
const int kHeadingHeight = 20;
const int kTickRoom = 6;  // around each picture, for its corner ticks
const char* const kFont = "DejaVu Sans";

// One picture (or one frame of a strip) on a sheet.
struct Cell {
    const Entry* entry;
    const Picture* picture;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the region shown
    double scale = 1;
    std::string label;
    int x = 0, y = 0;  // top left of the picture on the sheet
    int w = 0, h = 0;  // its size there
    int labelX = 0, labelY = 0;
};

struct Group {
    std::string heading;
    std::vector<Cell> cells;
    int headingY = 0;
};

double textWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Places the groups top to bottom from `top`, each starting a new row under
// its heading, cells left to right and wrapping at `width`. Returns the
// sheet height needed.
int layOut(std::vector<Group>& groups, int width, int top, cairo_t* cr) {
    int y = top;
    for (Group& g : groups) {
        g.headingY = y;
        y += kHeadingHeight + kTickRoom;
        size_t first = 0;
        while (first < g.cells.size()) {
            // Fill one row.
            int x = kMargin, rowHeight = 0;
            size_t end = first;
            std::vector<int> slots;
            for (; end < g.cells.size(); ++end) {
                Cell& c = g.cells[end];
                const int slot =
                    std::max(c.w, int(std::ceil(textWidth(cr, c.label, kLabelSize, false))) + 4);
                if (end > first && x + slot > width - kMargin) break;
                slots.push_back(slot);
                x += slot + kGap;
                rowHeight = std::max(rowHeight, c.h);
            }
            x = kMargin;
            for (size_t i = first; i < end; ++i) {
                Cell& c = g.cells[i];
                const int slot = slots[i - first];
                c.x = x + (slot - c.w) / 2;
                c.y = y + (rowHeight - c.h) / 2;
                c.labelX = x;
                c.labelY = y + rowHeight + kTickRoom;
                x += slot + kGap;
            }
            y += rowHeight + kTickRoom + kLabelHeight + kGap;
            first = end;
        }
        y += kGap;
    }
    return y + kMargin;
}

// The widest cell a sheet must hold, label included.
int widestCell(const std::vector<Group>& groups, cairo_t* cr) {
    int widest = 0;
    for (const Group& g : groups)
        for (const Cell& c : g.cells)
            widest = std::max({widest, c.w, int(std::ceil(textWidth(cr, c.label, kLabelSize, false))) + 4});
    return widest;
}

// ---- Drawing ---------------------------------------------------------

// Text on a dark plate, readable over any background.
void plateText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
               double plateHeight, double r, double g, double b) {
    const double w = textWidth(cr, text, size, bold);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_rectangle(cr, x, y, w + 4, plateHeight);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, x + 2, y + plateHeight - (plateHeight - size) / 2 - 2);
    cairo_show_text(cr, text.c_str());
}

void drawHeadings(cairo_t* cr, const std::vector<Group>& groups) {
    for (const Group& g : groups)
        plateText(cr, g.heading, kMargin, g.headingY, kHeadingSize, true, kHeadingHeight, 1, 0.9, 0.5);
}

// Small ticks just outside the picture's corners: its true extent, without
// hiding what is behind it. Light on a dark edge, to show on any scenery.
void cornerTicks(cairo_t* cr, const Cell& c) {
    const double arm = 4, x0 = c.x - 3.5, y0 = c.y - 3.5, x1 = c.x + c.w + 3.5, y1 = c.y + c.h + 3.5;
    for (double x : {x0, x1})
        for (double y : {y0, y1}) {
            const double dx = x == x0 ? arm : -arm, dy = y == y0 ? arm : -arm;
            cairo_move_to(cr, x + dx, y);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x, y + dy);
        }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void drawCell(cairo_t* cr, const Cell& c) {
    cairo_surface_t* s = toSurface(*c.picture, c.srcX, c.srcY, c.srcW, c.srcH, *c.entry);
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, c.scale, c.scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // Real size stays pixel for pixel; reduced pictures get a proper filter.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             c.scale == 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    cornerTicks(cr, c);
    plateText(cr, c.label, c.labelX, c.labelY, kLabelSize, false, kLabelHeight, 1, 1, 1);
}

void save(cairo_surface_t* sheet, const std::string& file) {
    if (cairo_surface_write_to_png(sheet, file.c_str()) != CAIRO_STATUS_SUCCESS)
        fail("cannot write " + file);
    std::printf("wrote %s\n", file.c_str());
}

// ---- Sheets ----------------------------------------------------------

// Frame widths of the explosion strips, which the manifest does not record:
// the generator lays the frames side by side in cells this wide.
const std::map<std::string, int> kStripFrameWidths = {
    {"Images/Heros/Heros_Explosion.png", 64},
    {"Images/Explosions/Explosion_78.png", 78},
    {"Images/Explosions/Explosion_160.png", 160},
    {"Images/Explosions/Explosion_192.png", 192},
    {"Images/Explosions/Explosion_Bleu_32.png", 32},
    {"Images/Explosions/Explosion_Rouge_32.png", 32},
    {"Images/Explosions/Explosion_Jaune_60.png", 65},
    {"Images/Explosions/Explosion_Libel.png", 160},
};

// Only ever drawn over the title and menu screens, never over scenery.
const char* const kFrontEndFolders[] = {"Images/Menu/", "Images/Titre/", "Images/Chiffres_Menu/"};

const int kScreenHeight = 480;

bool isScenery(const Entry& e) { return startsWith(e.path, "Images/Scroll/") && !e.keyed; }

bool isSprite(const Entry& e) {
    if (!e.keyed || e.height >= kScreenHeight) return false;
    for (const char* f : kFrontEndFolders)
        if (startsWith(e.path, f)) return false;
    return true;
}

// Whether a frame of a strip has nothing to show.
bool emptyFrame(const Picture& p, int x0, int w, uint32_t key) {
    for (int y = 0; y < p.height; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (p.rgb[y * p.width + x] != key) return false;
    return true;
}

// An explosion strip cut into its frames, each a cell of its own.
Group stripGroup(const Entry& e, const Picture& p, int frameW) {
    const int frames = p.width / frameW;
    Group g{e.path + ": " + std::to_string(frames) + " frames of " + std::to_string(frameW) + "x" +
                std::to_string(p.height),
            {}};
    std::string empty;
    for (int i = 0; i < frames; ++i) {
        g.cells.push_back({&e, &p, i * frameW, 0, frameW, p.height, 1,
                           fileName(e.path) + " #" + std::to_string(i + 1)});
        if (emptyFrame(p, i * frameW, frameW, e.key)) empty += " #" + std::to_string(i + 1);
    }
    if (!empty.empty()) note(e.path + ": frames" + empty + " of " + std::to_string(frames) + " are empty");
    return g;
}

// The sprite cells: one group per folder, followed by one per explosion
// strip in it.
std::vector<Group> spriteGroups(const std::vector<Entry>& entries,
                                const std::map<std::string, Picture>& pictures) {
    std::vector<Group> folders;  // the manifest is sorted, so each folder comes in one run
    std::map<std::string, std::vector<Group>> strips;
    for (const Entry& e : entries) {
        if (!isSprite(e)) continue;
        const Picture& p = pictures.at(e.path);
        const std::string dir = folder(e.path);
        if (folders.empty() || folders.back().heading != dir) folders.push_back({dir, {}});
        const auto strip = kStripFrameWidths.find(e.path);
        if (strip != kStripFrameWidths.end() && p.width % strip->second == 0) {
            strips[dir].push_back(stripGroup(e, p, strip->second));
            continue;
        }
        if (strip != kStripFrameWidths.end())
            note(e.path + " is not a whole number of " + std::to_string(strip->second) +
                 "-pixel frames; shown whole");
        folders.back().cells.push_back({&e, &p, 0, 0, p.width, p.height, 1, fileName(e.path)});
    }
    std::vector<Group> groups;
    for (const Group& g : folders) {
        if (!g.cells.empty()) groups.push_back(g);
        for (const Group& s : strips[g.heading]) groups.push_back(s);
    }
    for (Group& g : groups)
        for (Cell& c : g.cells) {
            c.w = c.srcW;
            c.h = c.srcH;
        }
    return groups;
}

// Flicker variants of one scenery differ only in their last letter or
// digits (Scroll2a, Usine1, Etoile3): one sheet per scenery is enough.
std::string sceneryName(const std::string& path) {
    std::string stem = fileName(path);
    stem = stem.substr(0, stem.rfind('.'));
    if (stem.size() > 1 && std::islower(static_cast<unsigned char>(stem.back())) &&
        std::isdigit(static_cast<unsigned char>(stem[stem.size() - 2])))
        stem.pop_back();
    while (stem.size() > 1 && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    return folder(path) + "/" + stem;
}

void writeScenerySheet(const Entry& background, const Picture& picture, int variants,
                       std::vector<Group> groups, const std::string& file) {
    // Taller scenery is revealed from its bottom: show the first screenful.
    const int bgH = std::min(picture.height, kScreenHeight);
    cairo_surface_t* bg = toSurface(picture, 0, picture.height - bgH, picture.width, bgH, background);

    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    // Whole tiles of the background across, about 1280 pixels.
    const int tiles = std::max(1, (1280 + picture.width / 2) / picture.width);
    const int width = std::max(tiles * picture.width, widestCell(groups, measure) + 2 * kMargin);
    const int top = kMargin + kHeadingHeight + kGap;
    const int height = layOut(groups, width, top, measure);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_surface(cr, bg, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
    std::string title = background.path + ", " + std::to_string(picture.width) + "x" +
                        std::to_string(picture.height);
    if (bgH < picture.height) title += " (bottom " + std::to_string(bgH) + " rows)";
    if (variants > 1) title += ", 1 of " + std::to_string(variants) + " flicker variants";
    title += ", tiled; every sprite at real size";
    plateText(cr, title, kMargin, kMargin, kHeadingSize, true, kHeadingHeight, 0.6, 1, 1);
    drawHeadings(cr, groups);
    for (const Group& g : groups)
        for (const Cell& c : g.cells) drawCell(cr, c);
    cairo_destroy(cr);
    save(sheet, file);
    cairo_surface_destroy(sheet);
    cairo_surface_destroy(bg);
}

// Pictures at least as tall as the screen, halved; taller ones cut into
// screenfuls from the top, so every row stays short.
void writeFullScreenSheet(const std::vector<Entry>& entries,
                          const std::map<std::string, Picture>& pictures, const std::string& file) {
    std::vector<Group> groups;
    for (const Entry& e : entries) {
        if (e.height < kScreenHeight) continue;
        const Picture& p = pictures.at(e.path);
        if (groups.empty() || groups.back().heading != folder(e.path)) groups.push_back({folder(e.path), {}});
        std::string label = fileName(e.path) + " " + std::to_string(p.width) + "x" + std::to_string(p.height);
        if (e.keyed) label += " keyed";
        for (int y = 0; y < p.height; y += kScreenHeight) {
            Cell c{&e, &p, 0, y, p.width, std::min(kScreenHeight, p.height - y), 0.5, label};
            if (p.height > kScreenHeight)
                c.label += " rows " + std::to_string(y) + "-" + std::to_string(y + c.srcH - 1);
            c.w = (c.srcW + 1) / 2;
            c.h = (c.srcH + 1) / 2;
            groups.back().cells.push_back(c);
        }
    }

    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    // Four halved screens across.
    const int width = std::max(2 * kMargin + 4 * 320 + 3 * kGap, widestCell(groups, measure) + 2 * kMargin);
    const int height = layOut(groups, width, kMargin + kHeadingHeight + kGap, measure);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.22, 0.22, 0.24);
    cairo_paint(cr);
    plateText(cr, "Full-screen pictures, reduced; keyed ones over a checkerboard where transparent",
              kMargin, kMargin, kHeadingSize, true, kHeadingHeight, 0.6, 1, 1);
    drawHeadings(cr, groups);
    for (const Group& g : groups)
        for (const Cell& c : g.cells) {
            if (c.entry->keyed) {
                // Checkerboard behind, so the transparent parts show as such.
                for (int y = 0; y < c.h; y += 8)
                    for (int x = 0; x < c.w; x += 8) {
                        const double shade = ((x + y) / 8) % 2 ? 0.16 : 0.26;
                        cairo_set_source_rgb(cr, shade, shade, shade);
                        cairo_rectangle(cr, c.x + x, c.y + y, std::min(8, c.w - x), std::min(8, c.h - y));
                        cairo_fill(cr);
                    }
            }
            drawCell(cr, c);
        }
    cairo_destroy(cr);
    save(sheet, file);
    cairo_surface_destroy(sheet);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSET_ROOT OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1], out = argv[2];
    const std::vector<Entry> entries = readManifest(root + "/assets.manifest");

    std::map<std::string, Picture> pictures;
    for (const Entry& e : entries)
        if (isSprite(e) || isScenery(e) || e.height >= kScreenHeight)
            pictures[e.path] = loadPicture(root, e);

    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) fail("cannot create " + out + ": " + error.message());

    // The first picture of each scenery (the manifest is sorted) and how
    // many variants it has.
    std::vector<std::pair<const Entry*, int>> sceneries;
    std::string previous;
    for (const Entry& e : entries) {
        if (!isScenery(e)) continue;
        const std::string name = sceneryName(e.path);
        if (name == previous)
            ++sceneries.back().second;
        else
            sceneries.push_back({&e, 1});
        previous = name;
    }
    if (sceneries.empty()) fail("no scenery under Images/Scroll/ in the manifest");

    const std::vector<Group> sprites = spriteGroups(entries, pictures);
    for (const auto& [entry, variants] : sceneries) {
        // Named after the picture shown, e.g. scenery-Scroll3-Etoile.png.
        std::string name = entry->path.substr(std::strlen("Images/Scroll/"));
        name = name.substr(0, name.rfind('.'));
        std::replace(name.begin(), name.end(), '/', '-');
        writeScenerySheet(*entry, pictures.at(entry->path), variants, sprites,
                          out + "/scenery-" + name + ".png");
    }
    writeFullScreenSheet(entries, pictures, out + "/full-screen.png");
    return 0;
}
