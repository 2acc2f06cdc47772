#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Owned.h"

class BandedImage;
class BossLifeBar;
class DigitFont;
class GlyphFont;
class LifePanel;

// Drawn last in every stage frame: the frame around the playfield, lives,
// score, the keys as bound, the graze meter and, during a boss fight, the
// boss's frame and life bar.
class Hud {
public:
    explicit Hud(SDL_Surface* screen);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // `powerFrames`: how many more frames the hero's volleys stay powered.
    void draw(int lives, int bossLevel, int score, bool bossPhase, int powerFrames);

private:
    SDL_Surface* screen;
    // Before the bands, which borrow them.
    OwnedSurface frameImage;
    OwnedSurface bossFrameImage;
    // The frames drawn without going over their see-through playfield.
    std::unique_ptr<BandedImage> frameBands;
    std::unique_ptr<BandedImage> bossFrameBands;
    std::unique_ptr<LifePanel> lifePanel;
    std::unique_ptr<BossLifeBar> bossBar;
    std::unique_ptr<DigitFont> scoreDigits;
    std::unique_ptr<GlyphFont> keyFont;
    // The weapon keys and the pause key: named again only when rebound.
    SDLKey shownKeys[4] = {};
    std::string keyLabels[4];
    OwnedSurface grazeBar;
    SDL_Rect frameRect;
};
