/*
 * Runs the options screen and keeps the game's settings in step with it, changing them as the
 * player acts. run() draws each frame, then sends each polled event to one handler according to
 * the mode. While typing, events go to type(); while waiting for a key or button, they go to
 * capture(); otherwise handle() moves the row or calls activate() and change(). Volume and display
 * changes reach the sound and the display hook at once, and the settings file is written once,
 * when run() returns. The waiting and typing flags are only set by activate() and cleared by
 * capture(), type() and stopTyping().
 */
#include "app/OptionsPanel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/Input.h"
#include "engine/Assets.h"
#include "engine/FrameTimer.h"
#include "engine/GlyphFont.h"
#include "engine/Graphics.h"
#include "engine/PanelLayout.h"
#include "engine/QuitRequest.h"
#include "engine/Seam.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/platform/Platform.h"
#include "app/BoardClient.h"

namespace {

// Shared by every panel, since setDisplayHook is static; while it is null, change() still records
// the choice in the settings but switches nothing.
void (*displayHook)(bool fullScreen, int windowScale) = nullptr;

SDL_Rect boxOf(int row) {
    const layout::Box& b = layout::optionValueBoxes[row];
    return makeRect(b.x, b.y, b.w, b.h);
}

bool isKeyRow(int row) { return row >= OptionsPanel::RowKeyUp && row <= OptionsPanel::RowKeyPause; }
bool isButtonRow(int row) {
    return row >= OptionsPanel::RowButtonWeaponA && row <= OptionsPanel::RowButtonPause;
}
// The key rows and the button rows list the actions in the same order as Action and PadAction, so
// RowKeyUp maps to the first Action and RowButtonWeaponA to the first PadAction.
Action actionOf(int row) { return static_cast<Action>(row - OptionsPanel::RowKeyUp); }
PadAction padActionOf(int row) { return static_cast<PadAction>(row - OptionsPanel::RowButtonWeaponA); }

// Keys the whole game keeps for itself: cancelling, the window and screenshots.
bool reservedKey(SDLKey key) { return key == SDLK_ESCAPE || key == SDLK_F11 || key == SDLK_F12; }

// The address as far as its box has room: whole, else without its scheme,
// else cut with dots.
void drawAddress(const GlyphFont& text, SDL_Surface* screen, std::string_view address, SDL_Rect box) {
    // With a 160-pixel box and 8-pixel glyphs, for example, this gives 20 columns; the scheme is
    // dropped only when the whole address would not fit.
    const size_t columns = box.w / layout::glyphWidth;
    if (address.size() > columns) address.remove_prefix(address.find("//") + 2);
    if (address.size() <= columns) text.drawCentred(screen, address, box);
    else text.drawCentred(screen, address.substr(0, columns - textCut.size()), box, textCut);
}

}  // namespace

std::string displayLabel(const Settings& settings) {
    return settings.fullScreen ? "FULL SCREEN" : "WINDOW " + std::to_string(settings.windowScale) + "X";
}

void OptionsPanel::setDisplayHook(void (*hook)(bool fullScreen, int windowScale)) { displayHook = hook; }

// Clamping largestScale to at least 1 means change() always has two or more display choices, and
// its min(...) - 1 is never negative.
OptionsPanel::OptionsPanel(SDL_Surface* screen, int framePeriodMs, int largestScale)
    : screen(screen),
      framePeriodMs(framePeriodMs),
      largestScale(largestScale < 1 ? 1 : largestScale),
      boardEntry(longestBoardAddress) {
    background = loadImage("./Images/Options/Options.png");
    marker = loadImageKeyed("./Images/Options/Marker.png", 0, 0, 0);
    frame = loadImageKeyed("./Images/Options/Frame.png", 0, 0, 0);
    boardFrame = loadImageKeyed("./Images/Options/FrameBoard.png", 0, 0, 0);
    boardEntryBand = loadImage("./Images/Options/BoardEntry.png");
    notchOn = loadImage("./Images/Options/NotchOn.png");
    notchOff = loadImage("./Images/Options/NotchOff.png");
    font = std::make_unique<GlyphFont>("./Images/Options/Font.png");
    litFont = std::make_unique<GlyphFont>("./Images/Options/FontLit.png");
    // Room for any address typed, so that keeping one allocates nothing.
    gameSettings().board.reserve(longestBoardAddress);
}

OptionsPanel::~OptionsPanel() = default;

