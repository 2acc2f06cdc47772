/*
 * Lists the image, flash, explosion, sound and shot files of the robot's sprite section. Nothing
 * here builds or moves a robot.
 */
#include "enemies/DarkRobot.h"

#include <string>

SpriteSectionFiles DarkRobot::files() {
    SpriteSectionFiles files;
    // DarkRobot1 is listed twice, so the four images loop 0, 1, 2, 1, and the flash files follow
    // the same order.
    for (const char* stem : {"DarkRobot", "DarkRobot1", "DarkRobot2", "DarkRobot1"}) {
        std::string path = std::string("./Images/DarkRobot/") + stem;
        files.images.push_back({path + ".png", 255, 0, 255});
        files.flashImages.push_back({path + "_Touche.png", 255, 99, 255});
    }
    files.explosionStrip = {"./Images/Explosions/Explosion_Jaune_60.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir0_Vert_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir0a_Vert_Ennemi.bmp";
    return files;
}
