// Colours that carry a rule stay apart for every player: the enemies' four
// bullet colours, the hero's three weapons (shots and panel icons) and the
// weapon markers the enemies wear, under normal vision and the three
// colour-vision deficiencies. Each check prints its table.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ColourVision.h"
#include "engine/PanelLayout.h"
#include "TestSupport.h"

namespace {

const double apart = 20;  // CIEDE2000: told apart at a glance, not side by side
// Key colours: pixels exactly equal to the one passed for a picture are left out of its reading.
const Colour black{0, 0, 0}, magenta{255, 0, 255}, yellow{255, 255, 0};

struct Swatch {
    std::string name;
    Colour colour;
};

// Pictures are read from the Images folder under runDirectory().
std::string image(const std::string& path) { return runDirectory() + "/Images/" + path; }

// Reads the saturated mean of one picture, or of its box when w > 0, and records a failure when 2
// or fewer pixels qualify, though the swatch is still returned and compared.
Swatch swatch(const std::string& name, const std::string& path, const Colour& key, int x = 0, int y = 0,
              int w = 0, int h = 0) {
    int n = 0;
    const Colour c = saturatedMean(image(path), key, &n, x, y, w, h);
    EXPECT_GT(n, 2) << path << ": no saturated pixels to read";
    return {name, c};
}

// Prints every pair under the four visions and fails the pairs closer than `apart`.
void expectAllApart(const std::string& title, const std::vector<Swatch>& swatches) {
    std::printf("%s (CIEDE2000)\n%-18s", title.c_str(), "pair");
    for (Vision v : visions) std::printf(" %7s", visionName(v));
    std::printf("\n");
    std::vector<std::string> close;
    for (size_t i = 0; i < swatches.size(); ++i)
        for (size_t j = i + 1; j < swatches.size(); ++j) {
            const std::string pair = swatches[i].name + "/" + swatches[j].name;
            std::printf("%-18s", pair.c_str());
            for (Vision v : visions) {
                const double d = deltaE(swatches[i].colour, swatches[j].colour, v);
                std::printf(" %7.1f", d);
                if (d < apart) close.push_back(pair + " under " + visionName(v));
            }
            std::printf("\n");
        }
    // Flushes so the printed table is written out before the failure messages that follow.
    std::fflush(stdout);
    for (const std::string& pair : close) ADD_FAILURE() << title << ": " << pair << " closer than " << apart;
}

// The 5e-4 tolerance allows for the four decimal places the expected values carry.
TEST(ColourVision, DistanceMatchesPublishedPairs) {
    // Reference pairs published with the CIEDE2000 formula, including the
    // hue-angle wrap and the blue-region rotation term.
    struct Case {
        Lab p, q;
        double expected;
    };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    };
    for (const Case& c : cases) EXPECT_NEAR(ciede2000(c.p, c.q), c.expected, 5e-4);
}

TEST(ColourVision, SimulationKeepsGreysAndMergesTheConfusedColours) {
    // A grey looks the same to everyone; each deficiency merges its own pair.
    for (Vision v : visions) EXPECT_LT(deltaE({128, 128, 128}, simulate({128, 128, 128}, v)), 1) << visionName(v);
    // Each pair must shrink to under a third of its normal-vision distance under the deficiency
    // named.
    EXPECT_LT(deltaE({200, 90, 40}, {120, 130, 30}, Vision::Deutan), deltaE({200, 90, 40}, {120, 130, 30}) / 3);
    EXPECT_LT(deltaE({60, 60, 255}, {140, 40, 255}, Vision::Protan), deltaE({60, 60, 255}, {140, 40, 255}) / 3);
}

class ColourPairs : public ::testing::Test {
protected:
    // Every picture test begins by opening the test screen and stops there if it cannot.
    void SetUp() override { ASSERT_NE(openTestScreen(), nullptr); }
};

