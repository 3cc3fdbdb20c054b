#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"

using namespace hh;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<AudioClip> Tone(float seconds, const char* name = "tone") {
    std::vector<int16_t> samples(size_t(seconds * 44100), 1000);
    return std::make_unique<AudioClip>(name, std::move(samples), 44100);
}

// A sound server without a device on a fresh engine, as in a headless run.
struct AudioFixture : ::testing::Test {
    Engine _engine;
    AudioSystem _audio{_engine, AudioSystem::Mode::Headless};
    SoundSource* _source = nullptr;

    void SetUp() override {
        _source = _engine.GetWorld().CreateObject("Speaker")->AddComponent<SoundSource>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _engine.Frame(kFrame);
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

TEST_F(AudioFixture, PlayLastsTheClipsLengthAtItsPitchInRealTime) {
    struct Case {
        float _seconds, _pitch, _timeScale;
        int _frames;  // at 60 frames per second
    };
    const Case cases[] = {
        {0.5f, 1, 1, 30},     {1.0f, 2, 1, 30},  // twice as fast
        {0.25f, 0.5f, 1, 30}, {0.5f, 1, 0, 30},  // a frozen game still hears its sounds
        {0.5f, 1, 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c._seconds << " s at pitch " << c._pitch
                                        << ", time scale " << c._timeScale);
        auto clip = Tone(c._seconds);
        _source->_clip = clip.get();
        _source->_pitch = c._pitch;
        _engine.GetTime().SetTimeScale(c._timeScale);
        EXPECT_FALSE(_source->IsPlaying());
        _source->Play();
        EXPECT_TRUE(_source->IsPlaying());
        EXPECT_EQ(FramesUntilSilent(), c._frames);
        EXPECT_EQ(_audio.PlayingVoiceCount(), 0);
    }
}

TEST_F(AudioFixture, LoopKeepsPlayingUntilStopped) {
    auto clip = Tone(0.25f);
    _source->_clip = clip.get();
    _source->_loop = true;
    _source->Play();
    Frames(125);  // past eight passes of the clip
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_NEAR(_source->Time(), 5.0 / 60.0, 1e-3);
    _source->Stop();
    EXPECT_FALSE(_source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(_source->IsPlaying());
    // Playing again starts from the top.
    _source->Play();
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_EQ(_source->Time(), 0.0f);
}

TEST_F(AudioFixture, OneShotsPlayOverEachOtherAndEachEndsOnItsOwn) {
    auto music = Tone(10.0f);
    auto shortShot = Tone(0.2f);
    auto longShot = Tone(0.6f);
    _source->_clip = music.get();
    _source->Play();
    _source->PlayOneShot(shortShot.get());
    _source->PlayOneShot(shortShot.get());
    _source->PlayOneShot(longShot.get(), 0.5f);
    EXPECT_EQ(_audio.PlayingVoiceCount(), 4);
    Frames(15);  // 0.25 s: both short shots are over
    EXPECT_EQ(_audio.PlayingVoiceCount(), 2);
    // Play restarts the main clip without cutting the one-shot.
    _source->Play();
    EXPECT_EQ(_audio.PlayingVoiceCount(), 2);
    Frames(30);
    EXPECT_EQ(_audio.PlayingVoiceCount(), 1);
    _source->Stop();
    EXPECT_EQ(_audio.PlayingVoiceCount(), 0);

    // A source playing only a one-shot is playing, as long as the one-shot lasts.
    _source->PlayOneShot(shortShot.get());
    EXPECT_EQ(FramesUntilSilent(), 12);
    EXPECT_EQ(_audio.SoundsStarted(), 6u);
}

TEST_F(AudioFixture, FadeReachesItsValueOverItsDuration) {
    auto clip = Tone(5.0f);
    _source->_clip = clip.get();
    _source->_volume = 1;
    _source->Play();
    TweenRef fade = _source->FadeVolume(0.3f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(_source->_volume, 0.65f, 0.02f);
    EXPECT_TRUE(fade.IsActive());
    // Float frame times need not add up to exactly 1 s: allow the one frame that rounds.
    Frames(31);
    EXPECT_FLOAT_EQ(_source->_volume, 0.3f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(_source->IsPlaying());  // a fade changes the level, not whether it plays

    // Stopping the object's animations holds a fade where it stands.
    _source->FadeVolume(0.0f, 2.0f);
    Frames(1);
    _engine.Tweens().Kill(_source->GetObject());
    const float held = _source->_volume;
    Frames(10);
    EXPECT_FLOAT_EQ(_source->_volume, held);
    EXPECT_GT(held, 0.0f);

    // A fade whose source is destroyed ends quietly.
    TweenRef orphan = _source->FadeVolume(1.0f, 1.0f);
    _engine.GetWorld().Destroy(&_source->GetObject());
    Frames(2);
    EXPECT_FALSE(orphan.IsActive());
}

TEST_F(AudioFixture, DisablingOrDestroyingASourceSilencesIt) {
    auto clip = Tone(5.0f);
    _source->_clip = clip.get();
    _source->Play();
    _source->GetObject().SetActive(false);
    EXPECT_FALSE(_source->IsPlaying());
    // An inactive source plays nothing; play-on-awake starts it on activation.
    _source->Play();
    _source->PlayOneShot(clip.get());
    EXPECT_FALSE(_source->IsPlaying());
    _source->_playOnAwake = true;
    _source->GetObject().SetActive(true);
    EXPECT_TRUE(_source->IsPlaying());

    _engine.GetWorld().Destroy(&_source->GetObject());
    Frames(1);
    EXPECT_EQ(_audio.PlayingVoiceCount(), 0);
}

TEST_F(AudioFixture, AFullPoolGivesTheOldestOneShotsVoiceToTheNewSound) {
    auto music = Tone(30.0f);
    auto oldShot = Tone(3.0f);
    auto newShot = Tone(0.5f);
    _source->_clip = music.get();
    _source->_loop = true;
    _source->Play();
    for (int i = 0; i < AudioSystem::kVoiceCount - 1; ++i)
        _source->PlayOneShot(oldShot.get());
    Frames(1);
    for (int i = 0; i < 5; ++i)
        _source->PlayOneShot(newShot.get());
    EXPECT_EQ(_audio.PlayingVoiceCount(), AudioSystem::kVoiceCount);
    // The new shots end after their own 0.5 s, and the looping main clip was never cut.
    Frames(31);
    EXPECT_EQ(_audio.PlayingVoiceCount(), AudioSystem::kVoiceCount - 5);
    Frames(200);
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_EQ(_audio.PlayingVoiceCount(), 1);
}

TEST_F(AudioFixture, BackgroundMusicLoopsARandomTrackAndFadesItIn) {
    auto a = Tone(2.0f, "a");
    auto b = Tone(2.0f, "b");
    auto c = Tone(2.0f, "c");
    std::vector<int> picks;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        _engine.GetRandom().Seed(seed);
        Object* o = _engine.GetWorld().CreateObject("BG Music");
        auto* source = o->AddComponent<SoundSource>();
        auto* music = o->AddComponent<BackgroundMusic>();
        music->_tracks = {a.get(), b.get(), c.get()};
        music->_volume = 0.2f;
        music->_fadeSeconds = 2;
        Frames(1);  // the start hook picks and plays
        ASSERT_GE(music->CurrentTrack(), 0);
        picks.push_back(music->CurrentTrack());
        EXPECT_EQ(source->_clip, music->_tracks[size_t(music->CurrentTrack())]);
        EXPECT_TRUE(source->_loop);
        EXPECT_LT(source->_volume, 0.2f);
        Frames(240);  // past the fade and the track's own length
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->_volume, 0.2f);

        // The same seed picks the same track.
        _engine.GetRandom().Seed(seed);
        EXPECT_EQ(music->PlayRandomTrack(), picks.back());
        _engine.GetWorld().DestroyImmediate(o);
    }
    EXPECT_NE(std::count(picks.begin(), picks.end(), picks.front()), long(picks.size()));

    // Nothing to play is not an error; music without a source to play on is one.
    Object* empty = _engine.GetWorld().CreateObject("Quiet");
    empty->AddComponent<SoundSource>();
    EXPECT_EQ(empty->AddComponent<BackgroundMusic>()->PlayRandomTrack(), -1);
    Log::ClearErrors();
    auto* lone = _engine.GetWorld().CreateObject("Lone")->AddComponent<BackgroundMusic>();
    lone->_tracks = {a.get()};
    EXPECT_EQ(lone->PlayRandomTrack(), -1);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("Lone"), std::string::npos);
}

// With a device (SDL's dummy driver here, so the mixer thread really runs) or when the device
// cannot be opened, sounds keep the same time as headless.
TEST(AudioDeviceTest, DeviceAndFailedDeviceKeepTheHeadlessTiming) {
    struct Case {
        const char* _driver;
        bool _hasDevice;
    };
    for (const Case& c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
        SCOPED_TRACE(c._driver);
        setenv("SDL_AUDIODRIVER", c._driver, 1);
        Engine engine;
        AudioSystem audio(engine, AudioSystem::Mode::Device);
        EXPECT_EQ(audio.HasDevice(), c._hasDevice);
        auto clip = Tone(0.5f);
        auto* source = engine.GetWorld().CreateObject("Speaker")->AddComponent<SoundSource>();
        source->_clip = clip.get();
        source->_pitch = 2;
        source->Play();
        source->PlayOneShot(clip.get());
        int frames = 0;
        while (source->IsPlaying() && frames < 1000) {
            source->_volume = 1.0f - float(frames) / 40.0f;  // changes reach the device
            engine.Frame(kFrame);
            ++frames;
        }
        EXPECT_EQ(frames, 15);
    }
    unsetenv("SDL_AUDIODRIVER");
}

namespace {
// Starts the sound of its child while its own object is being switched on, as a manager's
// start-up does with its music.
struct StartsChildSound : Component {
    void Awake() override { GetObject().Find("Music")->GetComponent<SoundSource>()->Play(); }
};
}  // namespace

TEST_F(AudioFixture, ASoundStartedBeforeItsObjectIsSwitchedOnPlaysOnceItIs) {
    auto clip = Tone(0.5f);
    World& world = _engine.GetWorld();
    Object* manager = world.CreateObject("Manager");
    manager->SetActive(false);
    Object* music = world.CreateObject("Music", manager);
    auto* source = music->AddComponent<SoundSource>();
    source->_clip = clip.get();
    manager->AddComponent<StartsChildSound>();
    manager->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());

    // A source whose own object is switched off plays nothing, then or later.
    source->Stop();
    music->SetActive(false);
    source->Play();
    music->SetActive(true);
    EXPECT_FALSE(source->IsPlaying()) << "the request was dropped, not kept for later";
}
