/*
 * Encodes rendered stereo sound as WAV or Ogg Vorbis files. The save functions also create the
 * folders, exit the program on any write failure and record each file with recordAsset. The File
 * wrapper keeps a write failure once it happens, so the encoding code can write freely and check a
 * single result at close. saveSongs first runs synth::sequence on every song, then renders and
 * encodes them in parallel, and reports failures and records assets only after all the work has
 * finished, in track order.
 */
#include "kit/AudioFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Manifest.h"
#include "kit/Wav.h"

namespace {

// A fixed stream serial number: Vorbis files are otherwise byte-identical
// between runs, and the build must be reproducible.
constexpr int kOggSerial = 0x4E394644;

// Owns a stdio handle opened for binary writing. Once any write falls short, later writes are
// skipped and close reports failure, so callers only need the result of close.
class File {
public:
    explicit File(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {}
    ~File() {
        if (f_) std::fclose(f_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool ok() const { return f_ != nullptr && good_; }
    void write(const void* data, std::size_t size) {
        // Zero-size writes are skipped. A short write clears good_ for good.
        if (f_ && good_ && size > 0) good_ = std::fwrite(data, 1, size, f_) == size;
    }
    // Sets f_ to null so the destructor does not close the file a second time. Returns false if
    // the file never opened, if fclose failed, or if any earlier write was short.
    bool close() {
        if (!f_) return false;
        const bool closed = std::fclose(f_) == 0;
        f_ = nullptr;
        return closed && good_;
    }

private:
    std::FILE* f_;
    bool good_ = true;
};

// Errors from creating the folders are ignored here. A folder that could not be made shows up
// later as a failed open, which then reaches cannotWrite.
std::string prepare(const std::string& root, const std::string& relativePath) {
    const std::string path = root + "/" + relativePath;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return path;
}

[[noreturn]] void cannotWrite(const std::string& path) {
    std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    std::exit(1);
}

void record(const std::string& relativePath, const char* format) {
    AssetRecord r;
    r.path = relativePath;
    r.format = format;
    recordAsset(r);
}

}  // namespace

bool writeWav(const std::string& path, const synth::Stereo& sound) {
    // The whole file is built in memory first. If the open failed, write does nothing and close
    // returns false.
    const std::vector<unsigned char> bytes = wavBytes(sound);
    File file(path);
    file.write(bytes.data(), bytes.size());
    return file.close();
}

bool writeOgg(const std::string& path, const synth::Stereo& sound, float quality) {
    File file(path);
    if (!file.ok()) return false;

    vorbis_info info;
    vorbis_info_init(&info);
    // Asks for two channels at synth::kRate, with quality passed to libvorbis as the VBR target
    // (0.4 by default).
    if (vorbis_encode_init_vbr(&info, 2, synth::kRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kOggSerial);

    ogg_page page;
    ogg_packet packet;
    auto writePage = [&]() {
        file.write(page.header, static_cast<std::size_t>(page.header_len));
        file.write(page.body, static_cast<std::size_t>(page.body_len));
    };

    {
        // The three header packets go in before any audio. The flush then forces them out onto
        // pages of their own.
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // Audio must start on a fresh page.
        while (ogg_stream_flush(&stream, &page) != 0) writePage();
    }

    const std::size_t frames = sound.frames();
    const std::size_t chunk = 4096;
    std::size_t pos = 0;
    bool ended = false;
    while (!ended) {
        // Each pass feeds at most 4096 frames. For example, 10000 frames go as 4096, 4096 and
        // 1808, then one last pass with n == 0 tells the encoder the stream has ended so it drains
        // its final blocks.
        const std::size_t n = std::min(chunk, frames - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                buffer[0][i] = std::clamp(sound.l[pos + i], -1.f, 1.f);
                buffer[1][i] = std::clamp(sound.r[pos + i], -1.f, 1.f);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            pos += n;
        }
        // Drains every block the analyser has ready, then each packet the bitrate manager
        // releases. pageout emits only full pages and leaves the tail for the final flush.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage();
            }
        }
    }

    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Write errors never stop the encoder. They surface only in the close below, after all codec
    // state has been freed.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file.close();
}

void saveWav(const std::string& root, const std::string& relativePath, const synth::Stereo& sound) {
    const std::string path = prepare(root, relativePath);
    if (!writeWav(path, sound)) cannotWrite(path);
    record(relativePath, "wav");
}

void saveOgg(const std::string& root, const std::string& relativePath, const synth::Stereo& sound) {
    const std::string path = prepare(root, relativePath);
    if (!writeOgg(path, sound)) cannotWrite(path);
    record(relativePath, "ogg");
}

// The encoder is as slow as the synthesiser, so both share the cores.
void saveSongs(const std::string& root, const std::vector<std::pair<std::string, synth::Song>>& tracks) {
    std::vector<std::size_t> weights;
    for (const auto& track : tracks) {
        // A malformed song stops the generator here, before any thread starts.
        synth::sequence(track.second);
        // Each track's frame count is passed to parallelFor as that track's weight.
        weights.push_back(synth::songFrames(track.second));
    }
    // Uses char rather than bool so each worker writes its own byte; std::vector<bool> packs
    // elements into shared bits.
    std::vector<char> written(tracks.size(), 0);
    synth::parallelFor(
        tracks.size(),
        [&](std::size_t i) {
            // Unlike saveOgg, the path is joined with std::filesystem and the folders are created
            // inside each worker.
            const std::filesystem::path path = std::filesystem::path(root) / tracks[i].first;
            std::error_code ignored;
            std::filesystem::create_directories(path.parent_path(), ignored);
            written[i] = writeOgg(path.string(), synth::renderSong(tracks[i].second));
        },
        weights);
    // Failures and manifest records are handled on the calling thread, in track order. The first
    // failed track exits with status 1, so no later track is recorded.
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!written[i]) {
            std::fprintf(stderr, "Cannot write %s/%s\n", root.c_str(), tracks[i].first.c_str());
            std::exit(1);
        }
        AssetRecord record;
        record.path = tracks[i].first;
        record.format = "ogg";
        recordAsset(record);
    }
}