TEST_F(ColourPairs, EnemyBulletColoursStayApartForEveryVision) {
    // Tir1 pictures are titled 16 x 16 and Tir0 8 x 8; the small set leaves out Violet, so it
    // compares three colours (3 pairs) where the large set compares four (6 pairs).
    for (const char* size : {"Tir1", "Tir0"}) {
        std::vector<Swatch> swatches;
        for (const char* name : {"Rouge", "Bleu", "Vert", "Violet"}) {
            if (std::string(size) == "Tir0" && std::string(name) == "Violet") continue;  // never fired small
            // Bullet pictures use black as the key.
            swatches.push_back(swatch(name, std::string("Tirs/") + size + "_" + name + "_Ennemi.bmp", black));
        }
        expectAllApart(std::string("Enemy bullets, ") + (size == std::string("Tir1") ? "16 x 16" : "8 x 8"),
                       swatches);
    }
}


TEST_F(ColourPairs, WeaponColoursStayApartForEveryVision) {
    // The three hero shots, one picture each, keyed on magenta, giving three pairs.
    expectAllApart("Hero shots", {swatch("A", "Heros/Heros_Tir1.png", magenta),
                                  swatch("B", "Heros/Heros_Tir3.png", magenta),
                                  swatch("C", "Heros/Heros_Tir6.png", magenta)});
    for (const char* frame : {"Contour2.png", "Contour21.png"}) {
        std::vector<Swatch> icons;
        // Icon i is read from the box layout::hudWeaponIcon moved down by i row steps from the top
        // row, with yellow as the key, in each of the two panel frames.
        for (int i = 0; i < 3; ++i)
            icons.push_back(swatch(std::string(1, char('A' + i)), std::string("Contour/") + frame, yellow,
                                   layout::hudWeaponIcon.x,
                                   layout::hudWeaponRowTop + i * layout::hudWeaponRowStep + layout::hudWeaponIcon.y,
                                   layout::hudWeaponIcon.w, layout::hudWeaponIcon.h));
        expectAllApart(std::string("Panel icons, ") + frame, icons);
    }
}

