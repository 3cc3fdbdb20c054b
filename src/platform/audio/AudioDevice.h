#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hh {

class AudioClip;

// The sound device behind the audio system (SDL_mixer), one mixer channel per voice. Private
// to this folder: no SDL type leaves it.
//
// SDL_mixer has no playback-rate control for a chunk, so each channel plays a silent looping
// carrier and a channel effect writes the clip into the mix, resampled at the voice's rate.
// SDL_mixer still does the channel bookkeeping, per-channel volume and mixing.
class AudioDevice {
public:
    // Null (after a warning) when no device can be opened.
    static std::unique_ptr<AudioDevice> Open(int channels);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void Start(int channel, const AudioClip& clip, bool loop, float rate, float volume);
    void Stop(int channel);
    void SetVolume(int channel, float volume);
    void SetRate(int channel, float rate);

private:
    struct Channel {
        // Written by the main thread only while the channel is halted; read by the mixer.
        const int16_t* _samples = nullptr;
        size_t _count = 0;
        double _step = 1;  // clip samples per output frame at rate 1
        double _phase = 0;
        bool _loop = false;
        std::atomic<float> _rate{1};
    };
    AudioDevice(int channels, int outputRate);
    static void Effect(int channel, void* stream, int length, void* user);

    std::unique_ptr<Channel[]> _channels;
    int _channelCount;
    int _outputRate;
    std::vector<uint8_t> _carrierData;
    void* _carrier = nullptr;  // Mix_Chunk
};

}  // namespace hh
