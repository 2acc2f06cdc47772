// The browser build's pictures are re-packed (a palette, fewer channels,
// other filters); the check that guards it must pass every lossless
// re-packing and catch any pixel or alpha that moved.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "web/SameFrames.h"
#include "web/SamePictures.h"

namespace {

// The fixture is 5 x 3 pixels of four bytes each, 60 bytes in all; byte (y * kWidth + x) * 4 +
// channel holds one channel of pixel (x, y), the formula the cases below use to reach single
// values.
constexpr int kWidth = 5, kHeight = 3;

// A few colours, a magenta key and one see-through pixel: a picture a
// palette can hold exactly.
std::vector<png_byte> fixturePixels() {
    // Column 0 is the key colour 255,0,255; every other pixel is 40*x, 60*y, 90, so pixel (3, 1)
    // is 120,60,90. Alpha is 255 except at (4, 2), whose bytes are 160,120,90,0. That makes one
    // key entry plus twelve other colours, thirteen palette entries.
    std::vector<png_byte> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool key = x == 0;
            rgba.insert(rgba.end(), {png_byte(key ? 255 : 40 * x), png_byte(key ? 0 : 60 * y), png_byte(key ? 255 : 90),
                                     png_byte(x == 4 && y == 2 ? 0 : 255)});
        }
    return rgba;
}

// Writes `rgba` as a PNG of the given format; a colour-mapped format gets a
// palette with transparency, which libpng builds from the pixels.
void writePng(const std::string& path, std::vector<png_byte> rgba, png_uint_32 format) {
    // The simplified libpng API needs a zeroed png_image with its version set before any other
    // field.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = format;
    std::vector<png_byte> pixels;
    std::vector<png_byte> palette;
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
        // An RGB palette compares and stores only the first three bytes of each pixel, so alpha is
        // dropped.
        const size_t channels = format & PNG_FORMAT_FLAG_ALPHA ? 4 : 3;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            size_t entry = 0;
            // A linear search for the colour among the entries so far; a new colour is appended,
            // and the pixel stores its entry index as one byte, which holds up to 256 entries
            // (thirteen here).
            while (entry < palette.size() / channels &&
                   !std::equal(&rgba[i], &rgba[i] + channels, &palette[entry * channels]))
                ++entry;
            if (entry == palette.size() / channels) palette.insert(palette.end(), &rgba[i], &rgba[i] + channels);
            pixels.push_back(png_byte(entry));
        }
        image.colormap_entries = palette.size() / channels;
    } else if (!(format & PNG_FORMAT_FLAG_ALPHA)) {
        // Plain RGB drops every fourth byte, the alpha.
        for (size_t i = 0; i < rgba.size(); i += 4) pixels.insert(pixels.end(), &rgba[i], &rgba[i] + 3);
    } else {
        pixels = rgba;
    }
    // Formats without a palette pass no colour map.
    const void* colormap = palette.empty() ? nullptr : palette.data();
    // A row stride of 0 lets libpng derive it from the width and format. ASSERT_TRUE in a void
    // function only returns from writePng; image.message carries libpng's error text.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, colormap)) << image.message;
}

