// The frame over the playfield is drawn band by band to save the key test
// on its see-through middle; the screen must end up exactly as one keyed
// blit of the whole picture leaves it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "hud/BossLifeBar.h"
#include "engine/DigitFont.h"
#include "engine/Graphics.h"
#include "engine/GlyphFont.h"
#include "engine/PanelLayout.h"
#include "engine/Settings.h"
#include "hud/Hud.h"
#include "hud/LifePanel.h"
#include "TestSupport.h"

namespace {

class BandedImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
    }

    // Every pixel different from its neighbours, so a pixel that is left
    // alone, or taken from the wrong column, shows.
    void fillWithNoise() {
        SDL_LockSurface(screen);
        for (int y = 0; y < screen->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch);
            for (int x = 0; x < screen->w; ++x) row[x] = ((x * 2654435761u) ^ (y * 40503u) ^ 0x5a5a5a) & 0xFFFFFF;
        }
        SDL_UnlockSurface(screen);
    }

    // The colour of every pixel (the unused fourth byte is nobody's business).
    std::vector<Uint32> capture() {
        const Uint32 colour = screen->format->Rmask | screen->format->Gmask | screen->format->Bmask;
        std::vector<Uint32> pixels;
        SDL_LockSurface(screen);
        for (int y = 0; y < screen->h; ++y) {
            const Uint32* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
            for (int x = 0; x < screen->w; ++x) pixels.push_back(row[x] & colour);
        }
        SDL_UnlockSurface(screen);
        return pixels;
    }

    // The first pixel where two screens differ, as "x,y", or "" when none does.
    std::string firstDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return std::to_string(i % screen->w) + "," + std::to_string(i / screen->w);
        return "";
    }

    // A picture in the screen's format, one column per letter of `columns`:
    // '.' all key, 'O' no key, 'M' key and colour mixed.
    SDL_Surface* makeFixture(const std::string& columns, Uint32 key) {
        const int w = static_cast<int>(columns.size());
        SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, w, 12, 32, screen->format->Rmask,
                                                  screen->format->Gmask, screen->format->Bmask, 0);
        SDL_LockSurface(image);
        for (int y = 0; y < image->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
            for (int x = 0; x < w; ++x) {
                const bool clear = columns[x] == '.' || (columns[x] == 'M' && (x + y) % 3 == 0);
                row[x] = clear ? key : (0x102030u * (x + 1) + y) & 0xFFFFFF;
            }
        }
        SDL_UnlockSurface(image);
        SDL_SetColorKey(image, SDL_SRCCOLORKEY, key);
        return image;
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
};

const char* const plainFixture = "....OOOOOO...MMM";
// More runs than the image keeps bands for.
const char* const stripedFixture = ".O.O.O.O.O.O.O.O.O.O.O.O.O.O.O.O.O.O.O.MO..";

TEST_F(BandedImageTest, KeepsOnlyTheColumnsThatShowSomething) {
    struct Case {
        const char* columns;
        std::vector<std::pair<int, int>> bands;  // x, w
    };
    std::vector<std::pair<int, int>> striped;
    for (int x = 1; x < 31; x += 2) striped.push_back({x, 1});
    striped.push_back({31, 12});
    const Case cases[] = {{plainFixture, {{4, 6}, {13, 3}}},
                          {"OOOO", {{0, 4}}},
                          {"....", {}},
                          {stripedFixture, striped}};
    for (const Case& c : cases) {
        SDL_Surface* image = makeFixture(c.columns, SDL_MapRGB(screen->format, 255, 255, 0));
        BandedImage banded(image);
        std::vector<std::pair<int, int>> found;
        for (int i = 0; i < banded.bandCount(); ++i) found.push_back({banded.band(i).x, banded.band(i).w});
        EXPECT_EQ(found, c.bands) << c.columns;
        SDL_FreeSurface(image);
    }
}

// Every position, inside the screen and clipped at each edge, gives the same
// pixels as a keyed blit of the whole picture; so does a picture without key.
TEST_F(BandedImageTest, DrawsWhatOneKeyedBlitDraws) {
    const Uint32 key = SDL_MapRGB(screen->format, 255, 0, 255);
    SDL_Surface* plain = makeFixture(plainFixture, key);
    SDL_Surface* striped = makeFixture(stripedFixture, key);
    SDL_Surface* unkeyed = makeFixture(plainFixture, key);
    SDL_SetColorKey(unkeyed, 0, 0);
    const SDL_Rect places[] = {makeRect(100, 50, 16, 12), makeRect(-6, 0, 16, 12), makeRect(-12, -5, 16, 12),
                               makeRect(630, 475, 16, 12), makeRect(0, 470, 0, 0), makeRect(700, 10, 16, 12)};
    for (SDL_Surface* image : {plain, striped, unkeyed}) {
        BandedImage banded(image);
        for (const SDL_Rect& at : places) {
            fillWithNoise();
            blitAt(image, screen, at);
            const std::vector<Uint32> expected = capture();
            fillWithNoise();
            banded.draw(screen, at);
            EXPECT_EQ(firstDifference(capture(), expected), "")
                << "at " << at.x << "," << at.y << " picture " << image->w << " wide"
                << (image == unkeyed ? ", unkeyed" : "");
        }
    }
    for (SDL_Surface* image : {plain, striped, unkeyed}) SDL_FreeSurface(image);
}

// The whole status overlay, over a busy screen, in and out of a boss fight:
// the same screen as the frame blitted whole followed by the score, lives
// and boss bar.
TEST_F(BandedImageTest, HudFramesMatchTheWholeFrameBlit) {
    const OwnedSurface frame = loadImageKeyed("./Images/Contour/Contour2.png", 255, 255, 0);
    const OwnedSurface bossFrame = loadImageKeyed("./Images/Contour/Contour21.png", 255, 255, 0);
    Hud hud(screen);
    DigitFont digits(screen, 510, 50, false);
    LifePanel lifePanel(screen, 10, 55);
    BossLifeBar bossBar(screen, 512, 80);
    GlyphFont keys("./Images/Options/Font.png");
    struct Case {
        int lives, bossLevel, score;
        bool bossPhase;
    };
    const Case cases[] = {{24, 0, 0, false}, {3, 6, 12345, true}, {99999, 2, 99999, true}, {0, 0, 70, false}};
    for (const Case& c : cases) {
        fillWithNoise();
        blitAt(c.bossPhase ? bossFrame : frame, screen, makeRect(0, 0, 640, 480));
        digits.drawNumber(c.score);
        lifePanel.draw(c.lives);
        bossBar.draw(c.bossLevel);
        const Settings& settings = gameSettings();
        const Action weapons[3] = {Action::WeaponA, Action::WeaponB, Action::WeaponC};
        for (int i = 0; i < 3; ++i) {
            const layout::Box& b = layout::hudWeaponKeyBox;
            keys.drawCentred(screen, keyLabel(settings.key(weapons[i])),
                             makeRect(b.x, layout::hudWeaponRowTop + i * layout::hudWeaponRowStep + b.y, b.w, b.h));
        }
        const layout::Box& p = layout::hudPauseKeyBox;
        keys.drawCentred(screen, keyLabel(settings.key(Action::Pause)), makeRect(p.x, p.y, p.w, p.h));
        const std::vector<Uint32> expected = capture();
        fillWithNoise();
        hud.draw(c.lives, c.bossLevel, c.score, c.bossPhase, 0);
        EXPECT_EQ(firstDifference(capture(), expected), "") << "lives " << c.lives << " boss " << c.bossPhase;
    }
}

}  // namespace
