#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldTraitsFwd.h"

namespace hh {

// A sound as mono 16-bit samples, decoded once from a WAV file and shared by every source that
// names it. Clips live until the end of the run (they are few and small), so sources and
// voices may hold plain pointers to them.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    // Seconds at normal speed; known without a device, so silent runs keep the same time.
    float Duration() const { return _duration; }
    // Level measures on a 0..1 scale (full-scale sine: RMS 0.707, peak 1).
    float Rms() const;
    float Peak() const;

    // Decodes RIFF/WAVE PCM data (8 or 16 bits, mono or stereo, any rate; stereo is mixed to
    // mono). Throws ContentError naming what is wrong.
    static std::unique_ptr<AudioClip> FromWav(std::string name, const uint8_t* data, size_t size);
    static std::unique_ptr<AudioClip> LoadFile(const std::string& path, std::string name = {});

    // A clip by name ("shot_rifle" for sounds/shot_rifle.wav), loaded once and cached. Looked
    // up in `<assetsDir>/sounds` (the app's assets folder when not given), then in the folders
    // given to AddSearchDirectory. Throws ContentError for a bad name, a missing or a broken
    // file.
    static const AudioClip* Load(std::string_view name, const std::string& assetsDir = {});
    static void AddSearchDirectory(std::string directory);
    static void ClearSearchDirectories();

private:
    std::string _name;
    std::vector<int16_t> _samples;
    int _sampleRate;
    float _duration;
};

// A clip field in a scene file: the clip's name, or null for none.
template <>
struct FieldTraits<const AudioClip*> {
    static void Read(const nlohmann::json& j, const AudioClip*& v, FieldReadContext& ctx);
    static void Copy(const AudioClip* const& s, const AudioClip*& d, const FieldCopyContext&) {
        d = s;
    }
};

}  // namespace hh
