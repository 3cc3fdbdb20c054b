#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioMixer.h"

namespace hh {

class AudioClip;

// The sound device behind the audio system: SDL's audio output (Web Audio in a browser), fed
// by our own mixer from SDL's audio callback, one mixer channel per voice. Private to this
// folder: no SDL type leaves it. The callback runs on SDL's audio thread on a desktop and on
// the main thread in a browser; every change takes the device's lock either way.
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
    AudioDevice(int channels, int outputRate);
    static void Fill(void* user, uint8_t* stream, int length);

    uint32_t _device = 0;  // SDL_AudioDeviceID; 0 until opened
    AudioMixer _mixer;
};

}  // namespace hh
