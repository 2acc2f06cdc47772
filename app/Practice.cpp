/*
 * Provides two things for practice. PracticeSeam stands in for the installed seam while a practice
 * plays: it skips long waits, advancing its clock instead, and turns the retry key into Escape.
 * PracticePanel draws and edits a PracticeSetup through a FrameLoop until Enter on START or a
 * leave. A PracticeSeam installs itself on construction and puts back the seam it found on
 * destruction, so seams must be destroyed in the reverse order they were made. run() edits the
 * caller's setup in place, so choices carry over to the next call.
 */
#include "app/Practice.h"

#include <SDL_mixer.h>

#include <string>

#include "engine/Assets.h"
#include "engine/FrameLoop.h"
#include "engine/Graphics.h"
#include "engine/GlyphFont.h"
#include "engine/PanelLayout.h"

namespace {

// No frame waits longer; the rest are the stage's card and rests.
const Uint32 longestFrameWaitMs = 100;

// On the stage list's effect panel; the list stays beside it.
const SDL_Rect panelRect =
    makeRect(layout::practicePanel.x, layout::practicePanel.y, layout::practicePanel.w, layout::practicePanel.h);

bool isKey(const SDL_Event& event, SDLKey key) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == key;
}

std::string valueLabel(int row, const PracticeSetup& setup) {
    switch (row) {
    case PracticePanel::RowStage: return std::to_string(setup.stage);
    case PracticePanel::RowStartAt: return setup.atBoss ? "BOSS" : "BEGINNING";
    case PracticePanel::RowLives: return setup.lives == 0 ? "UNLIMITED" : std::to_string(setup.lives);
    case PracticePanel::RowWeapon: {
        // As the side panel names them.
        static const char* const names[4] = {"NONE", "A ROSE", "B GREEN", "C AMBER"};
        // heldWeapon is only kept within 0 to 3 by the panel's own change, which steps it modulo
        // 4.
        return names[setup.heldWeapon];
    }
    default: return "START";
    }
}

SDL_Rect onScreen(const layout::Box& box) {
    return makeRect(layout::practicePanel.x + box.x, layout::practicePanel.y + box.y, box.w, box.h);
}

}  // namespace

// The seam found at construction is saved before this one is installed, so the destructor can
// restore it.
PracticeSeam::PracticeSeam() : outer(installedSeam()) { installSeam(this); }

PracticeSeam::~PracticeSeam() { installSeam(outer); }

void PracticeSeam::delay(Uint32 ms) {
    // A delay(2000) returns at once and ticks() then reads 2000 ms later, so the game clock moves
    // on as if it had waited. A delay of 100 ms or less still waits through the outer seam.
    if (ms > longestFrameWaitMs) skippedMs += ms;
    else outer->delay(ms);
}

bool PracticeSeam::poll(SDL_Event* event) {
    if (!outer->poll(event)) return false;
    // In the pause panel the key is the panel's, not a retry.
    if (isKey(*event, retryKey) && !gameClockPaused()) {
        retry = true;
        // Silence at once: a fade would hold the next try's music back until it ended.
        Mix_HaltMusic();
        // The stage sees Escape and leaves as usual; callers learn it was a retry from
        // retryAsked().
        event->key.keysym.sym = SDLK_ESCAPE;
    }
    return true;
}

PracticePanel::PracticePanel(SDL_Surface* screen, int framePeriodMs)
    : screen(screen),
      framePeriodMs(framePeriodMs),
      font(std::make_unique<GlyphFont>("./Images/Options/Font.png")),
      litFont(std::make_unique<GlyphFont>("./Images/Options/FontLit.png")),
      background(loadImage("./Images/Options/Practice.png")),
      marker(loadImageKeyed("./Images/Options/Marker.png", 0, 0, 0)),
      frame(loadImageKeyed("./Images/Options/Frame.png", 0, 0, 0)) {}

PracticePanel::~PracticePanel() = default;

void PracticePanel::draw(const PracticeSetup& setup) {
    blitAt(background, screen, panelRect);
    for (int r = 0; r < rowCount; ++r) {
        const SDL_Rect box = onScreen(layout::practiceValueBoxes[r]);
        const bool chosen = r == row;
        // The rows that change show that they do.
        const bool changes = chosen && r != RowStart;
        const std::string value = valueLabel(r, setup);
        (chosen ? *litFont : *font).drawCentred(screen, changes ? "< " + value + " >" : value, box);
        if (chosen) {
            blitAt(frame, screen, box);
            const int labelX = layout::practicePanel.x + layout::practiceLabelX[r];
            blitAt(marker, screen, makeRect(labelX - 16, box.y + (box.h - 16) / 2, 12, 16));
        }
    }
}

bool PracticePanel::run(PracticeSetup& setup, int reached) {
    bool done = false, start = false;
    int livesIndex = 0;
    while (livesIndex + 1 < practiceLivesCount && practiceLives[livesIndex] != setup.lives) ++livesIndex;
    auto change = [&](int step) {
        // Cycles through 1 to reached, wrapping both ways: from stage 1 with step -1 and reached
        // 5, (0 - 1 + 5) % 5 + 1 = 5. reached must be at least 1.
        if (row == RowStage) setup.stage = (setup.stage - 1 + step + reached) % reached + 1;
        if (row == RowStartAt) setup.atBoss = !setup.atBoss;
        if (row == RowWeapon) setup.heldWeapon = (setup.heldWeapon + step + 4) % 4;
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
                // A window close or Escape ends the panel with start still false, so the practice
                // does not begin.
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
    // The setup keeps any edits even when false is returned.
    return start;
}
