/*
 * Measures how different colours and sprites look: 0-255 sRGB values are decoded to linear light,
 * optionally passed through a 3 x 3 deficiency matrix and re-encoded, then converted to CIELAB
 * under a D65 white and compared with CIEDE2000. deltaE chains simulate, toLab and ciede2000 in
 * that order, applying the same vision to both colours. The two picture readers load an image,
 * convert it to 32-bit RGB, skip pixels exactly equal to the key colour and average the rest;
 * saturatedMean keeps only strong hues inside an optional box, while spriteLook keeps every pixel
 * and records their bounding box.
 */
#include "ColourVision.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace {

const double pi = 3.14159265358979323846;

// Linear-light RGB to what the dichromat's cones report, in linear RGB.
const double protan[3][3] = {{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}};
const double deutan[3][3] = {{0.367322, 0.860646, -0.227968},
                             {0.280085, 0.672501, 0.047413},
                             {-0.011820, 0.042940, 0.968881}};
const double tritan[3][3] = {{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}};

// The sRGB decoding curve from 0-255 to 0-1 linear light: a straight segment below 0.04045 (about
// 10.3 on the 0-255 scale) and a 2.4 power above, so 255 gives 1 and 128 about 0.216.
double toLinear(double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Clamps first because matrix rows with negative entries can push a channel out of range, for
// example pure blue through the first protan row gives -0.205 and comes back as 0; the result is
// an unrounded 0-255 double.
double toGamma(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

// Linear RGB goes to XYZ with x and z each divided by the white's own value, so white (255, 255,
// 255) lands near x = y = z = 1 and L = 100.
Lab toLab(const Colour& c) {
    const double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    // D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The cube root above the small threshold and a straight line below it that meets it there,
    // which keeps very dark colours off the cube root's infinite slope at zero.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double radians) { return radians * 180 / pi; }
double radians(double degrees) { return degrees * pi / 180; }

}  // namespace

double ciede2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean = (c1 + c2) / 2;
    const double c7 = std::pow(cMean, 7);
    // g stretches the a axis more for greyish pairs: at a mean chroma of 0 it is 0.5, so a is
    // scaled by 1.5, and it falls toward 0 as the mean chroma grows well past 25.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        // A neutral colour gets hue 0 by rule, since atan2 has no direction to give.
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.l - p.l, dC = cp2 - cp1;
    double dh = 0;
    // The hue difference counts only when both colours have chroma, and it is wrapped into -180 to
    // 180: hues 350 and 10 differ by -340, which becomes +20.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));
    const double lMean = (p.l + q.l) / 2, cpMean = (cp1 + cp2) / 2;
    // If either chroma is 0 its a' and b are both 0, so its hue is 0 and the plain sum is just the
    // other hue; otherwise the mean goes the short way round, so 350 and 10 give (360 - 360) / 2 =
    // 0 rather than 180.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
        else hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                     0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    // The rotation angle peaks at 30 degrees when the mean hue is 275, the blue region, and fades
    // within a few tens of degrees either side; rt then couples the chroma and hue terms there.
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    // The lightness weight is 1 at a mean L of 50 and grows toward the dark and light ends.
    const double sl = 1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    return std::sqrt((dL / sl) * (dL / sl) + (dC / sc) * (dC / sc) + (dH / sh) * (dH / sh) +
                     rt * (dC / sc) * (dH / sh));
}

const char* visionName(Vision v) {
    switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protan: return "protan";
    case Vision::Deutan: return "deutan";
    case Vision::Tritan: return "tritan";
    }
    // Reached only for a value outside the four enumerators, after the switch finds no case.
    return "?";
}

// Normal vision has no matrix and returns the colour as given, without the linear round trip; the
// others multiply the linear values and re-encode without rounding.
Colour simulate(const Colour& c, Vision v) {
    const double(*m)[3] = v == Vision::Protan ? protan : v == Vision::Deutan ? deutan : v == Vision::Tritan ? tritan
                                                                                                            : nullptr;
    if (!m) return c;
    const double in[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {toGamma(out[0]), toGamma(out[1]), toGamma(out[2])};
}

double deltaE(const Colour& a, const Colour& b, Vision v) {
    return ciede2000(toLab(simulate(a, v)), toLab(simulate(b, v)));
}

// The target format is built by hand with no alpha mask, so red, green and blue sit at bits 16, 8
// and 0 of each 32-bit pixel and alpha plays no part.
Colour saturatedMean(const std::string& path, const Colour& key, int* count, int x0, int y0, int w, int h) {
    Colour sum;
    int n = 0;
    // If the picture fails to load, n stays 0, the sum comes back as constructed and *count is set
    // to 0.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded) {
        SDL_PixelFormat rgba{};
        rgba.BitsPerPixel = 32;
        rgba.BytesPerPixel = 4;
        rgba.Rmask = 0xff0000, rgba.Gmask = 0xff00, rgba.Bmask = 0xff;
        rgba.Rshift = 16, rgba.Gshift = 8, rgba.Bshift = 0;
        SDL_Surface* s = SDL_ConvertSurface(loaded, &rgba, SDL_SWSURFACE);
        SDL_FreeSurface(loaded);
        // A width of 0 or less means the whole picture; a positive-width box that reaches outside
        // is clipped to the surface by the loop bounds.
        if (w <= 0) x0 = 0, y0 = 0, w = s->w, h = s->h;
        SDL_LockSurface(s);
        for (int y = std::max(0, y0); y < std::min(s->h, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(s->w, x0 + w); ++x) {
                // pitch is in bytes, so pitch / 4 is the row stride in 32-bit pixels.
                const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
                const double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                if (r == key.r && g == key.g && b == key.b) continue;
                const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
                // Drops dark pixels (brightest channel under 64) and washed-out ones whose spread
                // over the brightest channel is under 0.5: (255, 200, 200) gives 55 / 255 = 0.22
                // and is skipped, (200, 60, 60) gives 0.7 and counts.
                if (hi < 64 || (hi - lo) / hi < 0.5) continue;
                sum.r += r, sum.g += g, sum.b += b;
                ++n;
            }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
    if (count) *count = n;
    return sum;
}

// Unlike saturatedMean, every non-key pixel counts here, and the box those pixels fill gives the
// sprite's shape.
SpriteLook spriteLook(const std::string& path, const Colour& key) {
    SpriteLook look;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return look;
    SDL_PixelFormat rgba{};
    rgba.BitsPerPixel = 32;
    rgba.BytesPerPixel = 4;
    rgba.Rmask = 0xff0000, rgba.Gmask = 0xff00, rgba.Bmask = 0xff;
    rgba.Rshift = 16, rgba.Gshift = 8, rgba.Bshift = 0;
    SDL_Surface* s = SDL_ConvertSurface(loaded, &rgba, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    // Start values sit outside the picture so the first counted pixel sets all four; if none is
    // counted, w and h stay 0 and elongation reports 0.
    int left = s->w, right = -1, top = s->h, bottom = -1;
    Colour sum;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            const double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (r == key.r && g == key.g && b == key.b) continue;
            sum.r += r, sum.g += g, sum.b += b;
            ++look.count;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    if (look.count) {
        look.mean = {sum.r / look.count, sum.g / look.count, sum.b / look.count};
        look.w = right - left + 1;
        look.h = bottom - top + 1;
    }
    return look;
}
