#include "Generator.h"

// Placeholder until this family is drawn.
void generateMenuArt(const std::string&) {}
