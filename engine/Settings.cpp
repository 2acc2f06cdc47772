#include "engine/Settings.h"

Settings& gameSettings() {
    static Settings settings;
    return settings;
}
