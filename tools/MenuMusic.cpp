#include "Generator.h"

// Placeholder until this family is drawn.
void generateMenuMusic(const std::string&) {}
