#include "app/OptionsPanel.h"

#include <algorithm>
#include <string>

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

namespace {

void (*displayHook)(bool fullScreen, int windowScale) = nullptr;

SDL_Rect boxOf(int row) {
    const layout::Box& b = layout::optionValueBoxes[row];
    return makeRect(b.x, b.y, b.w, b.h);
}

bool isKeyRow(int row) { return row >= OptionsPanel::RowKeyUp && row <= OptionsPanel::RowKeyPause; }
bool isButtonRow(int row) {
    return row >= OptionsPanel::RowButtonWeaponA && row <= OptionsPanel::RowButtonPause;
}
Action actionOf(int row) { return static_cast<Action>(row - OptionsPanel::RowKeyUp); }
PadAction padActionOf(int row) { return static_cast<PadAction>(row - OptionsPanel::RowButtonWeaponA); }

// Keys the whole game keeps for itself: cancelling, the window and screenshots.
bool reservedKey(SDLKey key) { return key == SDLK_ESCAPE || key == SDLK_F11 || key == SDLK_F12; }

}  // namespace

std::string displayLabel(const Settings& settings) {
    return settings.fullScreen ? "FULL SCREEN" : "WINDOW " + std::to_string(settings.windowScale) + "X";
}

void OptionsPanel::setDisplayHook(void (*hook)(bool fullScreen, int windowScale)) { displayHook = hook; }

OptionsPanel::OptionsPanel(SDL_Surface* screen, int framePeriodMs, int largestScale)
    : screen(screen), framePeriodMs(framePeriodMs), largestScale(largestScale < 1 ? 1 : largestScale) {
    background = loadImage("./Images/Options/Options.png");
    marker = loadImageKeyed("./Images/Options/Marker.png", 0, 0, 0);
    frame = loadImageKeyed("./Images/Options/Frame.png", 0, 0, 0);
    notchOn = loadImage("./Images/Options/NotchOn.png");
    notchOff = loadImage("./Images/Options/NotchOff.png");
    font = std::make_unique<GlyphFont>("./Images/Options/Font.png");
    litFont = std::make_unique<GlyphFont>("./Images/Options/FontLit.png");
}

OptionsPanel::~OptionsPanel() = default;

void OptionsPanel::run() {
    FrameTimer timer(currentTicks(), framePeriodMs);
    MenuStick axis;
    row = RowMusic;
    waiting = false;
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
            } else if (waiting) {
                capture(event);
            } else if (event.type == SDL_JOYAXISMOTION) {
                row = (row + axis.pushAndDrain(event.jaxis) + rowCount) % rowCount;
                break;
            } else {
                handle(event, done);
            }
        }

        timer.waitFrame(currentTicks());
        inputArmed = true;
    }
    saveSettings(settingsFolder(), gameSettings());
}

void OptionsPanel::handle(const SDL_Event& event, bool& done) {
    if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == 1) {
        activate(done);
        return;
    }
    if (event.type != SDL_KEYDOWN) return;
    switch (event.key.keysym.sym) {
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
    if (row == RowBack) done = true;
    else if (row == RowDisplay) change(+1);
    else if (isKeyRow(row) || isButtonRow(row)) waiting = true;
}

void OptionsPanel::change(int direction) {
    Settings& settings = gameSettings();
    if (row == RowMusic || row == RowEffects) {
        int& level = row == RowMusic ? settings.musicVolume : settings.effectsVolume;
        level += direction;
        if (level < 0) level = 0;
        if (level > 10) level = 10;
        applyVolumes(settings);
    } else if (row == RowDisplay) {
        // Round the choices: a window of each size the screen allows, then full screen.
        const int choices = largestScale + 1;
        int choice = settings.fullScreen ? choices - 1 : std::min(settings.windowScale, largestScale) - 1;
        choice = (choice + direction + choices) % choices;
        settings.fullScreen = choice == choices - 1;
        if (!settings.fullScreen) settings.windowScale = choice + 1;
        if (displayHook) displayHook(settings.fullScreen, settings.windowScale);
    }
}

void OptionsPanel::capture(const SDL_Event& event) {
    Settings& settings = gameSettings();
    if (event.type == SDL_KEYDOWN) {
        const SDLKey key = event.key.keysym.sym;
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

void OptionsPanel::draw() {
    const Settings& settings = gameSettings();
    blitAt(background, screen, makeRect(0, 0, 640, 480));
    for (int r = 0; r < rowCount; ++r) {
        const SDL_Rect box = boxOf(r);
        const bool chosen = r == row;
        const GlyphFont& text = chosen ? *litFont : *font;
        if (r == RowMusic || r == RowEffects) {
            const int level = r == RowMusic ? settings.musicVolume : settings.effectsVolume;
            const int left = box.x + (box.w - (9 * layout::notchStep + layout::notchWidth)) / 2;
            for (int n = 0; n < 10; ++n)
                blitAt(n < level ? notchOn : notchOff, screen,
                       makeRect(left + n * layout::notchStep, box.y + (box.h - layout::notchHeight) / 2,
                                layout::notchWidth, layout::notchHeight));
        } else if (r == RowDisplay) {
            text.drawCentred(screen, displayLabel(settings), box);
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
            blitAt(frame, screen, makeRect(box.x, box.y, box.w, box.h));
            blitAt(marker, screen, makeRect(layout::optionLabelX[r] - 16, box.y + (box.h - 16) / 2, 12, 16));
        }
    }
}