// What the player sees flying, measured on the whole pictures (every image
// of a flicker, both bullet sizes): each own shot, plain and powered,
// against every other weapon's shots and every enemy bullet. A pair is
// told apart by colour for every vision, or by shape: a needle, a wave or
// a ball against another of those. Same weapon, plain against powered,
// need not differ.
TEST_F(ColourPairs, EveryOwnShotStandsApartFromEveryOtherShotAndBullet) {
    // One kind per shot look: weapon is 0 to 2 for own shots and -1 for enemy bullets, and looks
    // gets one SpriteLook per picture once the pictures are read.
    struct Kind {
        std::string name;
        int weapon;  // -1: an enemy bullet
        std::vector<std::string> pictures;
        Colour key;
        std::vector<SpriteLook> looks;
    };
    std::vector<Kind> kinds = {
        {"A", 0, {"Heros/Heros_Tir1.png", "Heros/Heros_Tir2.png"}, magenta, {}},
        {"A powered", 0, {"Heros/Heros_Tir1R.png", "Heros/Heros_Tir2R.png"}, magenta, {}},
        {"B", 1, {"Heros/Heros_Tir3.png"}, magenta, {}},
        {"B powered", 1, {"Heros/Heros_Tir3R.png"}, magenta, {}},
        {"C", 2, {"Heros/Heros_Tir6.png"}, magenta, {}},
        {"C powered", 2, {"Heros/Heros_Tir6R.png"}, magenta, {}},
    };
    // Each enemy colour becomes one kind holding all its sizes, up to four pictures.
    for (const char* colour : {"Rouge", "Bleu", "Vert", "Violet"}) {
        Kind bullet{std::string("bullet ") + colour, -1, {}, black, {}};
        for (const char* size : {"Tir1", "Tir1a", "Tir0", "Tir0a"}) {
            // size[3] is the digit of Tir0 and Tir0a, so this drops both small pictures for Violet
            // and keeps Tir1 and Tir1a.
            if (size[3] == '0' && std::string(colour) == "Violet") continue;  // never fired small
            bullet.pictures.push_back(std::string("Tirs/") + size + "_" + colour + "_Ennemi.bmp");
        }
        kinds.push_back(bullet);
    }
    // What the eye tells apart without colour: tall and thin, wide and
    // low, or round. A kind has a shape when every picture of it has.
    enum Shape { Needle, Wave, Ball, Other };
    // Elongation 1.5 or less is a ball, under 2 is Other, and from 2 up the taller side decides: a
    // 3 x 12 box (4) is a needle, 12 x 6 (2) a wave, 8 x 7 (1.14) a ball. The kind takes a shape
    // only when all its pictures agree.
    auto shapeOf = [](const Kind& k) {
        int counts[4] = {};
        for (const SpriteLook& l : k.looks) {
            const double e = l.elongation();
            ++counts[e <= 1.5 ? Ball : e < 2 ? Other : l.h > l.w ? Needle : Wave];
        }
        for (Shape s : {Needle, Wave, Ball})
            if (counts[s] == static_cast<int>(k.looks.size())) return s;
        return Other;
    };
    for (Kind& k : kinds)
        for (const std::string& picture : k.pictures) {
            k.looks.push_back(spriteLook(image(picture), k.key));
            // A picture with 2 or fewer non-key pixels fails here, but its look still joins the
            // kind.
            EXPECT_GT(k.looks.back().count, 2) << picture << ": nothing drawn";
        }
    const char* shapeNames[4] = {"needle", "wave", "ball", "other"};
    std::printf("Own shots against shots and bullets, whole pictures (CIEDE2000, worst over the pictures)\n%-28s",
                "pair");
    for (Vision v : visions) std::printf(" %7s", visionName(v));
    std::printf("  shapes          told apart by\n");
    std::vector<std::string> close;
    int pairs = 0;
    // Own shots come first in the list, so p.weapon < 0 means both are bullets and the pair is
    // skipped, as are pairs of one weapon; six own kinds and four bullet kinds leave 12 own pairs
    // plus 24 against bullets, 36 in all.
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i + 1; j < kinds.size(); ++j) {
            const Kind &p = kinds[i], &q = kinds[j];
            if (p.weapon < 0 || p.weapon == q.weapon) continue;
            ++pairs;
            const std::string pair = p.name + " / " + q.name;
            std::printf("%-28s", pair.c_str());
            double worst = 1e9;
            for (Vision v : visions) {
                // d is the nearest any picture of p comes to any picture of q under this vision,
                // and worst keeps the smallest d over the four visions.
                double d = 1e9;
                for (const SpriteLook& a : p.looks)
                    for (const SpriteLook& b : q.looks) d = std::min(d, deltaE(a.mean, b.mean, v));
                std::printf(" %7.1f", d);
                worst = std::min(worst, d);
            }
            const Shape sp = shapeOf(p), sq = shapeOf(q);
            // Shape separates a pair only when both kinds have a known shape and the two differ.
            const bool byShape = sp != sq && sp != Other && sq != Other;
            const char* verdict = worst >= apart ? "colour" : byShape ? "shape" : "NEITHER";
            std::printf("  %-6s/%-6s   %s\n", shapeNames[sp], shapeNames[sq], verdict);
            // A pair fails only when some vision brings it under `apart` and shape does not
            // separate it.
            if (worst < apart && !byShape) close.push_back(pair);
        }
    std::printf("%d pairs, %zu told apart by neither\n", pairs, close.size());
    std::fflush(stdout);
    for (const std::string& pair : close)
        ADD_FAILURE() << pair << ": under " << apart << " for some vision and alike in shape";
}

