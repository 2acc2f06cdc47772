#include "engine/Version.h"

// NINEFOLD_VERSION comes from the build, from the project version; it is set
// on this one file only, so a new version rebuilds nothing else.
std::string gameVersion() { return NINEFOLD_VERSION; }
