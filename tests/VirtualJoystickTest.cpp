// Joysticks with too few buttons and with enough, made with SDL2's virtual
// joysticks: SDL 1.2 here is sdl12-compat running on SDL2, so a stick
// attached through SDL2 before SDL starts is joystick 0 for the game.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <vector>
#include <memory>

#include "app/MainMenu.h"
#include "engine/GamePad.h"
#include "engine/QuitRequest.h"
#include "engine/Settings.h"
#include "engine/VirtualSeam.h"
#include "hero/Hero.h"
#include "stages/Stage1.h"
#include "TestSupport.h"

namespace {

// A stick with two axes and `buttons` buttons, moved by the test.
class VirtualStick {
public:
    static bool available() {
        void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        return sdl2 && dlsym(sdl2, "SDL_JoystickAttachVirtual");
    }
    // False when this SDL cannot make one; call before openTestScreen.
    bool attach(int buttons) {
        void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!sdl2) return false;
        auto initSubSystem = reinterpret_cast<int (*)(Uint32)>(dlsym(sdl2, "SDL_InitSubSystem"));
        auto attachVirtual = reinterpret_cast<int (*)(int, int, int, int)>(dlsym(sdl2, "SDL_JoystickAttachVirtual"));
        auto open = reinterpret_cast<void* (*)(int)>(dlsym(sdl2, "SDL_JoystickOpen"));
        setAxisFn = reinterpret_cast<int (*)(void*, int, Sint16)>(dlsym(sdl2, "SDL_JoystickSetVirtualAxis"));
        setButtonFn = reinterpret_cast<int (*)(void*, int, Uint8)>(dlsym(sdl2, "SDL_JoystickSetVirtualButton"));
        updateFn = reinterpret_cast<void (*)()>(dlsym(sdl2, "SDL_JoystickUpdate"));
        if (!initSubSystem || !attachVirtual || !open || !setAxisFn || !setButtonFn || !updateFn) return false;
        // The dummy window never has the focus, and SDL2 drops joystick input
        // for a window without it unless told otherwise.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        const Uint32 sdl2Joystick = 0x200;
        if (initSubSystem(sdl2Joystick) != 0) return false;
        const int index = attachVirtual(0, 2, buttons, 0);  // plain joystick type, no hats
        if (index < 0) return false;
        handle = open(index);
        return handle != nullptr;
    }
    void setAxis(int axis, Sint16 value) { setAxisFn(handle, axis, value); }
    void setButton(int button, bool down) { setButtonFn(handle, button, down ? 1 : 0); }
    // Turns the values set so far into events now, so that several moves of
    // one axis can queue within one frame.
    void send() { updateFn(); }

private:
    void* handle = nullptr;
    int (*setAxisFn)(void*, int, Sint16) = nullptr;
    int (*setButtonFn)(void*, int, Uint8) = nullptr;
    void (*updateFn)() = nullptr;
};

struct StickCase {
    int buttons;
    bool polled;  // four buttons or more: the pad rewrites the flags
};

void PrintTo(const StickCase& c, std::ostream* out) { *out << c.buttons << " buttons"; }

class GamePadStick : public ::testing::TestWithParam<StickCase> {};

TEST_P(GamePadStick, ReadOnlyWithAtLeastFourButtons) {
    const StickCase& c = GetParam();
    VirtualStick stick;
    if (!stick.attach(c.buttons)) GTEST_SKIP() << "no virtual joysticks in this SDL";
    ASSERT_NE(openTestScreen(), nullptr);
    ASSERT_EQ(SDL_NumJoysticks(), 1);

    GamePad pad;
    Uint8* flags = GamePad::padState();
    flags[PadUp] = 1;  // must survive an unread pad
    stick.setAxis(0, -20000);
    stick.setAxis(1, 20000);
    stick.setButton(0, true);
    stick.setButton(c.buttons - 1, true);
    SDL_JoystickUpdate();
    pad.poll();

    const Uint8 unread[padFlagCount] = {1, 0, 0, 0, 0, 0, 0, 0};
    const Uint8 read[padFlagCount] = {0, 1, 1, 0, 1, 0, 0, Uint8(c.buttons == 4)};
    for (int i = 0; i < padFlagCount; ++i) EXPECT_EQ(flags[i], c.polled ? read[i] : unread[i]) << "flag " << i;
    flags[PadUp] = 0;
}

INSTANTIATE_TEST_SUITE_P(Buttons, GamePadStick,
                         ::testing::Values(StickCase{1, false}, StickCase{3, false}, StickCase{4, true},
                                           StickCase{12, true}),
                         [](const auto& info) { return std::to_string(info.param.buttons) + "Buttons"; });

// The weapon flags follow the buttons the player chose, not the first three.
TEST(GamePadStickBindings, WeaponFlagsComeFromTheChosenButtons) {
    VirtualStick stick;
    if (!stick.attach(8)) GTEST_SKIP() << "no virtual joysticks in this SDL";
    ASSERT_NE(openTestScreen(), nullptr);
    gameSettings().bindButton(PadAction::WeaponA, 5);
    GamePad pad;
    stick.setButton(0, true);
    stick.setButton(5, true);
    SDL_JoystickUpdate();
    const Uint8* flags = pad.poll();
    EXPECT_EQ(flags[PadButton0], 1);  // weapon A: button 5
    EXPECT_EQ(flags[PadButton1], 0);  // weapon B: button 1
    EXPECT_EQ(flags[PadButton2], 0);  // weapon C: button 2
    gameSettings() = Settings();
    SDL_JoystickUpdate();
    flags = pad.poll();
    EXPECT_EQ(flags[PadButton0], 1);  // button 0 again
}

