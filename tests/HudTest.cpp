// The status overlay and the stage report draw what they are given, by their rules.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Assets.h"
#include "engine/DigitFont.h"
#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/PanelLayout.h"
#include "engine/Settings.h"
#include "hero/Hero.h"
#include "hud/Hud.h"
#include "hud/StageReport.h"
#include "TestSupport.h"

namespace {

// Copies the surface into a 32-bit RGB surface with no alpha mask, so captures of differently
// formatted surfaces compare pixel for pixel; rows are read through pitch / 4 because a row may be
// padded past w pixels, and the result is row-major, w * h long.
std::vector<Uint32> capture(SDL_Surface* s) {
    std::vector<Uint32> pixels(s->w * s->h);
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_BlitSurface(s, nullptr, copy, nullptr);
    SDL_LockSurface(copy);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) pixels[y * s->w + x] = static_cast<const Uint32*>(copy->pixels)[y * (copy->pitch / 4) + x];
    SDL_UnlockSurface(copy);
    SDL_FreeSurface(copy);
    return pixels;
}

// The pixels of a 640-wide capture inside `box`.
std::vector<Uint32> region(const std::vector<Uint32>& screen, const SDL_Rect& box) {
    // Row by row, so two regions are equal only when the same pixels sit in the same order; the
    // box must lie inside the capture.
    std::vector<Uint32> out;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) out.push_back(screen[y * 640 + x]);
    return out;
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        lifeIcon = loadImageKeyed("./Images/Heros/Life.png", 255, 0, 255);
        cheat = loadImage("./Images/Divers/Cheat.png");
        segment = loadImageKeyed("./Images/Divers/LifeBoss.png", 255, 0, 255);
        frame = loadImageKeyed("./Images/Contour/Contour2.png", 255, 255, 0);
        bossFrame = loadImageKeyed("./Images/Contour/Contour21.png", 255, 255, 0);
    }
    // Every case starts from the same odd background, so nothing an earlier draw left behind can
    // pass for a fresh icon.
    void clear() { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3)); }
    int iconsShown() {
        int count = 0;
        // The icons sit in a grid of 24 slots, six per row, 20 px apart across and 25 px down from
        // (10, 55): slot 7, for example, is checked at (30, 80).
        for (int i = 0; i < 24; ++i) count += drawnAt(screen, lifeIcon, 10 + 20 * (i % 6), 55 + 25 * (i / 6));
        return count;
    }
    int segmentsShown() {
        int count = 0;
        // Six boss segments in one row at y = 80, starting at x = 512 and 20 px apart.
        for (int i = 0; i < 6; ++i) count += drawnAt(screen, segment, 512 + 20 * i, 80);
        return count;
    }

    ScratchDir dir;
    SDL_Surface* screen = nullptr;
    OwnedSurface lifeIcon, cheat, segment, frame, bossFrame;
};

TEST_F(OverlayTest, LivesIconsCheatMarkerAndBossSegments) {
    Hud hud(screen);
    struct Case {
        int lives, bossLevel;
        int icons;
        bool cheatShown;
        int segments;
    };
    // The table expects one icon per life up to 24, no icons but the cheat marker from 25 on, and
    // nothing for negative lives; segments follow the boss level but stop at six, so level 7 still
    // shows 6.
    const Case cases[] = {{0, 0, 0, false, 0},  {3, 6, 3, false, 6},  {24, 2, 24, false, 2},
                          {25, 7, 0, true, 6},  {99999, 0, 0, true, 0}, {-4, 1, 0, false, 1}};
    for (const Case& c : cases) {
        clear();
        // Only lives and the boss level vary here; the boss-phase flag stays false and the graze
        // power stays 0.
        hud.draw(c.lives, c.bossLevel, 0, false, 0);
        EXPECT_EQ(iconsShown(), c.icons) << "lives " << c.lives;
        EXPECT_EQ(drawnAt(screen, cheat, 7, 8), c.cheatShown) << "lives " << c.lives;
        EXPECT_EQ(segmentsShown(), c.segments) << "level " << c.bossLevel;
    }
}

// Weapon rows share one key box, moved down by a fixed step per row: row `weapon` (0 to 2) starts
// at hudWeaponRowTop + weapon * hudWeaponRowStep.
SDL_Rect weaponKeyBox(int weapon) {
    const layout::Box& b = layout::hudWeaponKeyBox;
    return makeRect(b.x, layout::hudWeaponRowTop + weapon * layout::hudWeaponRowStep + b.y, b.w, b.h);
}

