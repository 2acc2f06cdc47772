#include "stages/Pulse.h"

// counter / 5 indexes the twelve entries: counter 32 gives entry 6, which is picture 6.
int Pulse::image() const {
    static const int cycle[12] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
    return counter < 0 ? 0 : cycle[counter / 5];
}
