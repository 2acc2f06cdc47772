/*
 * Plays the opening in three phases on one FrameLoop: a looping credit animation, the controls
 * picture labelled from the current settings, then the animated title, whose keys choose how the
 * game starts. Every frame's advance ends in endFrame, which runs the between-frames work and then
 * arms input, so confirm keys count only after a first frame has ended. Escape and window close
 * are heeded at once.
 */
#include "app/TitleScreen.h"

#include <string>

#include "engine/Assets.h"
#include "engine/FrameLoop.h"
#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/PanelLayout.h"
#include "engine/QuitRequest.h"
#include "engine/Settings.h"

namespace {

// For example, ("Programmer", 3) gives ./Images/Titre/Programmer3.png.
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
    FrameLoop loop(screen, framePeriodMs);
    // A window close leaves the program from any phase, not just the phase.
    int result = TitleQuit;
    // Each phase number is set before that phase plays, so currentPhase reports it during the
    // loop, and it goes back to 0 afterwards; later phases are skipped once a quit has been
    // requested.
    phase = 1;
    playPicturePhase(programmerFrames.data(), 8, 11, loop);
    phase = 2;
    SDL_Surface* const controls = controlsImage;
    // One picture held 1 frame: the picture never changes and only an event ends this phase.
    if (!programQuitRequested()) playPicturePhase(&controls, 1, 1, loop, true);
    phase = 3;
    if (!programQuitRequested()) result = playTitlePhase(loop);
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

void TitleScreen::endFrame() {
    if (betweenFrames) betweenFrames();
    // Armed only after the first frame's work, so a confirm already waiting when the title starts
    // is not taken as a choice.
    inputArmed = true;
}

// Each picture stays `holdFrames` frames, the very first one a frame less.
void TitleScreen::playPicturePhase(SDL_Surface* const* frames, int frameCount, int holdFrames, FrameLoop& loop,
                                   bool controls) {
    int frame = 0;
    int tick = 1;
    bool ended = false;
    loop.play({
        .draw =
            [&] {
                if (controls) drawControls();
                else drawFullScreen(frames[frame], screen);
            },
        .onEvent =
            [&](const SDL_Event& event) {
                bool confirm = (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN) ||
                               event.type == SDL_JOYBUTTONDOWN;
                // Escape and window close end the phase at any time; Return or any pad button only
                // once input is armed. The handler always reads on, and finished reports the end.
                if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) ||
                    (confirm && inputArmed))
                    ended = true;
                return FrameLoop::ReadOn;
            },
        .advance =
            [&] {
                // With holdFrames 11 the picture changes when tick reaches 10, then tick restarts
                // at 0, giving 11 advances per picture.
                if (tick >= holdFrames - 1) {
                    tick = 0;
                    frame = (frame + 1) % frameCount;
                } else {
                    ++tick;
                }
                endFrame();
            },
        .finished = [&] { return ended; },
    });
}

int TitleScreen::playTitlePhase(FrameLoop& loop) {
    int frame = 0;
    int tick = 1;
    int blink = 1;
    bool ended = false;
    int choice = TitleQuit;
    loop.play({
        .draw =
            [&] {
                drawFullScreen(titleFrames[frame], screen);
                // blink counts 0 to 40, so the coin shows for 20 frames out of every 41.
                if (blink < 20) blitAt(coinImage, screen, makeRect(160, 400, 0, 0));
            },
        .onEvent =
            [&](const SDL_Event& event) {
                // Enter leaves at once, so it wins over an Escape earlier in the queue.
                if (event.type == SDL_QUIT) return FrameLoop::LeaveNow;
                if (event.type == SDL_KEYDOWN) {
                    SDLKey key = event.key.keysym.sym;
                    if (key == SDLK_ESCAPE) ended = true;
                    // Return or a pad button starts normally, J starts with TitleStartUnlimited;
                    // these wait for armed input, Escape does not.
                    if (key == SDLK_RETURN && inputArmed) choice = TitleStart;
                    if (key == SDLK_j && inputArmed) choice = TitleStartUnlimited;
                } else if (event.type == SDL_JOYBUTTONDOWN && inputArmed) {
                    choice = TitleStart;
                }
                // A choice leaves at once, skipping the rest of the queue; window close also
                // leaves at once but keeps TitleQuit.
                return choice == TitleQuit ? FrameLoop::ReadOn : FrameLoop::LeaveNow;
            },
        .advance =
            [&] {
                // The picture changes every 6 advances (tick 0 to 5), the first after 5 since tick
                // starts at 1.
                if (tick == 5) {
                    tick = 0;
                    frame = (frame + 1) % 10;
                } else {
                    ++tick;
                }
                blink = blink == 40 ? 0 : blink + 1;
                endFrame();
            },
        .finished = [&] { return ended; },
    });
    // Stays TitleQuit unless a start key was read.
    return choice;
}
