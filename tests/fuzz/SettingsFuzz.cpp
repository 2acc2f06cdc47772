// libFuzzer target: any bytes as settings.ini, then a save and reload.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/SettingsCheck.h"

namespace {
std::string workDir;

void removeWorkDir() {
    unlink((workDir + "/config/settings.ini").c_str());
    unlink((workDir + "/config/settings.ini.tmp").c_str());
    rmdir((workDir + "/config").c_str());
    rmdir(workDir.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every input saves with fsync: keep that in memory.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    workDir = std::string(base) + "/ninefold-fuzz-XXXXXX";
    if (!mkdtemp(workDir.data()) || chdir(workDir.c_str()) != 0) {
        perror("fuzz working directory");
        abort();
    }
    atexit(removeWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = checkSettingsInput(data, size);
    if (!fault.empty()) {
        fprintf(stderr, "settings fault: %s\n", fault.c_str());
        abort();
    }
    return 0;
}
