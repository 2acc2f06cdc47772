#pragma once
#include <SDL.h>

#include <memory>

#include "engine/Owned.h"

class BandedImage;
class BossLifeBar;
class DigitFont;
class LifePanel;

// Drawn last in every stage frame: the frame around the playfield, lives,
// score and, during a boss fight, the boss's frame and life bar.
class Hud {
public:
    explicit Hud(SDL_Surface* screen);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    void draw(int lives, int bossLevel, int score, bool bossPhase);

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
    SDL_Rect frameRect;
};
