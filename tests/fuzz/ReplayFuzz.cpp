// libFuzzer target: any bytes as a replay file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/ReplayCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = checkReplayInput(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "replay fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
