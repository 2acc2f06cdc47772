/*
 * Draws the end-of-stage tally. show blits one of five panel images over the playfield area, and a
 * stage can step through them to open the panel. tally writes lives and kills digit by digit into
 * fixed boxes, using the DigitFont's digit images, and the score through the same font placed
 * below them.
 */
#include "hud/StageReport.h"

#include "engine/Assets.h"
#include "engine/DigitFont.h"
#include "engine/Graphics.h"

StageReport::StageReport(SDL_Surface* screen) : screen(screen) {
    const char* names[5] = {"./Images/Fond/ImageBilan.png", "./Images/Fond/ImageBilan1.png",
                            "./Images/Fond/ImageBilan2.png", "./Images/Fond/ImageBilan3.png",
                            "./Images/Fond/ImageBilan4.png"};
    for (int i = 0; i < 5; ++i) panelImages[i] = loadImageKeyed(names[i], 255, 255, 0);
    livesRects[0] = makeRect(359, 25, 20, 36);
    livesRects[1] = makeRect(385, 25, 20, 36);
    killsRects[0] = makeRect(359, 60, 20, 36);
    killsRects[1] = makeRect(385, 60, 20, 36);
    killsRects[2] = makeRect(411, 60, 20, 36);
    panelRect = makeRect(138, 0, 364, 480);
    digits = std::make_unique<DigitFont>(screen, 359, 97, false);
}

StageReport::~StageReport() = default;

void StageReport::show(int image) {
    // Image n uses panelImages[n - 1]; 0, negative or anything above 5 draws nothing.
    if (image >= 1 && image <= 5) blitAt(panelImages[image - 1], screen, panelRect);
}

void StageReport::tally(int lives, int kills, int score) {
    // Negative lives show as 00.
    if (lives < 0) lives = 0;
    // Clamped to 0 to 999 so three digits hold them: 1234 shows 999, and 57 shows 0, 5, 7.
    if (kills > 999) kills = 999;
    if (kills < 0) kills = 0;
    if (lives < 50) {
        blitAt(digits->digitImage(lives / 10), screen, livesRects[0]);
        blitAt(digits->digitImage(lives % 10), screen, livesRects[1]);
    }
    blitAt(digits->digitImage(kills / 100), screen, killsRects[0]);
    // The middle digit: 457 % 100 / 10 gives 5.
    blitAt(digits->digitImage(kills % 100 / 10), screen, killsRects[1]);
    blitAt(digits->digitImage(kills % 10), screen, killsRects[2]);
    digits->drawNumber(score);
}