// The enemies that one weapon hurts (or hurts most) wear its mark.
TEST_F(ColourPairs, EachMarkerIsNearestItsOwnWeaponForEveryVision) {
    // Each weapon's reference colour is its plain shot's saturated mean, indexed by weapon number.
    const Swatch weapons[3] = {swatch("A", "Heros/Heros_Tir1.png", magenta),
                               swatch("B", "Heros/Heros_Tir3.png", magenta),
                               swatch("C", "Heros/Heros_Tir6.png", magenta)};
    const Colour green{0, 255, 0};
    struct Marker {
        const char* picture;
        Colour key;
        int weapon;  // 0 for A
        int x, y, w, h;
    };
    // Each row gives a picture, its key, the weapon it should read as (2 is C) and the box the
    // mark fills; the last two rows read two boxes in one picture.
    const Marker markers[] = {
        {"DarkDiable/DarkDiable.png", magenta, 2, 8, 5, 25, 22},
        {"DarkDiable/DarkDiable1.png", magenta, 2, 8, 5, 25, 22},
        {"DarkCityPlane/DarkCityPlaneN.png", magenta, 2, 8, 22, 20, 16},
        {"DarkCityPlane/DarkCityPlaneG.png", magenta, 2, 8, 22, 20, 16},
        {"DarkLibel/DarkLibel1.png", magenta, 0, 72, 66, 16, 12},
        {"DarkPlane1/DarkPlane1.png", green, 0, 127, 48, 18, 14},
        {"DarkPlane1/DarkPlane1.png", green, 0, 19, 48, 18, 14},
    };
    // Under every vision the nearest other weapon must be at least 20 further than the marker's
    // own: own 15 against other 30 fails, own 10 against 30 passes.
    const double nearer = 20;
    std::printf("Markers: distance to own weapon / to the nearer other weapon (CIEDE2000)\n%-41s", "marker");
    for (Vision v : visions) std::printf(" %13s", visionName(v));
    std::printf("\n");
    std::vector<std::string> failures;
    // Large enough to read at 1x: the mark's own coloured pixels.
    const int fewestPixels = 60;
    for (const Marker& m : markers) {
        // saturatedMean runs a second time on the same box below because swatch does not pass back
        // its pixel count.
        const Swatch mark = swatch(m.picture, m.picture, m.key, m.x, m.y, m.w, m.h);
        int pixels = 0;
        saturatedMean(image(m.picture), m.key, &pixels, m.x, m.y, m.w, m.h);
        EXPECT_GE(pixels, fewestPixels) << m.picture << ": a mark too small to read";
        // Prints the picture, the counted pixels and the letter of the marker's weapon, 'A' plus
        // its index.
        std::printf("%-32s %3d px %c", m.picture, pixels, 'A' + m.weapon);
        for (Vision v : visions) {
            const double own = deltaE(mark.colour, weapons[m.weapon].colour, v);
            double other = 1e9;
            for (int w = 0; w < 3; ++w)
                if (w != m.weapon) other = std::min(other, deltaE(mark.colour, weapons[w].colour, v));
            std::printf(" %6.1f/%6.1f", own, other);
            if (other - own < nearer) failures.push_back(std::string(m.picture) + " under " + visionName(v));
        }
        std::printf("\n");
    }
    // The enemies no one weapon hurts most, for the record: how near their
    // saturated colours come to a weapon's (normal vision).
    const Marker others[] = {
        {"DarkBird/DarkBird1.png", magenta, 0, 0, 0, 0, 0},         {"DarkVoltaPlane/Volta_Plane.png", {34, 102, 221}, 0, 0, 0, 0, 0},
        {"DarkRobot/DarkRobot.png", magenta, 0, 0, 0, 0, 0},       {"DarkAlien/DarkAlien_BB.png", black, 0, 0, 0, 0, 0},
        {"DarkFleche/DarkFleche.png", black, 0, 0, 0, 0, 0},       {"DarkBloc/DarkBloc.png", black, 0, 0, 0, 0, 0},
        {"DarkMetroid/DarkMetroid.png", {255, 255, 255}, 0, 0, 0, 0, 0}, {"DarkAvionDuo/Dark_Avion_Duo.png", {33, 101, 220}, 0, 0, 0, 0, 0},
        {"DarkSoldat/Dark_Soldat1.png", black, 0, 0, 0, 0, 0},
    };
    std::printf("Unmarked enemies: distance to the nearest weapon colour (normal vision)\n");
    // These rows only print: their weapon and box fields are all zero, so each whole picture is
    // read and nothing here can fail.
    for (const Marker& m : others) {
        int n = 0;
        const Colour c = saturatedMean(image(m.picture), m.key, &n);
        double nearest = 1e9;
        char which = '-';
        for (int w = 0; w < 3; ++w) {
            const double d = deltaE(c, weapons[w].colour);
            if (d < nearest) nearest = d, which = char('A' + w);
        }
        // With no saturated pixels the distance prints as 0.
        std::printf("%-32s %5d saturated pixels, %c at %5.1f\n", m.picture, n, which, n ? nearest : 0.0);
    }
    std::fflush(stdout);
    for (const std::string& f : failures) ADD_FAILURE() << f << ": not " << nearer << " nearer its own weapon";
}

