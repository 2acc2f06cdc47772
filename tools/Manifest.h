#pragma once
#include <string>

// Every file the generator writes is recorded here, so the tree can be
// checked against what was meant to be written.
struct AssetRecord {
    std::string path;    // relative to the output root, e.g. "Images/Menu/Effet1.png"
    std::string format;  // "png", "bmp", "wav" or "ogg"
    int width = 0;       // pictures only
    int height = 0;
    bool keyed = false;  // pictures drawn over a colour key
    int keyR = 0, keyG = 0, keyB = 0;
};

void recordAsset(const AssetRecord& record);

// Writes one line per asset, sorted by path, to `file`.
bool writeManifest(const std::string& file);