SDL_Rect boxRect(const layout::Box& b) { return makeRect(b.x, b.y, b.w, b.h); }

// The lower part of both side panels, but for the key caps the overlay writes into.
SDL_Surface* lowerPanels(SDL_Surface* frame) {
    // Kept at the frame's RGB masks and 300 rows tall, matching screen rows 180 to 479.
    SDL_Surface* part = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 300, 32, frame->format->Rmask,
                                             frame->format->Gmask, frame->format->Bmask, 0);
    Uint32 key = SDL_MapRGB(part->format, 255, 255, 0);
    // The key colour goes down first, so any pixel the blit leaves alone also counts as
    // transparent.
    SDL_FillRect(part, nullptr, key);
    SDL_Rect lower = {0, 180, 640, 300};
    SDL_BlitSurface(frame, &lower, part, nullptr);
    // The cap boxes are in screen coordinates, so each is moved up by 180 into the part and keyed
    // out, leaving the key labels the overlay writes out of the comparison.
    for (SDL_Rect box : {weaponKeyBox(0), weaponKeyBox(1), weaponKeyBox(2), boxRect(layout::hudPauseKeyBox)}) {
        box.y -= 180;
        SDL_FillRect(part, &box, key);
    }
    SDL_SetColorKey(part, SDL_SRCCOLORKEY, key);
    return part;
}

TEST_F(OverlayTest, BossPhaseSwapsTheFrame) {
    Hud hud(screen);
    SDL_Surface* normalPart = lowerPanels(frame);
    SDL_Surface* bossPart = lowerPanels(bossFrame);
    // Without this guard, identical frames would let both checks below pass no matter which frame
    // was drawn.
    ASSERT_FALSE(drawnAt(bossPart, normalPart, 0, 0)) << "the two frames look the same";
    // The fourth argument picks the boss frame; drawing again with false on the same Hud must
    // bring the normal frame back.
    hud.draw(3, 0, 0, true, 0);
    EXPECT_TRUE(drawnAt(screen, bossPart, 0, 180));
    hud.draw(3, 0, 0, false, 0);
    EXPECT_TRUE(drawnAt(screen, normalPart, 0, 180));
    SDL_FreeSurface(normalPart);
    SDL_FreeSurface(bossPart);
}

// Each cap shows the key as bound now, the way the controls picture names it.
TEST_F(OverlayTest, KeyCapsFollowTheBindings) {
    Hud hud(screen);
    GlyphFont font("./Images/Options/Font.png");
    Settings& settings = gameSettings();
    // The global settings are copied and restored at the end, so the rebindings do not leak into
    // later tests.
    const Settings kept = settings;
    struct Case {
        SDLKey a, b, c, pause;
    };
    const Case cases[] = {{SDLK_g, SDLK_f, SDLK_d, SDLK_p}, {SDLK_z, SDLK_x, SDLK_LSHIFT, SDLK_RETURN}};
    for (const Case& c : cases) {
        settings.bindKey(Action::WeaponA, c.a);
        settings.bindKey(Action::WeaponB, c.b);
        settings.bindKey(Action::WeaponC, c.c);
        settings.bindKey(Action::Pause, c.pause);
        clear();
        hud.draw(3, 0, 0, false, 0);
        // The overlay's output is kept, then the expected picture is built on a cleared screen:
        // the frame drawn whole, with each key label centred in its box by the same glyph font.
        const std::vector<Uint32> shown = capture(screen);
        clear();
        blitAt(frame, screen, makeRect(0, 0, 640, 480));
        const SDLKey keys[4] = {c.a, c.b, c.c, c.pause};
        // Indices 0 to 2 are the weapon caps and 3 is the pause cap, in the same order as `keys`.
        for (int i = 0; i < 4; ++i)
            font.drawCentred(screen, keyLabel(keys[i]), i < 3 ? weaponKeyBox(i) : boxRect(layout::hudPauseKeyBox));
        const std::vector<Uint32> expected = capture(screen);
        for (int i = 0; i < 4; ++i) {
            // Only the four cap boxes are compared, so the rest of the overlay cannot fail this
            // test.
            const SDL_Rect box = i < 3 ? weaponKeyBox(i) : boxRect(layout::hudPauseKeyBox);
            EXPECT_EQ(region(shown, box), region(expected, box)) << "cap " << i << " for " << keyLabel(keys[i]);
        }
    }
    settings = kept;
}

