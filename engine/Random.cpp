#include "engine/Random.h"

#include <cstdlib>

int randomBelow(int bound) { return std::rand() % bound; }
