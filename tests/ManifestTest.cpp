// Every file the generator says it wrote is there, in its format, at its
// size, with its colour key used and no near-key fringe around it.
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

struct Entry {
    std::string path, format;
    int width = 0, height = 0;
    bool keyed = false;
    int key[3] = {0, 0, 0};
};

// Parses each line as tab-separated path and format, then whitespace-separated width, height and
// key field. A key field of "none" leaves the entry unkeyed; anything else is read as three
// comma-separated ints, so "255,0,255" gives key {255, 0, 255}. A manifest that cannot be opened
// yields an empty vector, which both callers assert against.
std::vector<Entry> readManifest() {
    std::vector<Entry> entries;
    std::ifstream in(runDirectory() + "/assets.manifest");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry entry;
        std::string key;
        std::getline(fields, entry.path, '\t');
        std::getline(fields, entry.format, '\t');
        fields >> entry.width >> entry.height >> key;
        if (key != "none") {
            entry.keyed = true;
            std::sscanf(key.c_str(), "%d,%d,%d", &entry.key[0], &entry.key[1], &entry.key[2]);
        }
        entries.push_back(entry);
    }
    return entries;
}

// Returns at most `bytes` leading bytes: the resize to gcount() trims the buffer for a shorter
// file, and a missing file comes back empty.
std::string headOf(const std::string& file, size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(&head[0], static_cast<std::streamsize>(bytes));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

void checkPicture(const Entry& entry, const std::string& file) {
    // BMP files go through SDL's own loader and every other picture format through SDL_image.
    SDL_Surface* loaded = entry.format == "bmp" ? SDL_LoadBMP(file.c_str()) : IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    EXPECT_EQ(loaded->w, entry.width);
    EXPECT_EQ(loaded->h, entry.height);
    if (entry.keyed) {
        // Blitting into a 32-bit surface with red, green and blue at bits 16, 8 and 0 lets each
        // pixel be read as 0xRRGGBB, whatever format the file was loaded in.
        SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_BlitSurface(loaded, nullptr, rgb, nullptr);
        SDL_LockSurface(rgb);
        long exact = 0, fringe = 0;
        for (int y = 0; y < rgb->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch);
            for (int x = 0; x < rgb->w; ++x) {
                int c[3] = {static_cast<int>(row[x] >> 16 & 0xFF), static_cast<int>(row[x] >> 8 & 0xFF),
                            static_cast<int>(row[x] & 0xFF)};
                // Distance is the largest per-channel difference. With key 255,0,255, a pixel
                // 250,3,255 gives 5 and counts as fringe, the key itself gives 0 and counts as
                // exact, and 12 or more counts as neither.
                int distance = std::max({std::abs(c[0] - entry.key[0]), std::abs(c[1] - entry.key[1]),
                                         std::abs(c[2] - entry.key[2])});
                if (distance == 0) ++exact;
                else if (distance < 12) ++fringe;
            }
        }
        SDL_UnlockSurface(rgb);
        SDL_FreeSurface(rgb);
        EXPECT_GT(exact, 0) << "the key colour is never used";
        EXPECT_EQ(fringe, 0) << "opaque pixels that almost match the key";
    }
    SDL_FreeSurface(loaded);
}

TEST(Manifest, EveryGeneratedFileMatchesItsEntry) {
    std::vector<Entry> entries = readManifest();
    ASSERT_FALSE(entries.empty()) << "no manifest in " << runDirectory();
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.path);
        std::string file = runDirectory() + "/" + entry.path;
        // Twelve bytes cover the longest signature check, the WAV header's "WAVE" at offset 8.
        std::string head = headOf(file, 12);
        ASSERT_FALSE(head.empty()) << "missing or empty";
        if (entry.format == "png") {
            EXPECT_EQ(head.substr(0, 4), "\x89PNG");
            checkPicture(entry, file);
        } else if (entry.format == "bmp") {
            EXPECT_EQ(head.substr(0, 2), "BM");
            checkPicture(entry, file);
        } else if (entry.format == "wav") {
            // Asserted first so that substr(8, 4) has all four bytes to compare.
            ASSERT_EQ(head.size(), 12u);
            EXPECT_EQ(head.substr(0, 4), "RIFF");
            EXPECT_EQ(head.substr(8, 4), "WAVE");
            SDL_AudioSpec format;
            Uint8* samples = nullptr;
            Uint32 length = 0;
            // On success SDL_LoadWAV fills format, samples and length, and the samples must go
            // back through SDL_FreeWAV.
            ASSERT_NE(SDL_LoadWAV(file.c_str(), &format, &samples, &length), nullptr) << SDL_GetError();
            EXPECT_EQ(format.freq, 44100);
            EXPECT_EQ(format.channels, 2);
            EXPECT_EQ(format.format, AUDIO_S16LSB);
            EXPECT_GT(length, 0u);
            SDL_FreeWAV(samples);
        } else if (entry.format == "ogg") {
            EXPECT_EQ(head.substr(0, 4), "OggS");
            OggVorbis_File ogg;
            // ov_fopen returns 0 on success, and the handle is then closed by ov_clear.
            ASSERT_EQ(ov_fopen(file.c_str(), &ogg), 0);
            vorbis_info* info = ov_info(&ogg, -1);
            EXPECT_EQ(info->rate, 44100);
            EXPECT_EQ(info->channels, 2);
            // With -1, ov_time_total sums the whole stream, so each sound must last longer than
            // one second.
            EXPECT_GT(ov_time_total(&ogg, -1), 1.0);
            ov_clear(&ogg);
        } else {
            ADD_FAILURE() << "unknown format " << entry.format;
        }
    }
}

// Whatever else lies in Images/ or Sound/ would ship with the game: a file a
// test or a stray run left there, or one the generator stopped listing.
TEST(Manifest, ListsEveryFileInTheDataTree) {
    namespace fs = std::filesystem;
    std::set<std::string> listed;
    for (const Entry& entry : readManifest()) listed.insert(entry.path);
    ASSERT_FALSE(listed.empty()) << "no manifest in " << runDirectory();
    for (const char* folder : {"Images", "Sound"})
        for (const auto& file : fs::recursive_directory_iterator(fs::path(runDirectory()) / folder))
            if (!file.is_directory()) {
                // Paths are made relative to the run directory with '/' separators, e.g.
                // "Images/Menu/X.png", the form the manifest lists them in.
                const std::string relative = fs::relative(file.path(), runDirectory()).generic_string();
                EXPECT_TRUE(listed.count(relative)) << relative << " is not in the manifest";
            }
}

// The committed list of what the game's art and sound must be: a change of
// path, size or key in the generator shows up here and must be meant.
TEST(Manifest, MatchesTheCommittedList) {
    // Reads a whole file as one string; a file that cannot be opened reads as empty.
    auto read = [](const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string committed = read(NINEFOLD_SOURCE_DIR "/tools/assets.manifest");
    std::string generated = read(runDirectory() + "/assets.manifest");
    ASSERT_FALSE(committed.empty());
    // The comparison is byte for byte, so a change in line order or spacing fails as well as a
    // change in content.
    EXPECT_EQ(generated, committed) << "if the change is meant: cp build/run/assets.manifest tools/assets.manifest";
}

}  // namespace
