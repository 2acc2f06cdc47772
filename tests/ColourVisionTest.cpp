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
#include <string>
#include <vector>

#include "ColourVision.h"
#include "engine/PanelLayout.h"
#include "TestSupport.h"

namespace {

const double apart = 20;  // CIEDE2000: told apart at a glance, not side by side
const Colour black{0, 0, 0}, magenta{255, 0, 255}, yellow{255, 255, 0};

struct Swatch {
    std::string name;
    Colour colour;
};

std::string image(const std::string& path) { return runDirectory() + "/Images/" + path; }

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
    std::fflush(stdout);
    for (const std::string& pair : close) ADD_FAILURE() << title << ": " << pair << " closer than " << apart;
}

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
    EXPECT_LT(deltaE({200, 90, 40}, {120, 130, 30}, Vision::Deutan), deltaE({200, 90, 40}, {120, 130, 30}) / 3);
    EXPECT_LT(deltaE({60, 60, 255}, {140, 40, 255}, Vision::Protan), deltaE({60, 60, 255}, {140, 40, 255}) / 3);
}

class ColourPairs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(openTestScreen(), nullptr); }
};

TEST_F(ColourPairs, EnemyBulletColoursStayApartForEveryVision) {
    for (const char* size : {"Tir1", "Tir0"}) {
        std::vector<Swatch> swatches;
        for (const char* name : {"Rouge", "Bleu", "Vert", "Violet"}) {
            if (std::string(size) == "Tir0" && std::string(name) == "Violet") continue;  // never fired small
            swatches.push_back(swatch(name, std::string("Tirs/") + size + "_" + name + "_Ennemi.bmp", black));
        }
        expectAllApart(std::string("Enemy bullets, ") + (size == std::string("Tir1") ? "16 x 16" : "8 x 8"),
                       swatches);
    }
}


TEST_F(ColourPairs, WeaponColoursStayApartForEveryVision) {
    expectAllApart("Hero shots", {swatch("A", "Heros/Heros_Tir1.png", magenta),
                                  swatch("B", "Heros/Heros_Tir3.png", magenta),
                                  swatch("C", "Heros/Heros_Tir6.png", magenta)});
    for (const char* frame : {"Contour2.png", "Contour21.png"}) {
        std::vector<Swatch> icons;
        for (int i = 0; i < 3; ++i)
            icons.push_back(swatch(std::string(1, char('A' + i)), std::string("Contour/") + frame, yellow,
                                   layout::hudWeaponIcon.x,
                                   layout::hudWeaponRowTop + i * layout::hudWeaponRowStep + layout::hudWeaponIcon.y,
                                   layout::hudWeaponIcon.w, layout::hudWeaponIcon.h));
        expectAllApart(std::string("Panel icons, ") + frame, icons);
    }
}

// The enemies that one weapon hurts (or hurts most) wear its mark.
TEST_F(ColourPairs, EachMarkerIsNearestItsOwnWeaponForEveryVision) {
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
    const Marker markers[] = {
        {"DarkDiable/DarkDiable.png", magenta, 2, 15, 16, 11, 9},
        {"DarkDiable/DarkDiable1.png", magenta, 2, 15, 16, 11, 9},
        {"DarkCityPlane/DarkCityPlaneN.png", magenta, 2, 13, 26, 11, 9},
        {"DarkCityPlane/DarkCityPlaneG.png", magenta, 2, 13, 26, 11, 9},
        {"DarkLibel/DarkLibel1.png", magenta, 0, 73, 66, 15, 12},
        {"DarkPlane1/DarkPlane1.png", green, 0, 127, 48, 18, 14},
        {"DarkPlane1/DarkPlane1.png", green, 0, 19, 48, 18, 14},
    };
    const double nearer = 20;
    std::printf("Markers: distance to own weapon / to the nearer other weapon (CIEDE2000)\n%-34s", "marker");
    for (Vision v : visions) std::printf(" %13s", visionName(v));
    std::printf("\n");
    std::vector<std::string> failures;
    for (const Marker& m : markers) {
        const Swatch mark = swatch(m.picture, m.picture, m.key, m.x, m.y, m.w, m.h);
        std::printf("%-32s %c", m.picture, 'A' + m.weapon);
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
    for (const Marker& m : others) {
        int n = 0;
        const Colour c = saturatedMean(image(m.picture), m.key, &n);
        double nearest = 1e9;
        char which = '-';
        for (int w = 0; w < 3; ++w) {
            const double d = deltaE(c, weapons[w].colour);
            if (d < nearest) nearest = d, which = char('A' + w);
        }
        std::printf("%-32s %5d saturated pixels, %c at %5.1f\n", m.picture, n, which, n ? nearest : 0.0);
    }
    std::fflush(stdout);
    for (const std::string& f : failures) ADD_FAILURE() << f << ": not " << nearer << " nearer its own weapon";
}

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
            const double ratio = (lums.back() + 0.05) / (lums[lums.size() / 2] + 0.05);
            std::printf("%s %-10s contrast %.1f:1\n", frame, c.name, ratio);
            EXPECT_GE(ratio, 4.5) << frame << " " << c.name;
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
}

}  // namespace
