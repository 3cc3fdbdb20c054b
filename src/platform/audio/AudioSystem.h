#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/HandleRegistry.h"

namespace hh {

class AudioClip;
class AudioDevice;
class Engine;
class SoundSource;

// The two levels a player sets: music, and every other sound.
enum class AudioBus : uint8_t { Sound, Music };

// The sound server. It owns a fixed pool of voices (one playing clip each) and keeps every
// voice's time itself, from the engine's real frame time, so a run without a device (headless,
// or a machine without sound) answers IsPlaying exactly as a run with one. With a device the
// voices are mixed by our own mixer in SDL's audio callback, one mixer channel per voice.
class AudioSystem : public EngineSystem {
public:
    enum class Mode { Device, Headless };
    static constexpr int kVoiceCount = 32;

    // Device mode opens the default sound device; if that fails it logs one line and keeps
    // the headless clock. The app adds the system to the engine in its place among the
    // others; it leaves the engine when destroyed, so it must not outlive the engine.
    static constexpr ServerKind kKind = ServerKind::Audio;

    AudioSystem(Engine& engine, Mode mode);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool HasDevice() const { return _device != nullptr; }
    void SetMasterVolume(float volume);
    // A bus at 0 is off: its sounds keep their time (the game is the same with or without
    // them) but none reaches the device, and a looping one starts again when the bus is raised.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return _busVolumes[size_t(bus)]; }
    int PlayingVoiceCount() const;
    // Sounds started since the system was made (main clips and one-shots).
    uint64_t SoundsStarted() const { return _soundsStarted; }

    // Advances every voice by the frame's real time and retires the finished ones.
    void PollInput() override;
    // Hands volume and pitch changes of this frame (fades, engine load) to the device.
    void Render() override;
    void OnSceneUnloaded() override;

    // Used by SoundSource.
    struct VoiceRef {
        int _index = -1;
        uint32_t _serial = 0;
    };
    VoiceRef Start(SoundSource& source, const AudioClip& clip, bool loop, float volumeScale);
    void Stop(VoiceRef voice);
    void StopAll(const SoundSource& source);
    bool IsPlaying(VoiceRef voice) const;
    bool IsAnyPlaying(const SoundSource& source) const;
    float VoiceTime(VoiceRef voice) const;

private:
    struct Voice {
        const AudioClip* _clip = nullptr;
        HandleRegistry::Id _source;
        uint32_t _serial = 0;  // 0: free
        double _position = 0;  // seconds into the clip
        float _volumeScale = 1;
        float _appliedVolume = -1;
        float _appliedRate = -1;
        bool _loop = false;
        bool _silenced = false;  // kept off the device while its bus is off
    };
    int PickVoice() const;
    void Release(int index);
    float TargetVolume(const Voice& v, const SoundSource& s) const;
    float BusOf(const SoundSource& s) const;

    Engine& _engine;
    std::unique_ptr<AudioDevice> _device;
    std::array<Voice, kVoiceCount> _voices{};
    uint32_t _nextSerial = 1;
    uint64_t _soundsStarted = 0;
    float _masterVolume = 1;
    std::array<float, 2> _busVolumes{1, 1};
};

}  // namespace hh
