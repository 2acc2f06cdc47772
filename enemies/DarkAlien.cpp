#include "enemies/DarkAlien.h"

#include <string>

#include "engine/Random.h"

namespace {

const RegularEnemy::Constants alienConstants = {
    .points = 35,
    .hitPoints = 10,
    .bulletCapacity = 10,  // never used
    .animPeriod = 0,  // it picks its own images
    .explosionPeriodMs = 20, .explosionSteps = 16,
    .explosionFrameW = 64, .explosionFrameH = 64,
    .order = RegularEnemy::MoveFirst,
    .damage = {.kind = RegularEnemy::DamageRule::ColouredOnly},
};

// Per heading: its image coming in, its red image charging, and the step it
// takes in both.
struct HeadingStep {
    int image, redImage, dx, dy;
};
const HeadingStep headingSteps[] = {
    {2, 6, -4, 0},  // Leftward
    {3, 7, 4, 0},   // Rightward
    {0, 4, 0, -4},  // Upward
    {1, 5, 0, 4},   // Downward
};

}  // namespace

SpriteSectionFiles DarkAlien::files() {
    SpriteSectionFiles files;
    const std::string folder = "./Images/DarkAlien/";
    for (const char* stem : {"DarkAlien_BB", "DarkAlien_BH", "DarkAlien_BD", "DarkAlien_BG", "DarkAlien_RB",
                             "DarkAlien_RH", "DarkAlien_RD", "DarkAlien_RG"})
        files.images.push_back({folder + stem + ".png", 0, 0, 0});
    // Only the red alien can be hit, but its flash art is indexed like its images.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* stem : {"DarkAlien_ToucheB", "DarkAlien_ToucheH", "DarkAlien_ToucheD", "DarkAlien_ToucheG"})
            files.flashImages.push_back({folder + stem + ".png", 59, 59, 59});
    files.explosionStrip = {"./Images/Heros/Heros_Explosion.png", 0, 0, 0};
    files.explosionSound = "Sound/explosion1.wav";
    files.shotSound = "Sound/Shot1.wav";
    files.shotImageA = "./Images/Tirs/Tir1_Rouge_Ennemi.bmp";
    files.shotImageB = "./Images/Tirs/Tir1a_Rouge_Ennemi.bmp";
    return files;
}

DarkAlien::DarkAlien(SDL_Surface* screen, const SpriteSet& sprites, Position at, Uint32 startTicks)
    : RegularEnemy(screen, sprites.section(files), at, body, startTicks, alienConstants) {
    heading = headingFromEdge(rect);
    swerve = randomBelow(2) != 0 ? -4 : 4;
    moveFrames = randomBelow(40) + 120;
}

// Runs while it explodes too, so the explosion drifts on with it.
void DarkAlien::moveAndFire() {
    SDL_Rect before = rect;
    const HeadingStep& step = headingSteps[heading];
    int dx = 0, dy = 0;
    if (moveFrame <= moveFrames / 4) {
        imageIndex = step.image;
        dx = step.dx;
        dy = step.dy;
        ++moveFrame;
    } else if (moveFrame < moveFrames / 2) {
        // It swerves across its heading, facing the way it swerves.
        if (heading == Upward || heading == Downward) {
            imageIndex = swerve > 0 ? 3 : 2;
            dx = swerve;
        } else {
            imageIndex = swerve > 0 ? 1 : 0;
            dy = swerve;
        }
        ++moveFrame;
    } else {
        setColour(ShotColour::Any);  // red now: every weapon hurts it
        imageIndex = step.redImage;
        dx = step.dx;
        dy = step.dy;
    }
    moveBy(dx, dy);
    if (!inPlayfield(before)) leaveField();
}