// Plays stage 1 for two seconds with the stick held left and button 0 down,
// then prints how far the ship moved and whether it fired, and exits.
void playStageWithStick(int buttons) {
    VirtualStick stick;
    if (!stick.attach(buttons)) exit(4);
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    VirtualSeam seam;
    clearProgramQuit();
    Stage1 stage(screen, 13);
    stage.setLives(24);
    stage.setScore(0);
    int startX = -1;
    int laterX = -1;
    bool fired = false;
    seam.onDelay = [&](long frame) {
        if (const Hero* hero = stage.getHero()) {
            if (frame == 3) startX = hero->getRect().x;
            if (frame == 120) laterX = hero->getRect().x;
            fired = fired || hero->isFiring();
        }
        if (frame == 2) {
            stick.setAxis(0, -30000);
            stick.setButton(0, true);
        }
        if (frame == 121) {
            SDL_Event escape = keyDown(SDLK_ESCAPE);
            SDL_PushEvent(&escape);
        }
    };
    stage.run();
    fprintf(stderr, "moved %d fired %d\n", startX - laterX, fired);
    exit(0);
}

// In a stage: the stick held left with its fire button down steers and fires
// only with four buttons; with three the ship answers the keyboard alone.
TEST(StageWithStick, ThreeButtonStickIsIgnoredFourButtonStickSteers) {
    if (!VirtualStick::available()) GTEST_SKIP() << "no virtual joysticks in this SDL";
    EXPECT_EXIT(playStageWithStick(3), ::testing::ExitedWithCode(0), "moved 0 fired 0");
    EXPECT_EXIT(playStageWithStick(4), ::testing::ExitedWithCode(0), "moved [1-9][0-9]* fired 1");
}

// The menus take a short stick's events all the same: its button 1 confirms.
TEST(MenuWithStick, ThreeButtonStickConfirmsWithButtonOne) {
    VirtualStick stick;
    if (!stick.attach(3)) GTEST_SKIP() << "no virtual joysticks in this SDL";
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam;
    MainMenu menu(screen, 13);
    InputScript script;
    script.at[1] = {keyDown(SDLK_UP)};  // the Quit entry
    script.eachFrame = [&](long frame) {
        if (frame == 2) stick.setButton(1, true);
    };
    script.frameLimit = 50;
    script.install(seam);
    menu.run(false);
    EXPECT_LE(seam.delayCount(), 5);
    EXPECT_TRUE(std::filesystem::exists("Save/Save.zrd"));
}

// A menu steps when axis 1 leaves the centre at any axis event of a frame:
// after SDL's leading events and after a jitter of the other axis too, but
// never more than once a frame.
struct StickMove {
    int axis;
    int value;
    bool send;  // turn what was set into events before the next move
};
struct MenuStickCase {
    const char* name;
    std::map<long, std::vector<StickMove>> moves;  // by the wait after which they are made
    int expectedSelection;
};
void PrintTo(const MenuStickCase& c, std::ostream* out) { *out << c.name; }

class MenuStickSteps : public ::testing::TestWithParam<MenuStickCase> {};

TEST_P(MenuStickSteps, StepsOncePerPushOffCentre) {
    const MenuStickCase& c = GetParam();
    VirtualStick stick;
    if (!stick.attach(4)) GTEST_SKIP() << "no virtual joysticks in this SDL";
    ScratchDir dir;
    SDL_Surface* screen = openTestScreen();
    ASSERT_NE(screen, nullptr);
    VirtualSeam seam;
    MainMenu menu(screen, 13);
    int selection = -1;
    InputScript script;
    script.eachFrame = [&](long wait) {
        auto due = c.moves.find(wait);
        if (due != c.moves.end())
            for (const StickMove& move : due->second) {
                stick.setAxis(move.axis, static_cast<Sint16>(move.value));
                if (move.send) stick.send();
            }
        if (wait == 20) {
            selection = menu.currentSelection();
            pushEvents({keyDown(SDLK_ESCAPE)});
        }
    };
    script.frameLimit = 60;
    script.install(seam);
    menu.run(false);
    EXPECT_EQ(selection, c.expectedSelection);
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, MenuStickSteps,
    ::testing::Values(
        MenuStickCase{"TwoPushesDownWithYAlone",
                      {{2, {{1, 20000, false}}}, {5, {{1, 0, false}}}, {8, {{1, 20000, false}}}}, 2},
        MenuStickCase{"XJitterBeforeEachPush",
                      {{2, {{0, 1500, false}, {1, 20000, false}}},
                       {5, {{0, 0, false}, {1, 0, false}}},
                       {8, {{0, -1200, false}, {1, 20000, false}}}},
                      2},
        MenuStickCase{"LeadingZeroThenPushUp", {{2, {{1, 0, true}, {0, 900, true}, {1, -25000, false}}}}, 3},
        MenuStickCase{"DownAndUpInOneFrameStepsOnce",
                      {{2, {{1, 20000, true}, {1, 0, true}, {1, -20000, true}}}}, 1},
        MenuStickCase{"HeldPushStepsOnce", {{2, {{1, 20000, true}, {1, 30000, true}}}, {5, {{1, 25000, false}}}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
