// Generates every picture, sound and music track the game loads.
// Output is deterministic: the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Generator.h"
#include "Manifest.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    std::error_code error;
    std::filesystem::create_directories(root, error);
    generateTitleArt(root);
    generateMenuArt(root);
    generateOptionsArt(root);
    generateDigitArt(root);
    generateHeroArt(root);
    generateShotArt(root);
    generateExplosionArt(root);
    generateEnemyArt(root);
    generateBossArt(root);
    generateHudArt(root);
    generatePauseArt(root);
    generateStageArt(root);
    generateScenery(root);
    generateMenuMusic(root);
    generateStageMusic(root);
    generateJingleMusic(root);
    generateSoundEffects(root);
    generateIconArt(root);
    if (!writeManifest(root + "/assets.manifest")) {
        std::fprintf(stderr, "Cannot write %s/assets.manifest\n", root.c_str());
        return 1;
    }
    return 0;
}
