// The mixer the sound device plays: what comes out of it for sounds started, stopped, faded,
// pitched and played over each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"

using namespace hh;

namespace {

constexpr int kRate = 1000;  // output frames per second: whole numbers of frames per sound

// A clip of `count` samples all of `value`.
std::vector<int16_t> Flat(size_t count, int16_t value) {
    return std::vector<int16_t>(count, value);
}

// The left samples of `frames` frames of the mix; each frame's right sample must equal it.
std::vector<int> MixFrames(AudioMixer& mixer, int frames) {
    std::vector<int16_t> out(size_t(frames) * 2, int16_t(12345));
    mixer.Mix(out.data(), frames);
    std::vector<int> left;
    for (int f = 0; f < frames; ++f) {
        EXPECT_EQ(out[size_t(2 * f)], out[size_t(2 * f + 1)]) << "frame " << f;
        left.push_back(out[size_t(2 * f)]);
    }
    return left;
}

int Sounding(const std::vector<int>& frames) {
    int n = 0;
    for (int v : frames)
        n += v != 0;
    return n;
}

}  // namespace

// What one channel, or two over each other, sound like for a clip of 100 samples at the
// output's own rate.
TEST(AudioMixer, ChannelsSumAtTheirOwnVolumeAndRateAndClipInsteadOfWrapping) {
    const auto quiet = Flat(100, 1000);
    const auto loud = Flat(100, 30000);
    struct Case {
        const char* _name;
        int16_t _first, _second;  // 0: no second sound
        float _volume, _rate;
        int _expected;     // each sounding frame of the mix
        int _soundingFor;  // frames until the mix falls silent
    } cases[] = {
        {"one sound as made", 1000, 0, 1, 1, 1000, 100},
        {"half volume", 1000, 0, 0.5f, 1, 500, 100},
        {"silent", 1000, 0, 0, 1, 0, 0},
        {"volume beyond full is full", 1000, 0, 3, 1, 1000, 100},
        {"twice the rate ends in half the time", 1000, 0, 1, 2, 1000, 50},
        {"half the rate lasts twice as long", 1000, 0, 1, 0.5f, 1000, 200},
        {"two one-shots over each other add up", 1000, 1000, 1, 1, 2000, 100},
        {"two loud sounds saturate", 30000, 30000, 1, 1, 32767, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        AudioMixer mixer(4, kRate);
        const auto& first = c._first == 1000 ? quiet : loud;
        mixer.Start(0, first.data(), first.size(), kRate, false, c._rate, c._volume);
        if (c._second)
            mixer.Start(3, first.data(), first.size(), kRate, false, c._rate, c._volume);
        const std::vector<int> frames = MixFrames(mixer, 300);
        EXPECT_EQ(Sounding(frames), c._soundingFor);
        if (c._soundingFor > 0) {
            EXPECT_EQ(frames[0], c._expected);
            EXPECT_EQ(frames[size_t(c._soundingFor - 1)], c._expected);
        }
        EXPECT_FALSE(mixer.IsPlaying(0)) << "a one-off sound frees its channel at its end";
    }
}

TEST(AudioMixer, ALoopWrapsRoundAndPlaysUntilStopped) {
    // A ramp, so a wrong wrap shows as a wrong sample.
    std::vector<int16_t> ramp;
    for (int i = 0; i < 10; ++i)
        ramp.push_back(int16_t(100 * (i + 1)));
    AudioMixer mixer(2, kRate);
    mixer.Start(1, ramp.data(), ramp.size(), kRate, true, 1, 1);
    const std::vector<int> frames = MixFrames(mixer, 35);
    for (int f = 0; f < 35; ++f)
        EXPECT_EQ(frames[size_t(f)], 100 * (f % 10 + 1)) << "frame " << f;
    EXPECT_TRUE(mixer.IsPlaying(1));
    mixer.Stop(1);
    EXPECT_EQ(Sounding(MixFrames(mixer, 20)), 0);
    EXPECT_FALSE(mixer.IsPlaying(1));
}

TEST(AudioMixer, ChangesReachAPlayingSoundAndAClipAtAnotherRateIsResampled) {
    // Fading down mid-sound: the rest of the sound plays at the new volume.
    const auto flat = Flat(1000, 2000);
    AudioMixer mixer(1, kRate);
    mixer.Start(0, flat.data(), flat.size(), kRate, false, 1, 1);
    EXPECT_EQ(MixFrames(mixer, 10).back(), 2000);
    mixer.SetVolume(0, 0.25f);
    EXPECT_EQ(MixFrames(mixer, 10).front(), 500);
    // Pitching up mid-sound: the rest goes by faster.
    mixer.SetRate(0, 4);
    EXPECT_EQ(Sounding(MixFrames(mixer, 1000)), (1000 - 20) / 4);

    // A clip made at twice the output's rate plays every other sample, interpolating between
    // neighbours where a step falls between them.
    const std::vector<int16_t> ramp = {0, 100, 200, 300, 400, 500, 600, 700};
    mixer.Start(0, ramp.data(), ramp.size(), 2 * kRate, false, 1, 1);
    EXPECT_EQ(MixFrames(mixer, 4), (std::vector<int>{0, 200, 400, 600}));
    mixer.Start(0, ramp.data(), ramp.size(), kRate, false, 0.5f, 1);
    EXPECT_EQ(MixFrames(mixer, 4), (std::vector<int>{0, 50, 100, 150}));

    // Channels out of range and empty clips are ignored, not written out of bounds.
    mixer.Start(5, ramp.data(), ramp.size(), kRate, false, 1, 1);
    mixer.Start(-1, ramp.data(), ramp.size(), kRate, false, 1, 1);
    mixer.Start(0, nullptr, 0, kRate, false, 1, 1);
    mixer.SetVolume(7, 1);
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_EQ(Sounding(MixFrames(mixer, 10)), 0);
}
