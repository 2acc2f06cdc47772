#pragma once
#include "enemies/SpriteSet.h"

// Stage 3 loads a robot's art and sounds with its sprite set, but
// no stage ever places a robot, so it has no movement, volley or hit points:
// only the files of its section.
class DarkRobot {
public:
    static SpriteSectionFiles files();
};
