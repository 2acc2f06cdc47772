#pragma once

// The band of the screen the game is played in: columns `left` to
// `right` - 1, rows `top` to `bottom` - 1.
namespace Playfield {
constexpr int left = 138;
constexpr int right = 502;
constexpr int top = 0;
constexpr int bottom = 480;
// The column bosses centre on.
constexpr int centre = (left + right) / 2;
}  // namespace Playfield
