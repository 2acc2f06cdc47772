#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Display.h"
#include "engine/Owned.h"
#include "engine/Settings.h"
#include "app/TextEntry.h"

class GlyphFont;

// What the options panel's display row shows: "FULL SCREEN" or "WINDOW 2X".
std::string displayLabel(const Settings& settings);

// The options screen: volumes, full screen or window, reduced flashing, the keys and joystick
// buttons of the stage actions, and the scoreboard's address. Changes apply
// at once and are saved to the settings file when the panel closes.
class OptionsPanel {
public:
    enum Row {
        RowMusic, RowEffects, RowDisplay, RowFlashing,
        RowKeyUp, RowKeyDown, RowKeyLeft, RowKeyRight, RowKeyWeaponA, RowKeyWeaponB, RowKeyWeaponC, RowKeyPause,
        RowButtonWeaponA, RowButtonWeaponB, RowButtonWeaponC, RowButtonPause,
        RowBoard,
        RowBack,
        rowCount
    };

    // `largestScale`: the largest window size the screen allows.
    OptionsPanel(SDL_Surface* screen, int framePeriodMs, int largestScale = screenWindowScales());
    ~OptionsPanel();
    OptionsPanel(const OptionsPanel&) = delete;
    OptionsPanel& operator=(const OptionsPanel&) = delete;

    // Runs until Escape, the Back row or a window close (which it passes on
    // as a quit request), then saves the settings.
    void run();

    // What switches the display when the player picks full screen or window;
    // null (the default) only records the choice.
    static void setDisplayHook(void (*hook)(bool fullScreen, int windowScale));

    // Read by scripts that drive the panel.
    int currentRow() const { return row; }
    bool isWaitingForInput() const { return waiting; }
    bool isTypingTheBoard() const { return typing; }

private:
    void draw();
    void handle(const SDL_Event& event, bool& done);
    void activate(bool& done);
    void change(int direction);
    void capture(const SDL_Event& event);
    void type(const SDL_Event& event);
    void startTyping();
    void stopTyping();
    void drawBoardEntry();

    SDL_Surface* screen;
    int framePeriodMs;
    int largestScale;
    OwnedSurface background;
    OwnedSurface marker;
    OwnedSurface frame;
    OwnedSurface boardFrame;
    OwnedSurface boardEntryBand;
    OwnedSurface notchOn;
    OwnedSurface notchOff;
    std::unique_ptr<GlyphFont> font;
    std::unique_ptr<GlyphFont> litFont;
    int row = RowMusic;
    bool waiting = false;  // for the key or button of the chosen row
    bool typing = false;   // the board's address
    TextEntry boardEntry;
    // Why the address last kept cannot be used; null while it can.
    const char* boardProblem = nullptr;
    int unicodeBefore = 0;  // SDL's key translation, put back when typing ends
    bool inputArmed = false;
};