// Each call starts again on the music row, out of both modes, so a panel can be run more than
// once.
void OptionsPanel::run() {
    FrameTimer timer(currentTicks(), framePeriodMs);
    MenuStick axis;
    row = RowMusic;
    waiting = false;
    typing = false;
    inputArmed = false;
    bool done = false;
    while (!done) {
        draw();
        flipScreen(screen);

        SDL_Event event;
        // F11, F12 and a resized window are handled on the way, as everywhere.
        while (pollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                // Leaves the panel and whatever opened it.
                requestProgramQuit();
                done = true;
            } else if (typing) {
                // While typing, every event is the entry's, including Escape and the arrows, so
                // the panel's own keys are off until typing ends.
                type(event);
            } else if (waiting) {
                capture(event);
            } else if (event.type == SDL_JOYAXISMOTION) {
                // At most one stick step is taken each frame: break leaves the rest of the queue
                // for after the next draw.
                row = (row + axis.pushAndDrain(event.jaxis) + rowCount) % rowCount;
                break;
            } else {
                handle(event, done);
            }
        }

        timer.waitFrame(currentTicks());
        // Return is ignored during the first frame only; joystick button 1 is not held back this
        // way.
        inputArmed = true;
    }
    // Restores SDL's key translation and key repeat if the window closed mid-typing. The address
    // being typed is dropped, because the board is only written when an entry is kept.
    if (typing) stopTyping();
    saveSettings(settingsFolder(), gameSettings());
}

void OptionsPanel::handle(const SDL_Event& event, bool& done) {
    if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == 1) {
        activate(done);
        return;
    }
    if (event.type != SDL_KEYDOWN) return;
    switch (event.key.keysym.sym) {
    // Escape only gets here when the panel is neither typing nor waiting, since those modes take
    // it as cancel.
    case SDLK_ESCAPE: done = true; break;
    case SDLK_UP: row = (row + rowCount - 1) % rowCount; break;
    case SDLK_DOWN: row = (row + 1) % rowCount; break;
    case SDLK_LEFT: change(-1); break;
    case SDLK_RIGHT: change(+1); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (inputArmed) activate(done);
        break;
    default: break;
    }
}

void OptionsPanel::activate(bool& done) {
    // Display and flashing step forward on activation, the same as Right. The volume rows do
    // nothing here and change only with Left and Right.
    if (row == RowBack) done = true;
    else if (row == RowDisplay || row == RowFlashing) change(+1);
    else if (isKeyRow(row) || isButtonRow(row)) waiting = true;
    else if (row == RowBoard && sendsRunsToBoards()) startTyping();
}

void OptionsPanel::change(int direction) {
    Settings& settings = gameSettings();
    if (row == RowMusic || row == RowEffects) {
        int& level = row == RowMusic ? settings.musicVolume : settings.effectsVolume;
        level += direction;
        if (level < 0) level = 0;
        // The range 0 to 10 matches the ten notches draw() shows.
        if (level > 10) level = 10;
        applyVolumes(settings);
    } else if (row == RowDisplay && !platform::pageSwitchesFullScreen()) {
        // Round the choices: a window of each size the screen allows, then full screen.
        const int choices = largestScale + 1;
        // With largestScale 3 there are four choices: 0 to 2 are windows 1x to 3x, and 3 is full
        // screen. From full screen, +1 gives (3 + 1 + 4) % 4 = 0, a 1x window. A saved scale of 5
        // counts as choice 2.
        int choice = settings.fullScreen ? choices - 1 : std::min(settings.windowScale, largestScale) - 1;
        choice = (choice + direction + choices) % choices;
        settings.fullScreen = choice == choices - 1;
        // windowScale is left as it was when full screen is picked, so the next step back returns
        // to it.
        if (!settings.fullScreen) settings.windowScale = choice + 1;
        if (displayHook) displayHook(settings.fullScreen, settings.windowScale);
    } else if (row == RowFlashing) {
        settings.reducedFlashing = !settings.reducedFlashing;
    }
}

void OptionsPanel::capture(const SDL_Event& event) {
    Settings& settings = gameSettings();
    if (event.type == SDL_KEYDOWN) {
        const SDLKey key = event.key.keysym.sym;
        // Escape cancels capturing on either kind of row, and the old binding stays.
        if (key == SDLK_ESCAPE) {
            waiting = false;
        } else if (isKeyRow(row) && !reservedKey(key) && keyName(key)) {
            settings.bindKey(actionOf(row), key);
            waiting = false;
        }
    } else if (event.type == SDL_JOYBUTTONDOWN && isButtonRow(row)) {
        settings.bindButton(padActionOf(row), event.jbutton.button);
        waiting = false;
    }
}

void OptionsPanel::startTyping() {
    boardEntry.start(gameSettings().board);
    boardProblem = nullptr;
    typing = true;
    // What a key types depends on the keyboard's layout (Shift and ';' is ':'
    // on some, not on others): SDL translates it while typing lasts.
    unicodeBefore = SDL_EnableUNICODE(-1);
    SDL_EnableUNICODE(1);
    // A held Backspace goes on deleting; nowhere else does a held key repeat.
    SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
}

