// Rebinding rules and the options panel driven by scripted events under the virtual clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/OptionsPanel.h"
#include "app/TextEntry.h"
#include "app/TitleScreen.h"
#include "engine/PanelLayout.h"
#include "engine/QuitRequest.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/VirtualSeam.h"
#include "TestSupport.h"

namespace {

// Indexes into Settings::keys for the actions the checks below read.
const int up = static_cast<int>(Action::Up), weaponA = static_cast<int>(Action::WeaponA),
          pause = static_cast<int>(Action::Pause);

// The expected arrays give the bindings in action order, Up first and Pause last. Taking another
// action's key swaps the two: Up given g, which WeaponA held, hands UP to WeaponA. Binding an
// action to the key it already has changes nothing.
TEST(Rebinding, ATakenKeyOrButtonSwaps) {
    struct Case {
        const char* name;
        Action action;
        SDLKey key;
        SDLKey expected[actionCount];
    };
    const Case cases[] = {
        {"a free key", Action::Up, SDLK_w,
         {SDLK_w, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d, SDLK_p}},
        {"another action's key", Action::Up, SDLK_g,
         {SDLK_g, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_f, SDLK_d, SDLK_p}},
        {"its own key", Action::WeaponC, SDLK_d,
         {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_g, SDLK_f, SDLK_d, SDLK_p}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.bindKey(c.action, c.key);
        for (int a = 0; a < actionCount; ++a) EXPECT_EQ(settings.keys[a], c.expected[a]) << "action " << a;
    }
    // WeaponA must keep button 7 through both binds.
    Settings settings;
    settings.bindButton(PadAction::Pause, 0);
    EXPECT_EQ(settings.button(PadAction::Pause), 0);
    EXPECT_EQ(settings.button(PadAction::WeaponA), 7);
    settings.bindButton(PadAction::WeaponB, 9);
    EXPECT_EQ(settings.button(PadAction::WeaponB), 9);
    EXPECT_EQ(settings.button(PadAction::WeaponA), 7);
}

// Every call to the display hook is recorded in order, so tests compare the whole sequence of
// display changes the panel applied. They are cleared only in SetUp or by a test itself, so they
// build up across the cases of one test.
std::vector<bool> displayCalls;
std::vector<int> windowScaleCalls;
void recordDisplay(bool fullScreen, int windowScale) {
    displayCalls.push_back(fullScreen);
    windowScaleCalls.push_back(windowScale);
}

class OptionsPanelTest : public ::testing::Test {
protected:
    // Resets the global settings and quit flag, and points the config home into the scratch
    // directory so that saves land where saved() reads them.
    void SetUp() override {
        screen = openTestScreen();
        ASSERT_NE(screen, nullptr);
        gameSettings() = Settings();
        clearProgramQuit();
        setenv("NINEFOLD_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
        displayCalls.clear();
        windowScaleCalls.clear();
        OptionsPanel::setDisplayHook(recordDisplay);
    }
    // Undoes SetUp so later tests start from default settings, with no hook and no quit pending.
    void TearDown() override {
        OptionsPanel::setDisplayHook(nullptr);
        unsetenv("NINEFOLD_CONFIG_HOME");
        gameSettings() = Settings();
        clearProgramQuit();
    }
    // Frame n of the script gets frames[n - 1]: frame 0 ignores Enter.
    void run(const std::vector<std::vector<SDL_Event>>& frames) {
        for (size_t i = 0; i < frames.size(); ++i) script.at[static_cast<long>(i) + 1] = frames[i];
        // Caps each run at 200 frames.
        script.frameLimit = 200;
        VirtualSeam seam;  // frames count from 0 for every run
        script.install(seam);
        OptionsPanel panel(screen, 13, largestScale);
        panel.run();
    }
    // Reads back the settings file written to the scratch config, checking what reached disk
    // rather than what is in memory.
    Settings saved() const {
        Settings read;
        loadSettings(settingsPath(dir.path() + "/config"), read);
        return read;
    }

    ScratchDir dir;
    InputScript script;
    SDL_Surface* screen = nullptr;
    int largestScale = 1;  // the window sizes the screen allows
};

// Presses Down `count` times in one frame, moving the cursor that many rows down from the first.
std::vector<SDL_Event> downs(int count) { return std::vector<SDL_Event>(count, keyDown(SDLK_DOWN)); }

TEST_F(OptionsPanelTest, ChangesApplyAndAreSavedOnLeaving) {
    struct Case {
        const char* name;
        std::vector<std::vector<SDL_Event>> frames;
        std::function<void(const Settings&)> check;
    };
    // Rows are counted from the first: four Downs reach Up's key, eleven reach Pause's key, two
    // reach display and three reach flashing. Three Ups wrap round to the pad's Pause button, and
    // one Up reaches Back. In the volume case, music on row 0 goes one step right and three left
    // to end at 7, while effects takes twelve Lefts and must stop at 0.
    const Case cases[] = {
        {"a key", {downs(4), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_w)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_EQ(s.keys[up], SDLK_w); }},
        {"another action's key swaps",
         {downs(4), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_g)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) {
             EXPECT_EQ(s.keys[up], SDLK_g);
             EXPECT_EQ(s.keys[weaponA], SDLK_UP);
         }},
        {"Escape while waiting keeps the old key",
         {downs(11), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_ESCAPE)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_EQ(s.keys[pause], SDLK_p); }},
        {"the window and screenshot keys cannot be taken",
         {downs(11), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_F11), keyDown(SDLK_F12)}, {keyDown(SDLK_k)},
          {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_EQ(s.keys[pause], SDLK_k); }},
        {"a button",
         {{keyDown(SDLK_UP), keyDown(SDLK_UP), keyDown(SDLK_UP)}, {keyDown(SDLK_RETURN)}, {joyButton(2)},
          {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) {
             EXPECT_EQ(s.button(PadAction::Pause), 2);
             EXPECT_EQ(s.button(PadAction::WeaponC), 7);
         }},
        {"volumes stop at 0 and 10",
         {{keyDown(SDLK_RIGHT)}, {keyDown(SDLK_LEFT), keyDown(SDLK_LEFT), keyDown(SDLK_LEFT)}, downs(1),
          std::vector<SDL_Event>(12, keyDown(SDLK_LEFT)), {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) {
             EXPECT_EQ(s.musicVolume, 7);
             EXPECT_EQ(s.effectsVolume, 0);
         }},
        {"display", {downs(2), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_FALSE(s.fullScreen); }},
        {"reduced flashing", {downs(3), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_TRUE(s.reducedFlashing); }},
        {"flashing back to full", {downs(3), {keyDown(SDLK_RIGHT)}, {keyDown(SDLK_LEFT)}, {keyDown(SDLK_ESCAPE)}},
         [](const Settings& s) { EXPECT_FALSE(s.reducedFlashing); }},
        {"the Back row leaves", {{keyDown(SDLK_UP)}, {keyDown(SDLK_RETURN)}},
         [](const Settings& s) { EXPECT_EQ(formatSettings(s), formatSettings(Settings())); }},
    };
    // Each case starts from fresh settings and a fresh script, and is checked both in memory and
    // in the saved file. None of them may raise a quit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameSettings() = Settings();
        script = InputScript();
        run(c.frames);
        c.check(gameSettings());
        c.check(saved());
        EXPECT_FALSE(programQuitRequested());
    }
    // Across all cases only the "display" case changed the display, switching full screen off
    // once.
    EXPECT_EQ(displayCalls, std::vector<bool>{false});
}

