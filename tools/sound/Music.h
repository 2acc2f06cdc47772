#pragma once
// Every music track the game plays, by the path the game loads it from,
// as the score the synthesiser renders. The generator encodes them into
// files; the browser build renders them where it plays.
#include <string>
#include <utility>
#include <vector>

#include "kit/Synth.h"

using MusicTracks = std::vector<std::pair<std::string, synth::Song>>;

MusicTracks menuTracks();
// The stage and boss tracks.
MusicTracks stageTracks();
// The game-over lament, the last boss's anthem and the credits.
MusicTracks jingleTracks();
// All of the above.
MusicTracks musicTracks();

// The stage-clear fanfare, which plays as a sound effect.
synth::Stereo victoryFanfareSound();
