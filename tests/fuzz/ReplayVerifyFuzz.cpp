// libFuzzer target: any bytes as the reads of a recorded run, re-simulated
// by the verifier. Run from a folder holding Images/ (scripts/fuzz.sh verify).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/ReplayVerifyCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = checkReplayVerification(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "replay verification fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
