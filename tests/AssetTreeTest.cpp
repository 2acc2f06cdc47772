// The generated tree holds every file the title, menu, options and score screens load,
// in the format, size and colour key those screens rely on.
#include <gtest/gtest.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

// One expected file: its path under the run directory, the size it must load at, and whether black
// must act as its colour key, which turns on the pixel check.
struct ExpectedAsset {
    std::string path;
    int width, height;
    bool keyedBlack;
};

// Numbered families are expanded by loops: for example, Programmer1.png to Programmer5.png, each
// 640x480, and Little_Level rows 2 to 8 in an R and a B variant, fourteen files.
std::vector<ExpectedAsset> screenAssets() {
    std::vector<ExpectedAsset> all;
    auto add = [&](const std::string& path, int w, int h, bool keyed = false) {
        all.push_back({path, w, h, keyed});
    };
    for (int i = 1; i <= 5; ++i) add("Images/Titre/Programmer" + std::to_string(i) + ".png", 640, 480);
    for (int i = 1; i <= 6; ++i) add("Images/Titre/TitreA" + std::to_string(i) + ".png", 640, 480);
    add("Images/Titre/Keyboard.png", 640, 480);
    add("Images/Titre/Coin.bmp", 320, 48, true);
    add("Images/Menu/Menu_Arcade.png", 640, 480);
    add("Images/Menu/Menu_Score1.png", 249, 480);
    for (int i = 1; i <= 4; ++i) add("Images/Menu/Menu" + std::to_string(i) + "_Little.png", 249, 480);
    add("Images/Menu/Menu_Little_Level1.png", 249, 480);
    add("Images/Menu/Menu_Little_Level_Exit.png", 249, 480);
    for (int i = 2; i <= 8; ++i) {
        add("Images/Menu/Menu_Little_Level" + std::to_string(i) + "R.png", 249, 480);
        add("Images/Menu/Menu_Little_Level" + std::to_string(i) + "B.png", 249, 480);
    }
    for (int i = 1; i <= 11; ++i) add("Images/Menu/Effet" + std::to_string(i) + ".png", 393, 480);
    for (int i = 1; i <= 45; ++i) {
        char name[64];
        // Zero-padded to two digits, so the names run from "Animation 01.png" to "Animation
        // 45.png", with the space kept.
        std::snprintf(name, sizeof name, "Images/Menu/Animation %02d.png", i);
        add(name, 100, 100, true);
    }
    add("Images/Options/Options.png", 640, 480);
    add("Images/Options/Practice.png", 393, 480);
    add("Images/Options/Font.png", 650, 18, true);
    add("Images/Options/FontLit.png", 650, 18, true);
    add("Images/Options/Marker.png", 12, 16, true);
    add("Images/Options/Frame.png", 132, 24, true);
    add("Images/Options/NotchOn.png", 10, 14);
    add("Images/Options/NotchOff.png", 10, 14);
    const char* digits[10] = {"Zero", "Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit", "Neuf"};
    // Each digit name adds two keyed files: a 20x20 PNG for the menu and a 20x36 BMP for the
    // score.
    for (const char* digit : digits) {
        add(std::string("Images/Chiffres_Menu/") + digit + ".png", 20, 20, true);
        add(std::string("Images/Chiffres/") + digit + ".bmp", 20, 36, true);
    }
    return all;
}

// Returns at most the first eight bytes, and an empty string when the file cannot be opened, so
// the prefix checks fail instead of passing on a missing file.
std::string magicOf(const std::string& file) {
    char bytes[8] = {};
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return "";
    size_t got = std::fread(bytes, 1, sizeof bytes, in);
    std::fclose(in);
    return std::string(bytes, got);
}

// Counts pixels of exactly the key colour, and opaque pixels near it that would show as a fringe.
void countKeyPixels(SDL_Surface* image, int& exact, int& nearKey) {
    // A 32-bit copy with no alpha mask lets every pixel be read as 0xRRGGBB, whatever the source
    // format.
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_BlitSurface(image, nullptr, rgb, nullptr);
    SDL_LockSurface(rgb);
    exact = nearKey = 0;
    for (int y = 0; y < rgb->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) {
            Uint32 pixel = row[x] & 0xFFFFFF;
            // A pixel that is not pure black but has every channel below 16, such as 0x0F0A00,
            // stays opaque and would show as a dark rim around the keyed area.
            int brightest = std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF});
            // Only exact black counts as key, since every keyed asset in the list is keyed on
            // black.
            if (pixel == 0) ++exact;
            else if (brightest < 16) ++nearKey;
        }
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
}

TEST(GeneratedTree, HoldsEveryScreenAssetAtItsSizeAndKey) {
    for (const ExpectedAsset& asset : screenAssets()) {
        SCOPED_TRACE(asset.path);
        std::string file = runDirectory() + "/" + asset.path;
        std::string magic = magicOf(file);
        // The extension alone selects both the expected signature and the loader, so any path not
        // ending in .png is treated as a BMP.
        bool png = asset.path.size() > 4 && asset.path.compare(asset.path.size() - 4, 4, ".png") == 0;
        if (png) EXPECT_EQ(magic.substr(0, 4), "\x89PNG");
        else EXPECT_EQ(magic.substr(0, 2), "BM");
        SDL_Surface* image = png ? IMG_Load(file.c_str()) : SDL_LoadBMP(file.c_str());
        // ASSERT ends the whole test at the first file that will not load, so the assets after it
        // go unchecked.
        ASSERT_NE(image, nullptr) << SDL_GetError();
        EXPECT_EQ(image->w, asset.width);
        EXPECT_EQ(image->h, asset.height);
        if (asset.keyedBlack) {
            int exact = 0, nearKey = 0;
            countKeyPixels(image, exact, nearKey);
            EXPECT_GT(exact, 0) << "no transparent pixel";
            EXPECT_EQ(nearKey, 0) << "opaque pixels almost as dark as the key";
        }
        SDL_FreeSurface(image);
    }
}

TEST(GeneratedTree, ScoreDigitsKeepTheirGlyphsInTheTopThirtyRows) {
    const char* digits[10] = {"Zero", "Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit", "Neuf"};
    for (const char* digit : digits) {
        std::string file = runDirectory() + "/Images/Chiffres/" + digit + ".bmp";
        SDL_Surface* image = SDL_LoadBMP(file.c_str());
        ASSERT_NE(image, nullptr) << file;
        // Rows 30 to 35 are the bottom six of the 36-row score digits. Any non-black pixel copied
        // from them counts as lit.
        SDL_Rect lowRows = {0, 30, 20, 6};
        SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 6, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_BlitSurface(image, &lowRows, rgb, nullptr);
        SDL_LockSurface(rgb);
        int lit = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 20; ++x)
                lit += (reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch)[x] & 0xFFFFFF) != 0;
        SDL_UnlockSurface(rgb);
        EXPECT_EQ(lit, 0) << file;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(image);
    }
}

}  // namespace