// The display row goes round the window sizes the screen allows and full
// screen; each step is applied at once and the last is kept.
TEST_F(OptionsPanelTest, TheDisplayRowGoesRoundTheWindowSizes) {
    struct Case {
        const char* name;
        int largestScale;
        bool fullScreen;  // before
        int windowScale;  // before
        std::vector<SDL_Event> keys;
        std::vector<bool> fullScreens;
        std::vector<int> windowScales;
        const char* label;  // after
    };
    // "a size the screen no longer has": scale 5 exceeds the largest allowed scale of 2, so Left
    // steps from 2 down to 1. "a screen with room for one size": Right from 1x goes to full screen
    // (true, 1), and a second Right wraps back to 1x (false, 1).
    const Case cases[] = {
        {"right from full screen wraps to 1x", 3, true, 1, {keyDown(SDLK_RIGHT)}, {false}, {1}, "WINDOW 1X"},
        {"right steps up the sizes", 3, false, 1, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, {false, false}, {2, 3},
         "WINDOW 3X"},
        {"past the largest is full screen", 3, false, 3, {keyDown(SDLK_RIGHT)}, {true}, {3}, "FULL SCREEN"},
        {"left from 1x wraps to full screen", 2, false, 1, {keyDown(SDLK_LEFT)}, {true}, {1}, "FULL SCREEN"},
        {"left from full screen is the largest", 2, true, 1, {keyDown(SDLK_LEFT)}, {false}, {2}, "WINDOW 2X"},
        {"a size the screen no longer has steps from the largest", 2, false, 5, {keyDown(SDLK_LEFT)}, {false}, {1},
         "WINDOW 1X"},
        {"a screen with room for one size", 1, false, 1, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, {true, false},
         {1, 1}, "WINDOW 1X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameSettings() = Settings();
        gameSettings().fullScreen = c.fullScreen;
        gameSettings().windowScale = c.windowScale;
        displayCalls.clear();
        windowScaleCalls.clear();
        script = InputScript();
        largestScale = c.largestScale;
        // Two Downs reach the display row; Escape then leaves the panel.
        run({downs(2), c.keys, {keyDown(SDLK_ESCAPE)}});
        EXPECT_EQ(displayCalls, c.fullScreens);
        EXPECT_EQ(windowScaleCalls, c.windowScales);
        EXPECT_EQ(displayLabel(gameSettings()), c.label);
        EXPECT_EQ(displayLabel(saved()), c.label);
    }
}

// Keysyms are lowercase, so an uppercase letter uses its lowercase key while unicode carries the
// character a layout would give.
SDL_Event typed(char c) {
    SDL_Event event = keyDown(static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    event.key.keysym.unicode = static_cast<Uint16>(c);
    return event;
}

std::vector<SDL_Event> typing(const std::string& text) {
    std::vector<SDL_Event> events;
    for (char c : text) events.push_back(typed(c));
    return events;
}

TEST(TextEntry, KeysEditTheLine) {
    struct Case {
        const char* name;
        std::string before;
        std::vector<SDL_Event> events;
        std::string after;
        TextEntry::Outcome outcome;  // after the last event
    };
    // A non-ASCII character, 0xE9, that must not be typed.
    SDL_Event eAcute = typed('e');
    eAcute.key.keysym.unicode = 0xe9;
    SDL_Event keypadSeven = keyDown(SDLK_KP7);
    keypadSeven.key.keysym.unicode = '7';
    // The line has room for 120 characters, so 118 a's plus "bcd" keeps "bc" and drops "d". Pad
    // button 3 empties the line before button 1 keeps it, which is why that case ends empty and
    // Kept.
    const Case cases[] = {
        {"printable characters as the layout gives them", "", typing("Http://A:1/~x"), "Http://A:1/~x",
         TextEntry::Editing},
        {"a key without its character falls back to the key", "ab", {keyDown(SDLK_c), keyDown(SDLK_PERIOD)}, "abc.",
         TextEntry::Editing},
        {"the keypad types digits", "", {keypadSeven}, "7", TextEntry::Editing},
        {"what cannot be an address is not typed", "ab",
         {eAcute, keyDown(SDLK_TAB), keyDown(SDLK_F5), keyDown(SDLK_UP), keyDown(SDLK_DELETE), keyDown(SDLK_LSHIFT)},
         "ab", TextEntry::Editing},
        {"Backspace takes the last character, and an empty line stays empty", "abc",
         {keyDown(SDLK_BACKSPACE), keyDown(SDLK_BACKSPACE), keyDown(SDLK_BACKSPACE), keyDown(SDLK_BACKSPACE)}, "",
         TextEntry::Editing},
        {"Return keeps", "http://x", {keyDown(SDLK_RETURN)}, "http://x", TextEntry::Kept},
        {"keypad Enter keeps", "http://x", {keyDown(SDLK_KP_ENTER)}, "http://x", TextEntry::Kept},
        {"Escape cancels", "http://x", {typed('y'), keyDown(SDLK_ESCAPE)}, "http://xy", TextEntry::Cancelled},
        {"characters past the room are dropped", std::string(118, 'a'), typing("bcd"), std::string(118, 'a') + "bc",
         TextEntry::Editing},
        {"a pad's other buttons empty the line", "http://x", {joyButton(0)}, "", TextEntry::Editing},
        {"a pad's confirm button keeps", "http://x", {joyButton(3), joyButton(1)}, "", TextEntry::Kept},
        {"a stick is not typing", "http://x", {joyAxis(1, 32000)}, "http://x", TextEntry::Editing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEntry entry(120);
        entry.start(c.before);
        TextEntry::Outcome outcome = TextEntry::Editing;
        // The outcome checked is the one returned for the last event.
        for (const SDL_Event& event : c.events) outcome = entry.handle(event);
        EXPECT_EQ(entry.text(), c.after);
        EXPECT_EQ(outcome, c.outcome);
    }
    // Starting with a line longer than the room of 4 cuts it to its first four characters.
    TextEntry small(4);
    small.start("http://x");
    EXPECT_EQ(small.text(), "http") << "a longer line is cut to the room";
}

// The board row, two rows up from the first: Enter types an address, kept
// only when it is one a board could be reached at.
TEST_F(OptionsPanelTest, TheBoardRowTakesAnAddress) {
    // Two Ups wrap from the first row up to the board row.
    const std::vector<SDL_Event> toBoard = {keyDown(SDLK_UP), keyDown(SDLK_UP)};
    struct Case {
        const char* name;
        std::string before;
        std::vector<std::vector<SDL_Event>> frames;  // then Escape
        std::string after;
    };
    const Case cases[] = {
        {"typed and kept", "", {toBoard, {keyDown(SDLK_RETURN)}, typing("http://127.0.0.1:8390"), {keyDown(SDLK_RETURN)}},
         "http://127.0.0.1:8390"},
        {"Escape keeps the old one", "https://board.example",
         {toBoard, {keyDown(SDLK_RETURN)}, typing("/more"), {keyDown(SDLK_ESCAPE)}}, "https://board.example"},
        {"emptied with Backspace, the board is off", "http://a.b",
         {toBoard, {keyDown(SDLK_RETURN)}, std::vector<SDL_Event>(10, keyDown(SDLK_BACKSPACE)), {keyDown(SDLK_RETURN)}},
         ""},
        {"not an address: refused, typing goes on and puts it right", "http://old.example",
         {toBoard, {keyDown(SDLK_RETURN)}, std::vector<SDL_Event>(18, keyDown(SDLK_BACKSPACE)), typing("board.example"),
          {keyDown(SDLK_RETURN)}, std::vector<SDL_Event>(13, keyDown(SDLK_BACKSPACE)), typing("https://board.example"),
          {keyDown(SDLK_RETURN)}},
         "https://board.example"},
        {"not an address, then Escape: the old one stays", "http://old.example",
         {toBoard, {keyDown(SDLK_RETURN)}, std::vector<SDL_Event>(18, keyDown(SDLK_BACKSPACE)), typing("http://"),
          {keyDown(SDLK_RETURN)}, {keyDown(SDLK_ESCAPE)}},
         "http://old.example"},
        {"a pad alone empties it and leaves", "http://a.b",
         {{joyAxis(1, -32000)}, {joyAxis(1, 0)}, {joyAxis(1, -32000)}, {joyButton(1)}, {joyButton(0)}, {joyButton(1)}},
         ""},
        {"a pad alone leaves it as it was", "http://a.b",
         {{joyAxis(1, -32000)}, {joyAxis(1, 0)}, {joyAxis(1, -32000)}, {joyButton(1)}, {joyButton(1)}}, "http://a.b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameSettings() = Settings();
        gameSettings().board = c.before;
        script = InputScript();
        std::vector<std::vector<SDL_Event>> frames = c.frames;
        frames.push_back({keyDown(SDLK_ESCAPE)});  // leaves the panel, not only the typing
        run(frames);
        EXPECT_EQ(gameSettings().board, c.after);
        EXPECT_EQ(saved().board, c.after);
        // An argument of -1 queries the unicode setting without changing it; 0 means translation
        // is off again.
        EXPECT_EQ(SDL_EnableUNICODE(-1), 0) << "the key translation is put back";
        int delay = -1, interval = -1;
        // A delay of 0 means key repeat is disabled.
        SDL_GetKeyRepeat(&delay, &interval);
        EXPECT_EQ(delay, 0) << "held keys no longer repeat";
    }
}

// Typing may be left unfinished by a window close; the panel still leaves.
TEST_F(OptionsPanelTest, AWindowCloseWhileTypingLeavesTheAddressAsItWas) {
    gameSettings().board = "http://a.b";
    // The unfinished "cd" is not kept: the quit ends the typing and the panel, and the board saved
    // is the old one.
    run({{keyDown(SDLK_UP), keyDown(SDLK_UP)}, {keyDown(SDLK_RETURN)}, typing("cd"), {quitEvent()}});
    EXPECT_TRUE(programQuitRequested());
    EXPECT_EQ(saved().board, "http://a.b");
}

TEST_F(OptionsPanelTest, AWindowCloseSavesAndPassesTheQuitOn) {
    // The rebinding of Up to w is still saved even though a window close ended the panel.
    run({downs(4), {keyDown(SDLK_RETURN)}, {keyDown(SDLK_w)}, {quitEvent()}});
    EXPECT_TRUE(programQuitRequested());
    EXPECT_EQ(saved().keys[up], SDLK_w);
}

TEST_F(OptionsPanelTest, EnterInTheFirstFrameDoesNothing) {
    // Set directly on frame 0, where run() places nothing. Had Enter been handled there, it would
    // have toggled the display row two rows down, so fullScreen staying true shows it was ignored.
    script.at[0] = {keyDown(SDLK_DOWN), keyDown(SDLK_DOWN), keyDown(SDLK_RETURN)};
    run({{keyDown(SDLK_ESCAPE)}});
    EXPECT_TRUE(gameSettings().fullScreen);
}

TEST_F(OptionsPanelTest, F1InTheMainMenuOpensItAndAWindowCloseThereEndsTheMenu) {
    MainMenu menu(screen, 13);
    // F1 on frame 1 opens the panel; frame 3's events reach the panel, and the quit there ends the
    // menu too.
    script.at[1] = {keyDown(SDLK_F1)};
    script.at[3] = {keyDown(SDLK_RIGHT), quitEvent()};  // inside the panel
    script.frameLimit = 200;
    VirtualSeam seam;
    script.install(seam);
    menu.run(false);
    EXPECT_TRUE(std::filesystem::exists("Save/Save.zrd")) << "the menu saves the scores as it leaves";
    EXPECT_TRUE(std::filesystem::exists(settingsPath(dir.path() + "/config")));
    // Fewer than ten delays shows the menu ended on the quit rather than running on to the frame
    // limit.
    EXPECT_LT(seam.delayCount(), 10);
}

// The controls picture shows the keys in force: rebinding one action
// changes its box and nothing else.
TEST_F(OptionsPanelTest, ControlsPictureShowsTheBindings) {
    TitleScreen title(screen, 13);
    // Copies the whole pixel buffer, pitch/4 words per row including any padding, so pixels are
    // compared at that stride.
    auto capture = [&]() {
        title.drawControls();
        SDL_LockSurface(screen);
        std::vector<Uint32> pixels(static_cast<Uint32*>(screen->pixels),
                                   static_cast<Uint32*>(screen->pixels) + screen->pitch / 4 * screen->h);
        SDL_UnlockSurface(screen);
        return pixels;
    };
    const std::vector<Uint32> defaults = capture();
    gameSettings().bindKey(Action::Down, SDLK_s);
    gameSettings().bindButton(PadAction::Pause, 3);
    const std::vector<Uint32> rebound = capture();
    const int stride = screen->pitch / 4;
    // A box's horizontal extent and height, placed vertically at controlsRowTop + row ×
    // controlsRowStep.
    auto inside = [](int x, int y, const layout::Box& box, int row) {
        const int top = layout::controlsRowTop + row * layout::controlsRowStep;
        return x >= box.x && x < box.x + box.w && y >= top && y < top + box.h;
    };
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (defaults[y * stride + x] == rebound[y * stride + x]) continue;
            // Rows are indexed by action value: Down's key box sits on row up + 1 and the pad box
            // for Pause sits on row pause.
            if (inside(x, y, layout::controlsKeyBox, up + 1) || inside(x, y, layout::controlsPadBox, pause))
                ++changedInside;
            else
                ++changedOutside;
        }
    // Both boxes changed, by more than 20 pixels between them, and nothing outside them changed.
    EXPECT_GT(changedInside, 20);
    EXPECT_EQ(changedOutside, 0);
}

}  // namespace