// Relative luminance of an sRGB colour, using the same decoding curve as toLinear in the colour
// module and weighting each linear channel by how bright it looks.
double luminance(double r, double g, double b) {
    auto lin = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// The panels' small captions read against the metal behind them: the
// lightest pixel of the lettering against the typical pixel of the box.
TEST_F(ColourPairs, PanelCaptionsHaveEnoughContrast) {
    // Boxes in panel-frame pixels, read without bounds checks, so they must lie inside the
    // picture.
    struct Caption {
        const char* name;
        int x, y, w, h;
    };
    const Caption captions[] = {{"TYPE A", 96, 199, 36, 9},
                                {"TYPE B", 96, 245, 36, 9},
                                {"TYPE C", 96, 291, 36, 9},
                                {"graze help", 12, 402, 114, 34}};
    for (const char* frame : {"Contour2.png", "Contour21.png"}) {
        SDL_Surface* loaded = IMG_Load(image(std::string("Contour/") + frame).c_str());
        ASSERT_NE(loaded, nullptr);
        // Blitting into a fresh 32-bit surface gives known channel positions whatever format the
        // file had.
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xff0000, 0xff00, 0xff, 0);
        SDL_BlitSurface(loaded, nullptr, s, nullptr);
        SDL_FreeSurface(loaded);
        SDL_LockSurface(s);
        for (const Caption& c : captions) {
            std::vector<double> lums;
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x) {
                    const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
                    lums.push_back(luminance((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff));
                }
            std::sort(lums.begin(), lums.end());
            // Ratio of the brightest pixel to the median one, each plus 0.05: brightest 1.0 and
            // median 0.1 give 1.05 / 0.15 = 7, where 4.5 is the least allowed.
            const double ratio = (lums.back() + 0.05) / (lums[lums.size() / 2] + 0.05);
            std::printf("%s %-10s contrast %.1f:1\n", frame, c.name, ratio);
            EXPECT_GE(ratio, 4.5) << frame << " " << c.name;
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
}

// The weapon icons on the panel read against the well they sit in: the
// typical (median) pixel of the icon against the well's own colour.
TEST_F(ColourPairs, PanelWeaponIconsHaveEnoughContrast) {
    for (const char* frame : {"Contour2.png", "Contour21.png"}) {
        SDL_Surface* loaded = IMG_Load(image(std::string("Contour/") + frame).c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xff0000, 0xff00, 0xff, 0);
        SDL_BlitSurface(loaded, nullptr, s, nullptr);
        SDL_FreeSurface(loaded);
        SDL_LockSurface(s);
        for (int i = 0; i < 3; ++i) {
            const layout::Box& b = layout::hudWeaponIcon;
            const int top = layout::hudWeaponRowTop + i * layout::hudWeaponRowStep + b.y;
            // Counts each exact pixel value inside icon i's box.
            std::map<Uint32, int> counts;
            for (int y = top; y < top + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) ++counts[static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]];
            // The most frequent value is taken as the well; on a tie max_element keeps the first,
            // the lowest pixel value in map order.
            const Uint32 well =
                std::max_element(counts.begin(), counts.end(), [](auto& p, auto& q) { return p.second < q.second; })->first;
            auto lum = [](Uint32 p) { return luminance((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff); };
            std::vector<double> icon;
            for (const auto& [pixel, n] : counts)
                if (pixel != well) icon.insert(icon.end(), n, lum(pixel));
            ASSERT_FALSE(icon.empty());
            std::sort(icon.begin(), icon.end());
            // The icon's median over the well: an icon darker than its well gives a ratio under 1
            // and fails the 4.5 check.
            const double ratio = (icon[icon.size() / 2] + 0.05) / (lum(well) + 0.05);
            std::printf("%s weapon %c icon contrast %.1f:1\n", frame, 'A' + i, ratio);
            EXPECT_GE(ratio, 4.5) << frame << " weapon " << char('A' + i);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
}

}  // namespace
