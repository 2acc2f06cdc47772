#pragma once
#include <SDL.h>

#include <memory>

#include "engine/Owned.h"
#include "engine/Seam.h"

class GlyphFont;

#include "stages/Stage.h"

// What a practice plays: a stage the player has reached, from its start or
// straight from its boss's cue, with the lives chosen (0: unlimited) and,
// if chosen, a weapon held from the first frame (see StageStart).
struct PracticeSetup {
    int stage = 1;
    int lives = 24;
    bool atBoss = false;
    int heldWeapon = 0;

    StageStart start() const { return {.atBoss = atBoss, .heldWeapon = heldWeapon}; }
};

// The lives a practice can start with, in the panel's order; 0 is unlimited.
const int practiceLives[] = {1, 3, 5, 9, 24, 0};
const int practiceLivesCount = 6;
// The key that starts the practice again, in play.
const SDLKey retryKey = SDLK_r;
// The key on the stage list that opens the practice panel.
const SDLKey practiceKey = SDLK_TAB;

// Stands in for the machine's seam while a practice plays, so a try starts
// at once and again at once: a wait longer than a frame (the stage's card,
// the pauses before its music, the rest after it) passes on the game clock
// without waiting, so play goes exactly as it would have; and the retry key
// leaves the stage as Escape does, noting that the player wants to go again.
class PracticeSeam : public Seam {
public:
    PracticeSeam();
    ~PracticeSeam() override;
    PracticeSeam(const PracticeSeam&) = delete;
    PracticeSeam& operator=(const PracticeSeam&) = delete;

    Uint32 ticks() override { return outer->ticks() + skippedMs; }
    void delay(Uint32 ms) override;
    Uint8* keyState() override { return outer->keyState(); }
    void flip(SDL_Surface* screen) override { outer->flip(screen); }
    bool poll(SDL_Event* event) override;

    bool retryAsked() const { return retry; }

private:
    Seam* outer;
    Uint32 skippedMs = 0;
    bool retry = false;
};

// The choices before a practice, drawn over the stage list's effect panel:
// the stage (of the `reached` first ones), where it starts, the lives, the
// weapon held, then START. Up and down pick a row, left and right change it,
// Enter on START plays, Escape goes back. True when the practice is to start.
class PracticePanel {
public:
    PracticePanel(SDL_Surface* screen, int framePeriodMs);
    ~PracticePanel();
    PracticePanel(const PracticePanel&) = delete;
    PracticePanel& operator=(const PracticePanel&) = delete;

    bool run(PracticeSetup& setup, int reached);

    // Read by tests.
    enum Row { RowStage, RowStartAt, RowLives, RowWeapon, RowStart, rowCount };
    int currentRow() const { return row; }

private:
    void draw(const PracticeSetup& setup);

    SDL_Surface* screen;
    int framePeriodMs;
    std::unique_ptr<GlyphFont> font;
    std::unique_ptr<GlyphFont> litFont;
    OwnedSurface background;
    OwnedSurface marker;
    OwnedSurface frame;
    int row = RowStart;
};
