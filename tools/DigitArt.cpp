#include "Generator.h"

// Placeholder until this family is drawn.
void generateDigitArt(const std::string&) {}
