/*
 * Mixes mono clips into interleaved stereo by stepping a fractional read position through each
 * playing channel once per output frame. Start turns the clip's sample rate into a step, and Mix
 * adds step times rate after every frame it reads. A channel that plays has a position below its
 * sample count, which Mix relies on when it indexes the samples. Samples are read in place, so
 * they must stay alive while their channel plays.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace hh {

namespace {
float Clamp01(float v) {
    // A NaN would pass both comparisons and reach the sum, so anything not finite counts as
    // silence.
    return std::isfinite(v) ? (v < 0 ? 0 : (v > 1 ? 1 : v)) : 0.0f;
}
}  // namespace

AudioMixer::AudioMixer(int channels, int outputRate)
    : _channels(new Channel[size_t(channels > 0 ? channels : 0)]),
      _channelCount(channels > 0 ? channels : 0),
      _outputRate(outputRate > 0 ? outputRate : 44100) {}

void AudioMixer::Start(int channel, const int16_t* samples, size_t count, int sampleRate, bool loop,
                       float rate, float volume) {
    if (!Valid(channel))
        return;
    Channel& c = _channels[size_t(channel)];
    c._samples = samples;
    c._count = samples ? count : 0;
    // A 22050 Hz clip on a 44100 Hz output steps 0.5 samples per frame, so each clip sample spans
    // two frames at rate 1.
    c._step = sampleRate > 0 ? double(sampleRate) / _outputRate : 1.0;
    c._phase = 0;
    c._loop = loop;
    c._playing = c._count > 0;
    SetRate(channel, rate);
    SetVolume(channel, volume);
}

void AudioMixer::Stop(int channel) {
    if (Valid(channel))
        _channels[size_t(channel)]._playing = false;
}

void AudioMixer::SetVolume(int channel, float volume) {
    if (Valid(channel))
        _channels[size_t(channel)]._volume = Clamp01(volume);
}

void AudioMixer::SetRate(int channel, float rate) {
    // The rate has to stay above zero: a negative one would drive the phase below the first
    // sample, and zero would hold a one-off sound forever.
    if (Valid(channel))
        _channels[size_t(channel)]._rate = std::isfinite(rate) && rate > 0 ? rate : 1.0f;
}

bool AudioMixer::IsPlaying(int channel) const {
    return Valid(channel) && _channels[size_t(channel)]._playing;
}

void AudioMixer::Mix(int16_t* out, int frames) {
    // The sum of every channel is kept wide and clipped once per frame, so two loud sounds
    // saturate instead of wrapping round into a crack.
    for (int f = 0; f < frames; ++f) {
        float sum = 0;
        for (int i = 0; i < _channelCount; ++i) {
            Channel& c = _channels[size_t(i)];
            if (!c._playing)
                continue;
            const size_t at = size_t(c._phase);
            const double frac = c._phase - double(at);
            // The last sample of a loop blends into the first, which hides the seam; a one-off has
            // nothing after it and blends with itself.
            const size_t next = at + 1 < c._count ? at + 1 : (c._loop ? 0 : at);
            sum += float(c._samples[at] * (1.0 - frac) + c._samples[next] * frac) * c._volume;
            c._phase += c._step * double(c._rate);
            const double count = double(c._count);
            if (c._phase >= count) {
                // The remainder is kept so that the loop stays in time: with 100 samples, a phase
                // of 100.5 goes on at 0.5.
                if (c._loop)
                    c._phase = std::fmod(c._phase, count);
                else
                    c._playing = false;
            }
        }
        const float clipped = sum < -32768.0f ? -32768.0f : (sum > 32767.0f ? 32767.0f : sum);
        const auto value = int16_t(std::lround(clipped));
        out[2 * f] = value;
        out[2 * f + 1] = value;
    }
}

}  // namespace hh
