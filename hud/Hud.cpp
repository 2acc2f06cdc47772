/*
 * Builds and draws the heads-up display. The constructor loads the two frame images and the graze
 * bar, and creates the life panel, boss bar, score digits and key font at fixed screen positions.
 * Each call to draw paints, in order, the playfield frame (the boss variant during a boss phase),
 * the four key labels, the graze meter when power remains, the score, the lives and the boss bar.
 * Later pieces are drawn over the frame.
 */
#include "hud/Hud.h"

#include <algorithm>

#include "engine/Assets.h"
#include "hud/BossLifeBar.h"
#include "engine/DigitFont.h"
#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/PanelLayout.h"
#include "engine/Settings.h"
#include "hero/Hero.h"
#include "hud/LifePanel.h"

Hud::Hud(SDL_Surface* screen) : screen(screen) {
    frameImage = loadImageKeyed("./Images/Contour/Contour2.png", 255, 255, 0);
    bossFrameImage = loadImageKeyed("./Images/Contour/Contour21.png", 255, 255, 0);
    frameBands = std::make_unique<BandedImage>(frameImage);
    bossFrameBands = std::make_unique<BandedImage>(bossFrameImage);
    lifePanel = std::make_unique<LifePanel>(screen, 10, 55);
    bossBar = std::make_unique<BossLifeBar>(screen, 512, 80);
    scoreDigits = std::make_unique<DigitFont>(screen, 510, 50, false);
    frameRect = makeRect(0, 0, 640, 480);
    keyFont = std::make_unique<GlyphFont>("./Images/Options/Font.png");
    grazeBar = loadImage("./Images/Contour/Graze.png");
}

Hud::~Hud() = default;

namespace {

// Turns a layout box into an SDL rectangle, shifted down by dy; the weapon rows use the shift to
// step one box down per row.
SDL_Rect rectOf(const layout::Box& b, int dy = 0) { return makeRect(b.x, b.y + dy, b.w, b.h); }

}  // namespace

void Hud::draw(int lives, int bossLevel, int score, bool bossPhase, int powerFrames) {
    (bossPhase ? *bossFrameBands : *frameBands).draw(screen, frameRect);
    // The keys as the player has bound them, read each frame so a change in
    // the pause menu shows at once.
    const Settings& settings = gameSettings();
    const Action actions[4] = {Action::WeaponA, Action::WeaponB, Action::WeaponC, Action::Pause};
    for (int i = 0; i < 4; ++i) {
        const SDLKey key = settings.key(actions[i]);
        // A label is rebuilt only when its key changes. The empty check makes the first frame
        // build all four, even for a key equal to the zero that shownKeys starts with.
        if (key != shownKeys[i] || keyLabels[i].empty()) {
            shownKeys[i] = key;
            keyLabels[i] = keyLabel(key);
        }
        // Indices 0 to 2 are the weapon keys, each a row lower than the one before; index 3 is the
        // pause key in its own box.
        const SDL_Rect box = i < 3 ? rectOf(layout::hudWeaponKeyBox, layout::hudWeaponRowTop + i * layout::hudWeaponRowStep)
                                   : rectOf(layout::hudPauseKeyBox);
        keyFont->drawCentred(screen, keyLabels[i], box);
    }
    if (powerFrames > 0) {
        const layout::Box& m = layout::hudGrazeMeter;
        // The left part of the bar is shown in proportion to the remaining power, capped at full.
        // With grazeFrames 20 and a meter 100 wide, 5 frames left shows 100 * 5 / 20 = 25 pixels,
        // and 30 frames shows all 100.
        SDL_Rect part = makeRect(0, 0, m.w * std::min(powerFrames, Hero::grazeFrames) / Hero::grazeFrames, m.h);
        SDL_Rect at = makeRect(m.x, m.y, part.w, part.h);
        SDL_BlitSurface(grazeBar, &part, screen, &at);
    }
    scoreDigits->drawNumber(score);
    lifePanel->draw(lives);
    bossBar->draw(bossLevel);
}