void OptionsPanel::stopTyping() {
    typing = false;
    boardProblem = nullptr;
    SDL_EnableUNICODE(unicodeBefore);
    // Turns repeat off entirely, which is the state the rest of the game expects.
    SDL_EnableKeyRepeat(0, 0);
}

void OptionsPanel::type(const SDL_Event& event) {
    const TextEntry::Outcome outcome = boardEntry.handle(event);
    if (outcome == TextEntry::Cancelled) {
        stopTyping();
    } else if (outcome == TextEntry::Kept) {
        // An address no board could answer at is not kept: the player sees
        // why and goes on typing.
        boardProblem = boardAddressProblem(boardEntry.text());
        // The entry stays open with the rejected text, so the player can correct it.
        if (boardProblem) return;
        gameSettings().board = boardEntry.text();
        stopTyping();
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_JOYBUTTONDOWN) {
        // Any further key or button clears the shown problem, and the usual note returns.
        boardProblem = nullptr;
    }
}

void OptionsPanel::drawBoardEntry() {
    const layout::Box& band = layout::boardEntryBand;
    blitAt(boardEntryBand, screen, makeRect(band.x, band.y, band.w, band.h));
    const layout::Box& b = layout::boardEntryBox;
    const SDL_Rect box = makeRect(b.x, b.y, b.w, b.h);
    // The end of the line and the cursor after it.
    std::string_view typed = boardEntry.text();
    // One column is kept for the "_" cursor. With 20 columns, a 30-character address shows its
    // last 19 characters, so the end being typed stays visible.
    const size_t columns = box.w / layout::glyphWidth - 1;
    if (typed.size() > columns) typed.remove_prefix(typed.size() - columns);
    litFont->drawCentred(screen, typed, box, "_");
    const layout::Box& n = layout::boardEntryNote;
    const SDL_Rect note = makeRect(n.x, n.y, n.w, n.h);
    if (boardProblem) litFont->drawCentred(screen, boardProblem, note);
    else font->drawCentred(screen, "HTTP:// OR HTTPS://, OR EMPTY FOR NO BOARD", note);
}

void OptionsPanel::draw() {
    const Settings& settings = gameSettings();
    blitAt(background, screen, makeRect(0, 0, 640, 480));
    for (int r = 0; r < rowCount; ++r) {
        const SDL_Rect box = boxOf(r);
        const bool chosen = r == row;
        const GlyphFont& text = chosen ? *litFont : *font;
        if (r == RowMusic || r == RowEffects) {
            const int level = r == RowMusic ? settings.musicVolume : settings.effectsVolume;
            // Centres the row of ten notches: the width is nine steps plus one notch. With level
            // 3, notches 0 to 2 are drawn lit.
            const int left = box.x + (box.w - (9 * layout::notchStep + layout::notchWidth)) / 2;
            for (int n = 0; n < 10; ++n)
                blitAt(n < level ? notchOn : notchOff, screen,
                       makeRect(left + n * layout::notchStep, box.y + (box.h - layout::notchHeight) / 2,
                                layout::notchWidth, layout::notchHeight));
        } else if (r == RowDisplay) {
            // The page sizes the game to its window, and F11 fills the screen.
            text.drawCentred(screen, platform::pageSwitchesFullScreen() ? "FITS THE PAGE" : displayLabel(settings), box);
        } else if (r == RowFlashing) {
            text.drawCentred(screen, settings.reducedFlashing ? "REDUCED" : "FULL", box);
        } else if (r == RowBoard) {
            if (!sendsRunsToBoards()) text.drawCentred(screen, "DESKTOP GAME ONLY", box);
            else if (typing) text.drawCentred(screen, "TYPING BELOW", box);
            else if (settings.board.empty()) text.drawCentred(screen, "OFF", box);
            else drawAddress(text, screen, settings.board, box);
        } else if (chosen && waiting) {
            text.drawCentred(screen, isKeyRow(r) ? "PRESS A KEY" : "PUSH BUTTON", box);
        } else if (isKeyRow(r)) {
            text.drawCentred(screen, keyLabel(settings.key(actionOf(r))), box);
        } else if (isButtonRow(r)) {
            text.drawCentred(screen, buttonLabel(settings.button(padActionOf(r))), box);
        } else {
            text.drawCentred(screen, "BACK", box);
        }
        if (chosen) {
            blitAt(r == RowBoard ? boardFrame : frame, screen, makeRect(box.x, box.y, box.w, box.h));
            // The marker is drawn 16 pixels left of the row's label and centred on the value box's
            // height.
            blitAt(marker, screen, makeRect(layout::optionLabelX[r] - 16, box.y + (box.h - 16) / 2, 12, 16));
        }
    }
    // Drawn last so the entry band covers the rows beneath it.
    if (typing) drawBoardEntry();
}
