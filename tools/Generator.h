#pragma once
#include <string>

// Each family writes its files below `root`, the directory that holds
// Images/ and Sound/, creating folders as needed and recording every file
// with recordAsset().
void generateTitleArt(const std::string& root);
void generateMenuArt(const std::string& root);
// The options panel and the glyph font for key names.
void generateOptionsArt(const std::string& root);
void generateDigitArt(const std::string& root);
void generateHeroArt(const std::string& root);
void generateShotArt(const std::string& root);
void generateExplosionArt(const std::string& root);
void generateEnemyArt(const std::string& root);
void generateBossArt(const std::string& root);
void generateHudArt(const std::string& root);
// The panel over a paused stage.
void generatePauseArt(const std::string& root);
// The intro cards, the game-over pictures, the credits and the ending.
void generateStageArt(const std::string& root);
// Every stage's backgrounds (scenery/).
void generateScenery(const std::string& root);
void generateMenuMusic(const std::string& root);
void generateStageMusic(const std::string& root);
void generateJingleMusic(const std::string& root);
void generateSoundEffects(const std::string& root);
// The desktop icon at the sizes a desktop asks for; not loaded by the game.
void generateIconArt(const std::string& root);
