#pragma once
#include <string>

// Each family writes its files below `root`, the directory that holds
// Images/ and Sound/, creating folders as needed and recording every file
// with recordAsset().
void generateTitleArt(const std::string& root);
void generateMenuArt(const std::string& root);
void generateDigitArt(const std::string& root);
void generateMenuMusic(const std::string& root);
