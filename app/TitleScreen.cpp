#include "app/TitleScreen.h"

#include <string>

#include "engine/Assets.h"
#include "engine/FrameTimer.h"
#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/PanelLayout.h"
#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/Settings.h"

namespace {

std::string titlePath(const char* name, int number) {
    return std::string("./Images/Titre/") + name + std::to_string(number) + ".png";
}

void drawFullScreen(SDL_Surface* picture, SDL_Surface* screen) {
    blitAt(picture, screen, makeRect(0, 0, 640, 480));
}

}  // namespace

TitleScreen::TitleScreen(SDL_Surface* screen, int framePeriodMs)
    : screen(screen), framePeriodMs(framePeriodMs) {
    // Back and forth without repeating the ends.
    const int programmerOrder[8] = {1, 2, 3, 4, 5, 4, 3, 2};
    programmerFrames =
        loadImageSequence(programmerOrder, 8, [](int number) { return titlePath("Programmer", number); });
    const int titleOrder[10] = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2};
    titleFrames = loadImageSequence(titleOrder, 10, [](int number) { return titlePath("TitreA", number); });
    controlsImage = loadImage("./Images/Titre/Keyboard.png");
    coinImage = loadBitmapKeyed("./Images/Titre/Coin.bmp", 0, 0, 0);
    keyFont = std::make_unique<GlyphFont>("./Images/Options/Font.png");
}

TitleScreen::~TitleScreen() = default;

int TitleScreen::run() {
    FrameTimer timer(currentTicks(), framePeriodMs);
    // A window close leaves the program from any phase, not just the phase.
    int result = TitleQuit;
    phase = 1;
    playPicturePhase(programmerFrames.data(), 8, 11, timer);
    phase = 2;
    SDL_Surface* const controls = controlsImage;
    if (!programQuitRequested()) playPicturePhase(&controls, 1, 1, timer, true);
    phase = 3;
    if (!programQuitRequested()) result = playTitlePhase(timer);
    phase = 0;
    return result;
}

void TitleScreen::drawControls() {
    drawFullScreen(controlsImage, screen);
    const Settings& settings = gameSettings();
    // The picture's rows: up, down, left, right, the three weapons, pause;
    // the stick steers, so only the last four rows have a button.
    for (int row = 0; row < actionCount; ++row) {
        const int y = layout::controlsRowTop + row * layout::controlsRowStep;
        const layout::Box& key = layout::controlsKeyBox;
        keyFont->drawCentred(screen, keyLabel(settings.keys[row]), makeRect(key.x, y, key.w, key.h));
        if (row < static_cast<int>(Action::WeaponA)) continue;
        const layout::Box& pad = layout::controlsPadBox;
        const int button = settings.buttons[row - static_cast<int>(Action::WeaponA)];
        keyFont->drawCentred(screen, std::to_string(button), makeRect(pad.x, y, pad.w, pad.h));
    }
}

void TitleScreen::endFrame(FrameTimer& timer) {
    if (betweenFrames) betweenFrames();
    timer.waitFrame(currentTicks());
    inputArmed = true;
}

// Each picture stays `holdFrames` frames, the very first one a frame less.
void TitleScreen::playPicturePhase(SDL_Surface* const* frames, int frameCount, int holdFrames,
                                   FrameTimer& timer, bool controls) {
    int frame = 0;
    int tick = 1;
    bool ended = false;
    while (!ended) {
        if (controls) drawControls();
        else drawFullScreen(frames[frame], screen);
        flipScreen(screen);

        SDL_Event event;
        while (pollEvent(&event)) {
            bool confirm = (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN) ||
                           event.type == SDL_JOYBUTTONDOWN;
            if (event.type == SDL_QUIT ||
                (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) ||
                (confirm && inputArmed))
                ended = true;
        }

        if (tick >= holdFrames - 1) {
            tick = 0;
            frame = (frame + 1) % frameCount;
        } else {
            ++tick;
        }
        endFrame(timer);
    }
}

int TitleScreen::playTitlePhase(FrameTimer& timer) {
    int frame = 0;
    int tick = 1;
    int blink = 1;
    bool ended = false;
    while (!ended) {
        drawFullScreen(titleFrames[frame], screen);
        if (blink < 20) blitAt(coinImage, screen, makeRect(160, 400, 0, 0));
        flipScreen(screen);

        // Enter returns at once, so it wins over an Escape earlier in the queue.
        SDL_Event event;
        while (pollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                return TitleQuit;
            } else if (event.type == SDL_KEYDOWN) {
                SDLKey key = event.key.keysym.sym;
                if (key == SDLK_ESCAPE) ended = true;
                if (key == SDLK_RETURN && inputArmed) return TitleStart;
                if (key == SDLK_j && inputArmed) return TitleStartUnlimited;
            } else if (event.type == SDL_JOYBUTTONDOWN && inputArmed) {
                return TitleStart;
            }
        }

        if (tick == 5) {
            tick = 0;
            frame = (frame + 1) % 10;
        } else {
            ++tick;
        }
        blink = blink == 40 ? 0 : blink + 1;
        endFrame(timer);
    }
    return TitleQuit;
}
