#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace hh {

namespace {
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kCarrierFrames = 4096;

Mix_Chunk* AsChunk(void* p) {
    return static_cast<Mix_Chunk*>(p);
}
int ToMixVolume(float v) {
    const int level = int(std::lround(v * MIX_MAX_VOLUME));
    return level < 0 ? 0 : (level > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : level);
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(int channels) {
    // The name the sound server lists the game's stream under (its volume mixer).
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Horde Hunt");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound device (SDL audio): ") + SDL_GetError() +
                     "; sound runs silent");
        return nullptr;
    }
    // No format changes allowed: SDL converts for the hardware, so the effect always writes
    // 16-bit stereo at 44.1 kHz.
    if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("no sound device (SDL_mixer): ") + Mix_GetError() +
                     "; sound runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(channels);
    return std::unique_ptr<AudioDevice>(new AudioDevice(channels, kOutputRate));
}

AudioDevice::AudioDevice(int channels, int outputRate)
    : _channels(new Channel[size_t(channels)]),
      _channelCount(channels),
      _outputRate(outputRate),
      _carrierData(size_t(kCarrierFrames) * kOutputChannels * sizeof(int16_t), 0) {
    _carrier = Mix_QuickLoad_RAW(_carrierData.data(), Uint32(_carrierData.size()));
}

AudioDevice::~AudioDevice() {
    Mix_HaltChannel(-1);
    if (_carrier)
        Mix_FreeChunk(AsChunk(_carrier));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start(int channel, const AudioClip& clip, bool loop, float rate, float volume) {
    if (channel < 0 || channel >= _channelCount || !_carrier)
        return;
    // Halting takes the mixer lock and drops the channel's old effect, so the state below is
    // not read while it changes.
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    Channel& c = _channels[size_t(channel)];
    c._samples = clip.Samples().data();
    c._count = clip.Samples().size();
    c._step = double(clip.SampleRate()) / _outputRate;
    c._phase = 0;
    c._loop = loop;
    c._rate.store(rate, std::memory_order_relaxed);
    Mix_Volume(channel, ToMixVolume(volume));
    Mix_RegisterEffect(channel, &AudioDevice::Effect, nullptr, &c);
    if (Mix_PlayChannel(channel, AsChunk(_carrier), -1) < 0)
        Log::Warning(std::string("sound channel failed: ") + Mix_GetError());
}

void AudioDevice::Stop(int channel) {
    if (channel >= 0 && channel < _channelCount)
        Mix_HaltChannel(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (channel >= 0 && channel < _channelCount)
        Mix_Volume(channel, ToMixVolume(volume));
}

void AudioDevice::SetRate(int channel, float rate) {
    if (channel >= 0 && channel < _channelCount)
        _channels[size_t(channel)]._rate.store(rate, std::memory_order_relaxed);
}

// Runs on the mixer thread: fills the channel's buffer with the clip at the current rate,
// interpolating between neighbouring samples. Past the end of a one-off clip it writes silence
// until the main thread halts the channel (within a frame).
void AudioDevice::Effect(int, void* stream, int length, void* user) {
    Channel& c = *static_cast<Channel*>(user);
    auto* out = static_cast<int16_t*>(stream);
    const int frames = length / int(sizeof(int16_t) * kOutputChannels);
    const double step = c._step * double(c._rate.load(std::memory_order_relaxed));
    const double count = double(c._count);
    for (int f = 0; f < frames; ++f) {
        int16_t value = 0;
        if (c._count > 0 && c._phase < count) {
            const size_t i = size_t(c._phase);
            const double frac = c._phase - double(i);
            const size_t next = i + 1 < c._count ? i + 1 : (c._loop ? 0 : i);
            value = int16_t(std::lround(c._samples[i] * (1.0 - frac) + c._samples[next] * frac));
            c._phase += step;
            if (c._loop && c._phase >= count)
                c._phase = std::fmod(c._phase, count);
        }
        out[2 * f] = value;
        out[2 * f + 1] = value;
    }
}

}  // namespace hh
