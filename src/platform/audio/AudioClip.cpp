/*
 * Decodes WAV files into mono 16-bit samples and keeps the results in a cache shared by the whole
 * process. A clip name from a scene field passes from FieldTraits::Read to Load, which tries the
 * folders in order, then to LoadFile and FromWav; an error thrown by FromWav gains the file path
 * on its way back up. The cache and the search folders sit in one static object without a lock, so
 * callers must not use them from several threads at once. No function here drops a cached clip,
 * which is why callers can keep plain pointers.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/assets/Paths.h"

namespace hh {

namespace {

struct ClipCache {
    std::vector<std::string> _directories;
    // Keyed by full path, so one name found under two assets folders gives two clips. The
    // unique_ptr keeps a clip at a fixed address when the map rehashes.
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> _byPath;
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

// Puts the little-endian bytes together one by one, so host byte order and the alignment of p
// don't matter: 44 AC 00 00 gives 44100.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

// Members initialise in the order the class declares them, so the duration is computed from the
// stored samples and the corrected rate, never dividing by zero. 22050 samples at 44100 Hz give
// 0.5 s.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleRate(sampleRate > 0 ? sampleRate : 44100),
      _duration(float(double(_samples.size()) / _sampleRate)) {}

float AudioClip::Rms() const {
    if (_samples.empty())
        return 0;
    // A double, because one full-scale square is already 2^30 and two of them would overflow an
    // int.
    double sum = 0;
    for (int16_t s : _samples)
        sum += double(s) * s;
    return float(std::sqrt(sum / double(_samples.size())) / 32768.0);
}

float AudioClip::Peak() const {
    // An int, because the magnitude of -32768 does not fit int16_t; that sample gives a peak of
    // exactly 1.
    int peak = 0;
    for (int16_t s : _samples)
        peak = std::max(peak, std::abs(int(s)));
    return float(peak) / 32768.0f;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, const uint8_t* data, size_t size) {
    if (size < 12 || std::string_view(reinterpret_cast<const char*>(data), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(data + 8), 4) != "WAVE")
        throw ContentError("not a WAV file (no RIFF/WAVE header)");

    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    size_t at = 12;
    // Requiring a whole 8-byte chunk header here keeps the subtraction for `available` from
    // wrapping below zero.
    while (at + 8 <= size) {
        const std::string_view id(reinterpret_cast<const char*>(data + at), 4);
        const size_t chunkSize = ReadU32(data + at + 4);
        const uint8_t* body = data + at + 8;
        const size_t available = size - (at + 8);
        if (id == "fmt ") {
            // The fixed fields end at byte 16; the sub-format at bytes 24 and 25 needs the larger
            // size tested below.
            if (chunkSize < 16 || chunkSize > available)
                throw ContentError("broken fmt chunk");
            uint16_t format = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = int(ReadU32(body + 4));
            bits = ReadU16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && chunkSize >= 26)
                format = ReadU16(body + 24);
            if (format != 1)
                throw ContentError("unsupported WAV encoding (only PCM is read)");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                throw ContentError("WAV data chunk before its fmt chunk");
            if (chunkSize > available)
                throw ContentError("WAV data is truncated");
            pcm = body;
            pcmSize = chunkSize;
            break;
        }
        // An unneeded chunk that runs past the end just stops the walk; the checks after the loop
        // then report what was not found.
        if (chunkSize > available)
            break;
        // A 5-byte chunk advances by 8 + 5 + 1 = 14.
        at += 8 + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat)
        throw ContentError("WAV file has no fmt chunk");
    if (!pcm)
        throw ContentError("WAV file has no data chunk");
    if (channels < 1 || channels > 2)
        throw ContentError("WAV must be mono or stereo");
    if (bits != 8 && bits != 16)
        throw ContentError("WAV must have 8 or 16 bits per sample");
    if (rate < 8000 || rate > 192000)
        throw ContentError("WAV sample rate out of range");

    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    // Division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames, and the
    // last 2 bytes are ignored.
    const size_t frames = pcmSize / frameBytes;
    std::vector<int16_t> samples(frames);
    for (size_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
            const uint8_t* p = pcm + f * frameBytes + size_t(c) * size_t(bits / 8);
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768 and 255
            // becomes 32512.
            sum += bits == 16 ? int(int16_t(ReadU16(p))) : (int(p[0]) - 128) * 256;
        }
        // Averaging rather than adding keeps the result in range: 30000 and 20000 give 25000.
        samples[f] = int16_t(sum / channels);
    }
    return std::make_unique<AudioClip>(std::move(name), std::move(samples), rate);
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string name) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ContentError("cannot open sound file '" + path + "'");
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    if (name.empty())
        name = std::filesystem::path(path).stem().string();
    try {
        return FromWav(std::move(name), bytes.data(), bytes.size());
    } catch (const ContentError& e) {
        throw ContentError("sound file '" + path + "': " + e.what());
    }
}

const AudioClip* AudioClip::Load(std::string_view name, const std::string& assetsDir) {
    // Names come from content files: keep them inside the sound folders.
    if (!Paths::IsSafeName(std::string(name)))
        throw ContentError("bad sound clip name '" + std::string(name) + "'");
    ClipCache& cache = Cache();
    const std::string file = std::string(name) + ".wav";
    std::vector<std::string> candidates;
    candidates.push_back((assetsDir.empty() ? Paths::AssetsDir() : assetsDir) + "/sounds/" + file);
    for (const std::string& dir : cache._directories)
        candidates.push_back(dir + "/" + file);
    for (const std::string& path : candidates) {
        // The cache is asked per candidate, not once per name, so the folder order still decides
        // which file wins after clips have been loaded.
        auto it = cache._byPath.find(path);
        if (it != cache._byPath.end())
            return it->second.get();
        // With an error code, a path that can't be examined counts as absent instead of throwing a
        // filesystem error.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            continue;
        // A broken file throws here, before the cache is touched: later folders are not tried, and
        // the next request reads the file again.
        auto clip = LoadFile(path, std::string(name));
        const AudioClip* result = clip.get();
        cache._byPath.emplace(path, std::move(clip));
        return result;
    }
    std::string where;
    for (const std::string& path : candidates)
        where += (where.empty() ? "" : ", ") + path;
    throw ContentError("sound clip '" + std::string(name) + "' not found (looked for " + where +
                       ")");
}

// Folders are searched in the order they were added; a repeat with the same spelling is ignored.
void AudioClip::AddSearchDirectory(std::string directory) {
    auto& dirs = Cache()._directories;
    if (std::find(dirs.begin(), dirs.end(), directory) == dirs.end())
        dirs.push_back(std::move(directory));
}

// Forgets the folders only. Clips loaded from them stay cached, so pointers already handed out
// remain valid.
void AudioClip::ClearSearchDirectories() {
    Cache()._directories.clear();
}

void FieldTraits<const AudioClip*>::Read(const nlohmann::json& j, const AudioClip*& v,
                                         FieldReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        detail::FieldTypeError("a sound clip name", j);
    v = AudioClip::Load(j.get<std::string>(), ctx._assetsDir);
}

}  // namespace hh
