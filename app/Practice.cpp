#include "app/Practice.h"

#include <string>

#include "engine/FrameLoop.h"
#include "engine/Graphics.h"
#include "engine/GlyphFont.h"

namespace {

// No frame waits longer; the rest are the stage's card and rests.
const Uint32 longestFrameWaitMs = 100;

// On the stage list's effect panel; the list stays beside it.
const SDL_Rect panelRect = makeRect(262, 140, 364, 200);
const SDL_Rect effectPanel = makeRect(247, 0, 393, 480);

bool isKey(const SDL_Event& event, SDLKey key) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == key;
}

std::string livesLabel(int lives) { return lives == 0 ? "LIVES UNLIMITED" : "LIVES " + std::to_string(lives); }

}  // namespace

PracticeSeam::PracticeSeam() : outer(installedSeam()) { installSeam(this); }

PracticeSeam::~PracticeSeam() { installSeam(outer); }

void PracticeSeam::delay(Uint32 ms) {
    if (ms > longestFrameWaitMs) skippedMs += ms;
    else outer->delay(ms);
}

bool PracticeSeam::poll(SDL_Event* event) {
    if (!outer->poll(event)) return false;
    // In the pause panel the key is the panel's, not a retry.
    if (isKey(*event, retryKey) && !gameClockPaused()) {
        retry = true;
        event->key.keysym.sym = SDLK_ESCAPE;
    }
    return true;
}

PracticePanel::PracticePanel(SDL_Surface* screen, int framePeriodMs)
    : screen(screen),
      framePeriodMs(framePeriodMs),
      font(std::make_unique<GlyphFont>("./Images/Options/Font.png")),
      litFont(std::make_unique<GlyphFont>("./Images/Options/FontLit.png")) {}

PracticePanel::~PracticePanel() = default;

void PracticePanel::draw(const PracticeSetup& setup) {
    SDL_Rect cleared = effectPanel;
    SDL_FillRect(screen, &cleared, 0);
    auto line = [&](int r, const std::string& text, int y) {
        (r == row ? *litFont : *font).drawCentred(screen, r == row ? "< " + text + " >" : text,
                                                  makeRect(panelRect.x, panelRect.y + y, panelRect.w, 18));
    };
    font->drawCentred(screen, "PRACTICE", makeRect(panelRect.x, panelRect.y, panelRect.w, 18));
    line(RowStage, "STAGE " + std::to_string(setup.stage), 50);
    line(RowLives, livesLabel(setup.lives), 80);
    line(RowStart, "START", 120);
    font->drawCentred(screen, "R IN PLAY: RETRY", makeRect(panelRect.x, panelRect.y + 160, panelRect.w, 18));
    font->drawCentred(screen, "ESC: BACK", makeRect(panelRect.x, panelRect.y + 180, panelRect.w, 18));
}

bool PracticePanel::run(PracticeSetup& setup, int reached) {
    bool done = false, start = false;
    int livesIndex = 0;
    while (livesIndex + 1 < practiceLivesCount && practiceLives[livesIndex] != setup.lives) ++livesIndex;
    auto change = [&](int step) {
        if (row == RowStage) setup.stage = (setup.stage - 1 + step + reached) % reached + 1;
        if (row == RowLives) {
            livesIndex = (livesIndex + step + practiceLivesCount) % practiceLivesCount;
            setup.lives = practiceLives[livesIndex];
        }
    };
    FrameLoop loop(screen, framePeriodMs);
    loop.play({
        .draw = [&] { draw(setup); },
        .onEvent =
            [&](const SDL_Event& event) {
                if (event.type == SDL_QUIT || isKey(event, SDLK_ESCAPE)) done = true;
                else if (isKey(event, SDLK_UP)) row = (row + rowCount - 1) % rowCount;
                else if (isKey(event, SDLK_DOWN)) row = (row + 1) % rowCount;
                else if (isKey(event, SDLK_LEFT)) change(-1);
                else if (isKey(event, SDLK_RIGHT)) change(1);
                else if (isKey(event, SDLK_RETURN) && row == RowStart) done = start = true;
                return FrameLoop::ReadOn;
            },
        .advance = [] {},
        .finished = [&] { return done; },
    });
    return start;
}
