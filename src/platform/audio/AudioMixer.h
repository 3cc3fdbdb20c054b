#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hh {

// Platform-internal: mixes the voices into 16-bit interleaved stereo, one channel per voice.
// Each channel plays one clip (mono 16-bit samples, borrowed from the clip, which outlives the
// sound) at its own playback rate, resampled by linear interpolation, and at its own volume;
// the channels are summed and the sum clipped once, so sounds over each other never wrap.
// A one-off clip frees its channel when it runs out; a looping one wraps round.
//
// Not locked: the device takes its audio lock around every call, and Mix runs under it.
class AudioMixer {
public:
    AudioMixer(int channels, int outputRate);

    void Start(int channel, const int16_t* samples, size_t count, int sampleRate, bool loop,
               float rate, float volume);
    void Stop(int channel);
    // 0 (silent) to 1 (the clip as it was made).
    void SetVolume(int channel, float volume);
    // Playback rate: 2 plays twice as fast and an octave up.
    void SetRate(int channel, float rate);
    bool IsPlaying(int channel) const;

    // Writes `frames` stereo frames (2 * frames samples) of the mix to `out`, advancing every
    // channel; silence where nothing plays.
    void Mix(int16_t* out, int frames);

private:
    struct Channel {
        const int16_t* _samples = nullptr;
        size_t _count = 0;
        double _step = 1;  // clip samples per output frame at rate 1
        double _phase = 0;
        float _rate = 1;
        float _volume = 1;
        bool _loop = false;
        bool _playing = false;
    };
    bool Valid(int channel) const { return channel >= 0 && channel < _channelCount; }

    std::unique_ptr<Channel[]> _channels;
    int _channelCount;
    int _outputRate;
};

}  // namespace hh
