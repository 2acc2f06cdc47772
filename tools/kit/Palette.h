#pragma once
#include <cstdint>

// The one palette every picture draws from, so menus, stages and sprites
// read as one game: deep navy and violet skies lit by cyan, magenta and
// amber neon.
namespace palette {

// Skies, darkest first.
constexpr uint32_t night = 0x03041a;
constexpr uint32_t navy = 0x0a1038;
constexpr uint32_t indigo = 0x1a1456;
constexpr uint32_t violet = 0x35136a;
constexpr uint32_t dusk = 0x6a1a78;
constexpr uint32_t ember = 0xb8306e;

// Neon.
constexpr uint32_t cyan = 0x2ee6ff;
constexpr uint32_t ice = 0xc4f7ff;
constexpr uint32_t teal = 0x0c8fb8;
constexpr uint32_t magenta = 0xff2fc4;
constexpr uint32_t rose = 0xff8ad8;
constexpr uint32_t amber = 0xffb02e;
constexpr uint32_t gold = 0xffe08a;
constexpr uint32_t red = 0xff3b4e;
constexpr uint32_t white = 0xf4f7ff;

// The hero's three weapons: shots, panel icons and the markers on the
// enemies each one hurts most. Set apart by lightness as well as hue, so
// that each pair stays apart for every kind of colour vision.
constexpr uint32_t weaponA = 0xb0167a;  // rose
constexpr uint32_t weaponB = 0x60f8d0;  // green
constexpr uint32_t weaponC = 0xe89c14;  // amber

// The enemies' four bullet colours, apart from each other the same way.
constexpr uint32_t bulletRed = 0xc40c26;
constexpr uint32_t bulletBlue = 0x1630b4;
constexpr uint32_t bulletGreen = 0x44d214;
constexpr uint32_t bulletViolet = 0xe07aff;

// Metal and panels.
constexpr uint32_t steel = 0x8c9bc6;
constexpr uint32_t steelLight = 0xd6e0f6;
constexpr uint32_t steelDark = 0x3c4670;
constexpr uint32_t ink = 0x161a4a;  // outlines: dark, yet clear of a black key
constexpr uint32_t panel = 0x090c26;
constexpr uint32_t panelLight = 0x151a44;
constexpr uint32_t ash = 0x70748c;  // locked, disabled
constexpr uint32_t ashDark = 0x2c2e40;

}  // namespace palette
