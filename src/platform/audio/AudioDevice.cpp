#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace hh {

namespace {
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

// Holds the device's lock for a scope, so the callback never sees a channel half changed.
class AudioLock {
public:
    explicit AudioLock(SDL_AudioDeviceID device) : _device(device) { SDL_LockAudioDevice(device); }
    ~AudioLock() { SDL_UnlockAudioDevice(_device); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    SDL_AudioDeviceID _device;
};
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(int channels) {
    // The name the sound server lists the game's stream under (its volume mixer).
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Horde Hunt");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound device (SDL audio): ") + SDL_GetError() +
                     "; sound runs silent");
        return nullptr;
    }
    // Made before the device opens: the callback finds the mixer from its first call. From
    // here the device's destructor closes what was opened.
    std::unique_ptr<AudioDevice> device(new AudioDevice(channels, kOutputRate));
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = &AudioDevice::Fill;
    want.userdata = device.get();
    // No format changes allowed: SDL converts for the hardware, so the mixer always writes
    // 16-bit stereo at 44.1 kHz.
    SDL_AudioSpec have{};
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->_device == 0) {
        Log::Warning(std::string("no sound device: ") + SDL_GetError() + "; sound runs silent");
        return nullptr;
    }
    SDL_PauseAudioDevice(device->_device, 0);
    return device;
}

AudioDevice::AudioDevice(int channels, int outputRate) : _mixer(channels, outputRate) {}

AudioDevice::~AudioDevice() {
    if (_device != 0)
        SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start(int channel, const AudioClip& clip, bool loop, float rate, float volume) {
    const AudioLock lock(_device);
    _mixer.Start(channel, clip.Samples().data(), clip.Samples().size(), clip.SampleRate(), loop,
                 rate, volume);
}

void AudioDevice::Stop(int channel) {
    const AudioLock lock(_device);
    _mixer.Stop(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    const AudioLock lock(_device);
    _mixer.SetVolume(channel, volume);
}

void AudioDevice::SetRate(int channel, float rate) {
    const AudioLock lock(_device);
    _mixer.SetRate(channel, rate);
}

// Runs with the device's lock held, on the audio thread (or the browser's main thread).
void AudioDevice::Fill(void* user, uint8_t* stream, int length) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    static_cast<AudioDevice*>(user)->_mixer.Mix(out,
                                                length / int(sizeof(int16_t) * kOutputChannels));
}

}  // namespace hh
