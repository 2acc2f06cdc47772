/*
 * Measures how a browser frame departs from the desktop frame of the same number. One row-by-row
 * pass over the desktop's size gathers the count of differing pixels, the largest channel gap, the
 * box around them and the first one's colours, and describe turns that record into one line.
 */
#include "SameFrames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

FrameDifference frameDifference(const RgbaPicture& desktop, const RgbaPicture& browser) {
    FrameDifference d;
    for (unsigned y = 0; y < desktop.height; ++y) {
        for (unsigned x = 0; x < desktop.width; ++x) {
            const unsigned char* a = &desktop.pixels[(y * desktop.width + x) * 4];
            const unsigned char* b = &browser.pixels[(y * browser.width + x) * 4];
            // Alpha is left out; a pixel differs when red, green or blue does, and its gap is the
            // largest of the three, so 10,20,30 against 12,20,25 gives 5.
            const int most = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            if (most == 0) continue;
            // The post-increment makes this true only for the first differing pixel, which seeds
            // the box and the first-pixel fields.
            if (d.pixels++ == 0) {
                d.left = d.right = d.firstX = x;
                d.top = d.bottom = d.firstY = y;
                std::copy(a, a + 3, d.desktop);
                std::copy(b, b + 3, d.browser);
            }
            d.most = std::max(d.most, most);
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            // Rows come in order, so the current row is always the lowest yet and the first
            // pixel's row stays the top.
            d.bottom = y;
        }
    }
    return d;
}

std::string describe(const FrameDifference& d) {
    if (d.pixels == 0) return "the same";
    char text[200];
    std::snprintf(text, sizeof text,
                  "%ld pixels differ, by up to %d, within x %u-%u, y %u-%u; first (%u, %u): %u,%u,%u on the desktop, "
                  "%u,%u,%u in the browser",
                  d.pixels, d.most, d.left, d.right, d.top, d.bottom, d.firstX, d.firstY, d.desktop[0], d.desktop[1],
                  d.desktop[2], d.browser[0], d.browser[1], d.browser[2]);
    return text;
}
