// The music as the desktop game loads it: each track encoded into its file.
#include "Generator.h"
#include "kit/AudioFiles.h"
#include "sound/Music.h"

void generateMenuMusic(const std::string& root) { saveSongs(root, menuTracks()); }
void generateStageMusic(const std::string& root) { saveSongs(root, stageTracks()); }

void generateJingleMusic(const std::string& root) {
    saveSongs(root, jingleTracks());
    saveWav(root, "Sound/Victory.wav", victoryFanfareSound());
}
