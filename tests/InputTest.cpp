// Keys and pad flags becoming the frame's held actions, and the stick's rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/GamePad.h"
#include "engine/Input.h"
#include "engine/Seam.h"
#include "engine/VirtualSeam.h"

namespace {

// One case: the keys pressed, the pad flags set, and the actions that must then be held; every
// other action must not be held.
struct HeldCase {
    const char* name;
    std::vector<SDLKey> keys;
    std::vector<PadFlag> flags;
    std::vector<Action> held;
};
// Lets gtest print a case by its name.
void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class HeldActions : public ::testing::TestWithParam<HeldCase> {
protected:
    // Resets the global settings, so the WeaponA rebinding does not carry into other tests.
    void TearDown() override { gameSettings() = Settings(); }
};

TEST_P(HeldActions, ComeFromTheBoundKeysAndThePad) {
    const HeldCase& c = GetParam();
    gameSettings().bindKey(Action::WeaponA, SDLK_SPACE);  // G is free again
    VirtualSeam seam;
    for (SDLKey key : c.keys) seam.press(key);
    // Keys come from the seam; pad flags are ORed in afterwards as 1 << flag, so each case checks
    // holds() over keys and pad together.
    HeldInput input = readHeldInput(nullptr);
    for (PadFlag flag : c.flags) input.pad |= 1 << flag;
    // Every action is checked, so an action held by mistake fails as well as one that is missing.
    for (int action = 0; action < actionCount; ++action) {
        const bool expected =
            std::find(c.held.begin(), c.held.end(), static_cast<Action>(action)) != c.held.end();
        EXPECT_EQ(input.holds(static_cast<Action>(action)), expected) << "action " << action;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, HeldActions,
    ::testing::Values(HeldCase{"Nothing", {}, {}, {}},
                      HeldCase{"ReboundKeyFires", {SDLK_SPACE}, {}, {Action::WeaponA}},
                      HeldCase{"OldKeyOfAReboundActionDoesNothing", {SDLK_g}, {}, {}},
                      HeldCase{"KeysAndPadTogether", {SDLK_UP, SDLK_d}, {PadLeft, PadButton1},
                               {Action::Up, Action::Left, Action::WeaponB, Action::WeaponC}},
                      // Pause is an event, never a held action; button 3 has no action.
                      HeldCase{"PauseAndButtonThreeHoldNothing", {SDLK_p}, {PadButton3}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StickZone, ThresholdItselfIsStillCentre) {
    // A value counts as centre while its size is no more than the threshold: these cases put the
    // play dead zone at 3200 (3201 gives 1, -3201 gives -1) and the menu threshold at 3000, and
    // the two extremes of Sint16 reach full deflection.
    const struct { Sint16 value; int threshold; int zone; } cases[] = {
        {3200, playStickDeadZone, 0},  {3201, playStickDeadZone, 1},  {-3200, playStickDeadZone, 0},
        {-3201, playStickDeadZone, -1}, {3000, menuStickThreshold, 0}, {3001, menuStickThreshold, 1},
        {-32768, menuStickThreshold, -1}, {32767, playStickDeadZone, 1}};
    for (const auto& c : cases) EXPECT_EQ(stickZone(c.value, c.threshold), c.zone) << c.value;
}

// A tap sees what the player holds, and the game acts on what it hands on.
TEST(HeldInputTap, StandsInForTheLiveInput) {
    // Passes game ticks through unchanged, records the live input it is given and returns a fixed
    // input with only PadRight held; poll never yields an event, and delay and flip do nothing.
    struct FixedTap : SeamTap {
        HeldInput seen, handed{0, 1 << PadRight};
        Uint32 ticks(Uint32 gameTicks) override { return gameTicks; }
        HeldInput held(const HeldInput& live) override {
            seen = live;
            return handed;
        }
        bool poll(SDL_Event*) override { return false; }
        void delay(Uint32) override {}
        void flip(SDL_Surface*) override {}
    } tap;
    VirtualSeam seam;
    seam.press(SDLK_UP);
    // The tap is installed only around the read and taken away at once, so later reads see the
    // live input again.
    installSeamTap(&tap);
    const HeldInput input = readHeldInput(nullptr);
    installSeamTap(nullptr);
    EXPECT_TRUE(tap.seen.holds(Action::Up));
    // Up was pressed, yet the tap's return replaces the live input, so Up is not held.
    EXPECT_FALSE(input.holds(Action::Up));
    EXPECT_TRUE(input.holds(Action::Right));
}

}  // namespace