TEST(SamePictures, PassesLosslessRepackingAndCatchesAnyPixelOrAlphaThatMoved) {
    ScratchDir dir;
    const std::vector<png_byte> pixels = fixturePixels();
    std::vector<png_byte> opaque = pixels;
    // Byte (2*5 + 4)*4 + 3 = 59, the alpha of pixel (4, 2), the last byte of the picture.
    opaque[(2 * kWidth + 4) * 4 + 3] = 255;
    const std::string original = dir.path() + "/original.png";
    writePng(original, pixels, PNG_FORMAT_RGBA);
    const std::string opaqueOriginal = dir.path() + "/opaque.png";
    // This original has no alpha channel at all, so its copies are compared with every pixel
    // opaque.
    writePng(opaqueOriginal, opaque, PNG_FORMAT_RGB);

    struct Case {
        const char* name;
        const std::string* original;
        std::vector<png_byte> copy;
        png_uint_32 format;
        const char* difference;  // empty when the copy must pass
    };
    std::vector<png_byte> oneOff = pixels;
    // Byte (1*5 + 3)*4 + 2 = 34, the blue of pixel (3, 1): 90 becomes 91.
    ++oneOff[(1 * kWidth + 3) * 4 + 2];
    std::vector<png_byte> keyMoved = pixels;
    // Byte (2*5 + 0)*4 + 1 = 41, the green of key pixel (0, 2): 0 becomes 1.
    keyMoved[(2 * kWidth + 0) * 4 + 1] = 1;
    const Case cases[] = {
        {"RGBA as a palette with transparency", &original, pixels, PNG_FORMAT_RGBA_COLORMAP, ""},
        {"RGB as a palette", &opaqueOriginal, opaque, PNG_FORMAT_RGB_COLORMAP, ""},
        {"RGB with an alpha channel all opaque", &opaqueOriginal, opaque, PNG_FORMAT_RGBA, ""},
        {"one blue value one higher", &original, oneOff, PNG_FORMAT_RGBA_COLORMAP,
         "pixel (3, 1) is 120,60,91,255 instead of 120,60,90,255 (RGBA)"},
        {"the colour key no longer the key", &original, keyMoved, PNG_FORMAT_RGBA,
         "pixel (0, 2) is 255,1,255,255 instead of 255,0,255,255 (RGBA)"},
        {"the see-through pixel made opaque", &original, opaque, PNG_FORMAT_RGB,
         "pixel (4, 2) is 160,120,90,255 instead of 160,120,90,0 (RGBA)"},
    };
    for (const Case& c : cases) {
        // Every case writes over the same copy file.
        const std::string copy = dir.path() + "/copy.png";
        writePng(copy, c.copy, c.format);
        EXPECT_EQ(pictureDifference(*c.original, copy), c.difference) << c.name;
    }
}

TEST(SamePictures, TellsWhatCannotBeCompared) {
    ScratchDir dir;
    const std::string original = dir.path() + "/original.png";
    writePng(original, fixturePixels(), PNG_FORMAT_RGBA);
    const std::string wider = dir.path() + "/wider.png";
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth + 1;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGBA;
        // A 6 x 3 picture whose bytes are all 255, opaque white.
        std::vector<png_byte> pixels(size_t(kWidth + 1) * kHeight * 4, 255);
        ASSERT_TRUE(png_image_write_to_file(&image, wider.c_str(), 0, pixels.data(), 0, nullptr));
    }
    // Just the eight-byte PNG signature with no chunks, so reading it fails.
    dir.writeFile("truncated.png", std::string("\x89PNG\r\n\x1a\n", 8));
    // The copy's size comes first, then the original's.
    EXPECT_EQ(pictureDifference(original, wider), "size 6 x 3 instead of 5 x 3");
    // rfind(prefix, 0) == 0 checks only the fixed start; the rest is the reader's own error text.
    EXPECT_EQ(pictureDifference(original, dir.path() + "/truncated.png").rfind("cannot read the copy: ", 0), 0u);
    EXPECT_EQ(pictureDifference(dir.path() + "/missing.png", original).rfind("cannot read the original: ", 0), 0u);
}

}  // namespace

// The browser's frames against the desktop's: a difference is told by its
// size, its place and the first pixel's colours, and alpha plays no part
// (both builds' frames are opaque).
TEST(SameFramesTest, TellsHowManyPixelsDifferByHowMuchAndWhere) {
    RgbaPicture desktop;
    desktop.width = 4;
    desktop.height = 3;
    // 48 bytes, every channel 10, alpha included.
    desktop.pixels.assign(4 * 3 * 4, 10);
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changed;  // pixel index, channel
        int by;
        const char* told;
    };
    const Case cases[] = {
        {"the same", {}, 0, "the same"},
        {"alpha alone", {{5, 3}}, 200, "the same"},
        {"one channel of one pixel", {{6, 1}}, 3,
         "1 pixels differ, by up to 3, within x 2-2, y 1-1; first (2, 1): 10,10,10 on the desktop, 10,13,10 in the "
         "browser"},
        {"two pixels far apart", {{1, 0}, {8, 2}}, 245,
         "2 pixels differ, by up to 245, within x 0-1, y 0-2; first (1, 0): 10,10,10 on the desktop, 255,10,10 in "
         "the browser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaPicture browser = desktop;
        // Pixels are indexed row by row on a width of 4: index 6 is (2, 1), index 1 is (1, 0),
        // index 8 is (0, 2). Hence the two-pixel case spans x 0-1 and y 0-2, and its first pixel
        // in scan order is (1, 0), where 10 + 245 gives 255.
        for (const auto& [pixel, channel] : c.changed) browser.pixels[pixel * 4 + channel] += c.by;
        EXPECT_EQ(describe(frameDifference(desktop, browser)), c.told);
    }
}
