#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"

using namespace hh;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<AudioClip> Tone(float seconds) {
    std::vector<int16_t> samples(size_t(seconds * 44100), 1000);
    return std::make_unique<AudioClip>("tone", std::move(samples), 44100);
}

// A silent sound server on a fresh engine, as in a headless run.
struct AudioFixture : ::testing::Test {
    Engine _engine;
    AudioSystem _audio{_engine, AudioSystem::Mode::Headless};
    SoundSource* _source = nullptr;

    void SetUp() override {
        _engine.AddSystem(&_audio);
        _source = _engine.GetWorld().CreateObject("Speaker")->AddComponent<SoundSource>();
    }
    // Frames until the source falls silent (capped).
    int FramesUntilSilent(int cap = 10000) {
        int frames = 0;
        while (_source->IsPlaying() && frames < cap) {
            _engine.Frame(kFrame);
            ++frames;
        }
        return frames;
    }
};

}  // namespace

TEST_F(AudioFixture, PlayLastsTheClipsDurationThenStops) {
    auto clip = Tone(0.5f);
    _source->_clip = clip.get();
    EXPECT_FALSE(_source->IsPlaying());
    _source->Play();
    EXPECT_TRUE(_source->IsPlaying());
    // 0.5 s at 60 frames per second: silent on the 30th frame, not before.
    EXPECT_EQ(FramesUntilSilent(), 30);
    EXPECT_EQ(_audio.PlayingVoiceCount(), 0);
}

TEST_F(AudioFixture, SoundKeepsRealTimeWhileTheGameIsFrozen) {
    auto clip = Tone(0.5f);
    _source->_clip = clip.get();
    _engine.GetTime().SetTimeScale(0);
    _source->Play();
    EXPECT_EQ(FramesUntilSilent(), 30);
}

TEST_F(AudioFixture, LoopKeepsPlayingUntilStopped) {
    auto clip = Tone(0.25f);
    _source->_clip = clip.get();
    _source->_loop = true;
    _source->Play();
    for (int i = 0; i < 120; ++i)
        _engine.Frame(kFrame);  // eight passes of the clip
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_LT(_source->Time(), 0.25f);
    _source->Stop();
    EXPECT_FALSE(_source->IsPlaying());
    _engine.Frame(kFrame);
    EXPECT_FALSE(_source->IsPlaying());
}

TEST_F(AudioFixture, OneShotsPlayOverEachOtherAndOverTheMainClip) {
    auto music = Tone(10.0f);
    auto shortShot = Tone(0.2f);
    auto longShot = Tone(0.6f);
    _source->_clip = music.get();
    _source->Play();
    _source->PlayOneShot(shortShot.get());
    _source->PlayOneShot(longShot.get(), 0.5f);
    EXPECT_EQ(_audio.PlayingVoiceCount(), 3);
    for (int i = 0; i < 15; ++i)
        _engine.Frame(kFrame);  // 0.25 s: the short shot is over
    EXPECT_EQ(_audio.PlayingVoiceCount(), 2);
    // A one-shot does not replace the main clip, and Play does not cut the one-shots.
    _source->Play();
    EXPECT_EQ(_audio.PlayingVoiceCount(), 2);
    _source->Stop();
    EXPECT_EQ(_audio.PlayingVoiceCount(), 0);

    // A source with only a one-shot counts as playing, as long as the one-shot lasts.
    _source->PlayOneShot(shortShot.get());
    EXPECT_EQ(FramesUntilSilent(), 12);
}

TEST_F(AudioFixture, PitchChangesHowLongAClipLasts) {
    auto clip = Tone(1.0f);
    _source->_clip = clip.get();
    _source->_pitch = 2;
    _source->Play();
    EXPECT_EQ(FramesUntilSilent(), 30);
}

TEST_F(AudioFixture, FadeReachesItsTargetOverItsDuration) {
    auto clip = Tone(5.0f);
    _source->_clip = clip.get();
    _source->_volume = 1;
    _source->Play();
    _source->FadeVolume(0.3f, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i)
        _engine.Frame(kFrame);
    EXPECT_NEAR(_source->_volume, 0.65f, 0.02f);
    for (int i = 0; i < 30; ++i)
        _engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(_source->_volume, 0.3f);
    EXPECT_FALSE(_engine.Tweens().IsTweening(_source->RegistryId()));
    EXPECT_TRUE(_source->IsPlaying());  // a fade changes the level, not whether it plays

    // Stopping the object's animations stops a fade where it stands.
    _source->FadeVolume(0.0f, 2.0f);
    _engine.Frame(kFrame);
    _engine.Tweens().Kill(_source->GetObject());
    const float held = _source->_volume;
    for (int i = 0; i < 10; ++i)
        _engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(_source->_volume, held);
    EXPECT_GT(held, 0.0f);
}

TEST_F(AudioFixture, DisablingOrDestroyingASourceSilencesIt) {
    auto clip = Tone(5.0f);
    _source->_clip = clip.get();
    _source->Play();
    _source->GetObject().SetActive(false);
    EXPECT_FALSE(_source->IsPlaying());
    // Playing an inactive source does nothing; play-on-awake starts it on activation.
    _source->Play();
    EXPECT_FALSE(_source->IsPlaying());
    _source->_playOnAwake = true;
    _source->GetObject().SetActive(true);
    EXPECT_TRUE(_source->IsPlaying());

    _engine.GetWorld().Destroy(&_source->GetObject());
    _engine.Frame(kFrame);
    EXPECT_EQ(_audio.PlayingVoiceCount(), 0);
}

TEST_F(AudioFixture, AFullPoolGivesTheOldestOneShotsVoiceToTheNewSound) {
    auto music = Tone(30.0f);
    auto shot = Tone(3.0f);
    _source->_clip = music.get();
    _source->_loop = true;
    _source->Play();
    for (int i = 0; i < AudioSystem::kVoiceCount + 5; ++i)
        _source->PlayOneShot(shot.get());
    EXPECT_EQ(_audio.PlayingVoiceCount(), AudioSystem::kVoiceCount);
    EXPECT_GT(_source->Time(), -1.0f);
    // The looping main clip survived the stealing.
    for (int i = 0; i < 200; ++i)
        _engine.Frame(kFrame);
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_EQ(_audio.PlayingVoiceCount(), 1);
}
