#pragma once

// The C runtime's rand() modulo `bound` (> 0). The generator is never seeded,
// so every run draws the same sequence.
int randomBelow(int bound);
