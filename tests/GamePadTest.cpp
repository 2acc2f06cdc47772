/*
 * Checks how readPadState turns two stick axes and four buttons into padFlagCount on/off flags,
 * and that GamePad objects without a joystick share one flag buffer. The table shows axis0
 * steering left and right and axis1 steering up and down, each counting only beyond 3200 either
 * way.
 */
#include <gtest/gtest.h>

#include "engine/GamePad.h"
#include "TestSupport.h"

namespace {

struct PadCase {
    Sint16 axis0, axis1;
    Uint8 buttons[4];
    Uint8 expected[padFlagCount];  // up, down, left, right, buttons 0-3
};

TEST(PadState, AxesNeedMoreThan3200AndButtonsMapOneToOne) {
    const PadCase cases[] = {
        {0, 0, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {3200, 3200, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {-3200, -3200, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {3201, 3201, {0, 0, 0, 0}, {0, 1, 0, 1, 0, 0, 0, 0}},
        {-3201, -3201, {0, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 0, 0}},
        {-32768, 32767, {1, 0, 1, 0}, {0, 1, 1, 0, 1, 0, 1, 0}},
        {0, 0, {0, 1, 0, 1}, {0, 0, 0, 0, 0, 1, 0, 1}},
    };
    for (const PadCase& c : cases) {
        Uint8 flags[padFlagCount];
        std::fill(flags, flags + padFlagCount, 7);  // every flag must be rewritten
        readPadState(c.axis0, c.axis1, c.buttons, flags);
        for (int i = 0; i < padFlagCount; ++i)
            EXPECT_EQ(flags[i], c.expected[i]) << "axes " << c.axis0 << "," << c.axis1 << " flag " << i;
    }
}

TEST(GamePad, WithoutJoystickPollLeavesTheSharedFlagsAlone) {
    ASSERT_NE(openTestScreen(), nullptr);
    // Needs a machine with no joystick attached, since this test covers the no-joystick poll.
    ASSERT_EQ(SDL_NumJoysticks(), 0);
    GamePad first;
    GamePad second;
    Uint8* flags = first.poll();
    EXPECT_EQ(flags, second.poll());
    for (int i = 0; i < padFlagCount; ++i) EXPECT_EQ(flags[i], 0);
    flags[PadLeft] = 1;
    EXPECT_EQ(second.poll()[PadLeft], 1);
    // Cleared again so the shared flag does not leak into later tests.
    flags[PadLeft] = 0;
}

}  // namespace
