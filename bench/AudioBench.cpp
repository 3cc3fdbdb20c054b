#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Core.h"

using namespace hh;

// A firefight's sound: music, a dozen engine and ambience loops, and a shot fired every frame
// (the voice pool stealing the oldest shot once it is full), headless.
static void BM_AudioFrameInAFirefight(benchmark::State& state) {
    Engine engine;
    AudioSystem audio(engine, AudioSystem::Mode::Headless);
    auto loop = std::make_unique<AudioClip>("loop", std::vector<int16_t>(44100, 100), 44100);
    auto shot = std::make_unique<AudioClip>("shot", std::vector<int16_t>(22050, 100), 44100);
    std::vector<SoundSource*> sources;
    for (int i = 0; i < 12; ++i) {
        auto* s = engine.GetWorld().CreateObject("Loop")->AddComponent<SoundSource>();
        s->_clip = loop.get();
        s->_loop = true;
        s->Play();
        sources.push_back(s);
    }
    auto* gun = engine.GetWorld().CreateObject("Gun")->AddComponent<SoundSource>();
    for (int i = 0; i < 120; ++i) {  // reach the steady state first
        gun->PlayOneShot(shot.get());
        engine.Frame(1.0 / 60.0);
    }
    const std::size_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        gun->PlayOneShot(shot.get());
        benchmark::DoNotOptimize(gun->IsPlaying());
        engine.Frame(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs/frame"] =
        double(bench::AllocationCount() - before) / double(frames > 0 ? frames : 1);
    state.counters["voices"] = audio.PlayingVoiceCount();
}
BENCHMARK(BM_AudioFrameInAFirefight);

// What the sound device's callback costs: every voice of the pool playing at its own pitch,
// mixed into one 1024-frame buffer, as SDL asks for it about 43 times a second.
static void BM_AudioMixerFullPool(benchmark::State& state) {
    constexpr int kFrames = 1024;
    AudioMixer mixer(AudioSystem::kVoiceCount, 44100);
    std::vector<int16_t> clip(44100);
    for (size_t i = 0; i < clip.size(); ++i)
        clip[i] = int16_t((i * 37) % 2000);
    for (int c = 0; c < AudioSystem::kVoiceCount; ++c)
        mixer.Start(c, clip.data(), clip.size(), 22050, true, 0.5f + 0.05f * float(c), 0.5f);
    std::vector<int16_t> out(size_t(kFrames) * 2);
    const std::size_t before = bench::AllocationCount();
    int64_t buffers = 0;
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        ++buffers;
    }
    state.counters["allocs/buffer"] =
        double(bench::AllocationCount() - before) / double(buffers > 0 ? buffers : 1);
    state.SetItemsProcessed(buffers * kFrames);
}
BENCHMARK(BM_AudioMixerFullPool);
