#include "hud/Hud.h"

#include "engine/Assets.h"
#include "hud/BossLifeBar.h"
#include "engine/DigitFont.h"
#include "engine/Graphics.h"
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
}

Hud::~Hud() = default;

void Hud::draw(int lives, int bossLevel, int score, bool bossPhase) {
    (bossPhase ? *bossFrameBands : *frameBands).draw(screen, frameRect);
    scoreDigits->drawNumber(score);
    lifePanel->draw(lives);
    bossBar->draw(bossLevel);
}
