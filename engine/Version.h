#pragma once
#include <string>

// The game's version alone, as --version prints it and replays carry it.
std::string gameVersion();