// The meter fills in proportion to the power the last graze left, and is
// empty once it has run out.
TEST_F(OverlayTest, GrazeMeterShowsThePowerLeft) {
    Hud hud(screen);
    const OwnedSurface bar = loadImage("./Images/Contour/Graze.png");
    const layout::Box& m = layout::hudGrazeMeter;
    const std::vector<Uint32> barPixels = capture(bar);
    // Fill is power / grazeFrames of the meter's width, with integer division: one frame expects
    // m.w / grazeFrames columns, half the frames expect half the width, and full power expects all
    // of it.
    const struct {
        int powerFrames, filled;
    } cases[] = {{0, 0}, {1, m.w / Hero::grazeFrames}, {Hero::grazeFrames / 2, m.w / 2}, {Hero::grazeFrames, m.w}};
    for (const auto& c : cases) {
        clear();
        hud.draw(3, 0, 0, false, c.powerFrames);
        const std::vector<Uint32> shown = capture(screen);
        int filled = 0;
        // A column counts as filled only when every pixel in it matches the bar image at the same
        // column, counted from the bar's left edge.
        for (int x = 0; x < m.w; ++x) {
            bool same = true;
            for (int y = 0; y < m.h; ++y)
                same = same && shown[(m.y + y) * 640 + m.x + x] == barPixels[y * bar->w + x];
            filled += same;
        }
        EXPECT_EQ(filled, c.filled) << c.powerFrames << " frames of power";
    }
}

TEST_F(OverlayTest, ReportTallyDrawsLivesKillsAndScore) {
    StageReport report(screen);
    // The font is used here only for its digit images.
    DigitFont digits(screen, 0, 0, false);
    struct Case {
        int lives, kills, score;
        bool livesShown;
        int livesDigits[2], killsDigits[3], scoreDigits[5];
    };
    // Lives take two digits, kills three and the score five, with zeros in front; values too large
    // for their digits show as all nines (1500 as 999, 150000 as 99999), and lives of -1 show as
    // 00.
    const Case cases[] = {
        {7, 5, 1234, true, {0, 7}, {0, 0, 5}, {0, 1, 2, 3, 4}},
        {49, 123, 99999, true, {4, 9}, {1, 2, 3}, {9, 9, 9, 9, 9}},
        {50, 44, 150000, false, {0, 0}, {0, 4, 4}, {9, 9, 9, 9, 9}},
        {-1, 1500, 7, true, {0, 0}, {9, 9, 9}, {0, 0, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        clear();
        report.tally(c.lives, c.kills, c.score);
        if (c.livesShown) {
            // The digit slots are 26 px apart in every row, starting at x = 359: lives at y = 25,
            // kills at 60, score at 97.
            EXPECT_TRUE(drawnAt(screen, digits.digitImage(c.livesDigits[0]), 359, 25)) << c.lives;
            EXPECT_TRUE(drawnAt(screen, digits.digitImage(c.livesDigits[1]), 385, 25)) << c.lives;
        } else {
            // At 50 lives the count is hidden, so no digit at all may appear in the second lives
            // slot.
            for (int d = 0; d < 10; ++d) EXPECT_FALSE(drawnAt(screen, digits.digitImage(d), 385, 25)) << c.lives;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(drawnAt(screen, digits.digitImage(c.killsDigits[i]), 359 + 26 * i, 60)) << c.kills;
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(drawnAt(screen, digits.digitImage(c.scoreDigits[i]), 359 + 26 * i, 97)) << c.score;
    }
}

TEST_F(OverlayTest, ReportShowsOnlyItsFivePanels) {
    StageReport report(screen);
    const OwnedSurface finished = loadImageKeyed("./Images/Fond/ImageBilan.png", 255, 255, 0);
    // Images 0, 6 and -1 lie outside the five panels, so showing them must draw nothing of the
    // finished-stage picture; image 1 must draw it at (138, 0).
    for (int image : {0, 6, -1}) {
        clear();
        report.show(image);
        EXPECT_FALSE(drawnAt(screen, finished, 138, 0)) << image;
    }
    report.show(1);
    EXPECT_TRUE(drawnAt(screen, finished, 138, 0));
}

}  // namespace
