#pragma once
#include <SDL.h>

#include <string>

#include "engine/Settings.h"

// The settings file: `key = value` lines under a comment, keys named by SDL's
// own key names ("left ctrl", "g"). Loading never stops the game; saving is
// written beside the old file and renamed over it, like the score file.

// The folder that holds settings.ini: $NINEFOLD_CONFIG_HOME when set, else
// $XDG_CONFIG_HOME/ninefold when that is an absolute path, else
// ~/.config/ninefold. Empty when no home folder can be found.
std::string settingsFolder();
std::string settingsPath(const std::string& folder);

// Reads the file over `settings`. A missing file leaves them as they are; a
// line that cannot be used is skipped with one warning on standard error
// naming the file and the line, and the rest is used.
void loadSettings(const std::string& path, Settings& settings);
// Reads settings from text, as loadSettings does; `source` names it in warnings.
void parseSettings(const std::string& text, const std::string& source, Settings& settings);
std::string formatSettings(const Settings& settings);

// Creates the folder as needed, writes a temporary file and renames it over
// settings.ini. On failure prints "Error saving settings: <reason>" and
// returns false; the old file stays as it was.
bool saveSettings(const std::string& folder, const Settings& settings);

// What a scoreboard takes: names of 1 to 16 printable characters with no
// space at either end, tokens of 32 to 64 letters, digits, '-' or '_'.
bool validBoardName(const std::string& name);
bool validBoardToken(const std::string& token);

// The longest board address the game keeps: room for any real one, and the
// settings line it makes stays well inside what the file reader takes.
const int longestBoardAddress = 120;
// Why `address` cannot be a board's address ("board must ..."), or null when
// it can; empty is fine and means no board.
const char* boardAddressProblem(const std::string& address);

// SDL's name for a key ("up", "left shift", "g"); null for a key SDL has no name for.
const char* keyName(SDLKey key);
// The key a name stands for; SDLK_UNKNOWN when none does.
SDLKey keyFromName(const std::string& name);

// Sets the mixer's music and effect volumes from 0..10 (10 is full volume).
void applyVolumes(const Settings& settings);
int mixerVolume(int level);
