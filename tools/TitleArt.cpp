#include "Generator.h"

// Placeholder until this family is drawn.
void generateTitleArt(const std::string&) {}
