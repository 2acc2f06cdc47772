#pragma once

// The mixer channel of each kind of sound: a sound cuts off the one playing
// on its own channel only.
namespace AudioChannel {
constexpr int heroVolley = 1;
constexpr int heroExplosion = 2;
constexpr int enemyVolley = 3;
constexpr int enemyExplosion = 4;
constexpr int bossVoice = 5;
constexpr int victory = 6;
constexpr int graze = 7;
constexpr int deflect = 0;  // a shot that does no harm
}  // namespace AudioChannel
