/*
 * Decodes PNGs through libpng's simplified API into tightly packed 8-bit RGBA buffers, and
 * compares two such pictures. The comparison returns text naming why a file could not be read, a
 * size mismatch, or the first pixel that differs; an empty string means the two match.
 */
#include "SamePictures.h"

#include <png.h>

#include <cstdio>
#include <vector>

// libpng's simplified reader.
bool readRgba(const std::string& path, RgbaPicture& picture, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Asking for RGBA after the header is read makes libpng expand palette, grey and alpha-less
    // sources to four bytes a pixel, so any two pictures compare in one layout.
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    // PNG_IMAGE_SIZE gives width times height times 4 for this format, e.g. 640 by 480 gives
    // 1228800 bytes; the stride of 0 below means rows with no padding.
    picture.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

namespace {

std::string rgba(const png_byte* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%u,%u,%u,%u", p[0], p[1], p[2], p[3]);
    return text;
}

}  // namespace

std::string pictureDifference(const std::string& original, const std::string& copy) {
    RgbaPicture a, b;
    std::string error;
    if (!readRgba(original, a, error)) return "cannot read the original: " + error;
    if (!readRgba(copy, b, error)) return "cannot read the copy: " + error;
    if (a.width != b.width || a.height != b.height)
        return "size " + std::to_string(b.width) + " x " + std::to_string(b.height) + " instead of " +
               std::to_string(a.width) + " x " + std::to_string(a.height);
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        if (a.pixels[i] == b.pixels[i] && a.pixels[i + 1] == b.pixels[i + 1] && a.pixels[i + 2] == b.pixels[i + 2] &&
            a.pixels[i + 3] == b.pixels[i + 3])
            continue;
        // The byte offset over four is the pixel index, split by the width into column and row:
        // index 645 in a 640-wide picture is (5, 1).
        const size_t at = i / 4;
        return "pixel (" + std::to_string(at % a.width) + ", " + std::to_string(at / a.width) + ") is " +
               rgba(&b.pixels[i]) + " instead of " + rgba(&a.pixels[i]) + " (RGBA)";
    }
    return "";
}
