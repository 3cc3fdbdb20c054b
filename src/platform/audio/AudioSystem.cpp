/*
 * Runs a clock for a fixed pool of voices and mirrors it to the sound device when there is one.
 * Start claims a voice and returns its index with a serial; PollInput then advances positions and
 * frees finished voices, while Render passes on changes of volume, pitch and bus. The voice index
 * doubles as the device's channel number. Voices hold their source by registry id, looked up anew
 * each time, so a source may vanish while its sound plays.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hh {

namespace {
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 4.0f;

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// The lower limit keeps a voice's clock moving forward, so a one-off sound reaches its end even
// when the source asks for pitch 0.
float PitchOf(const SoundSource& s) {
    return std::isfinite(s._pitch) ? Clamp(s._pitch, kMinPitch, kMaxPitch) : 1.0f;
}
SoundSource* ResolveSource(HandleRegistry::Id id) {
    return static_cast<SoundSource*>(static_cast<Component*>(HandleRegistry::Resolve(id)));
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine, Mode mode) : EngineSystem(engine, kKind), _engine(engine) {
    if (mode == Mode::Device)
        _device = AudioDevice::Open(kVoiceCount);
    AddReportSection("audio", [this] {
        // What is sounding, and apart from it what runs silently because its bus is off.
        nlohmann::json playing = nlohmann::json::array();
        nlohmann::json silenced = nlohmann::json::array();
        // A serial other than 0 marks a voice in use, and Start sets the clip along with it, so
        // the name is read without a null check.
        for (const Voice& v : _voices)
            if (v._serial != 0)
                (v._silenced ? silenced : playing).push_back(v._clip->Name());
        return nlohmann::json{{"device", HasDevice()},
                              {"soundsStarted", _soundsStarted},
                              {"playing", playing},
                              {"silenced", silenced},
                              {"musicVolume", _busVolumes[size_t(AudioBus::Music)]},
                              {"soundVolume", _busVolumes[size_t(AudioBus::Sound)]}};
    });
}

AudioSystem::~AudioSystem() {
    // The body runs before the members are destroyed, so the device still exists when Release
    // stops its channels.
    for (int i = 0; i < kVoiceCount; ++i)
        Release(i);
}

// Only stores the level. Voices already playing take it up in the next Render, which works out
// their volume afresh.
void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::isfinite(volume) ? Clamp(volume, 0, 1) : 1.0f;
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
    _busVolumes[size_t(bus)] = std::isfinite(volume) ? Clamp(volume, 0, 1) : 1.0f;
}

float AudioSystem::BusOf(const SoundSource& s) const {
    return _busVolumes[size_t(s._isMusic ? AudioBus::Music : AudioBus::Sound)];
}

int AudioSystem::PlayingVoiceCount() const {
    int n = 0;
    for (const Voice& v : _voices)
        n += v._serial != 0;
    return n;
}

// Multiplies every level that bears on a voice. The product may exceed 1, since the scale goes up
// to 4 and the gain has no upper limit here: volume 0.5 with scale 4 gives 2, which the mixer cuts
// to 1. With the music or sound bus at 0.5 the same voice comes to exactly 1.
float AudioSystem::TargetVolume(const Voice& v, const SoundSource& s) const {
    const float volume = std::isfinite(s._volume) ? Clamp(s._volume, 0, 1) : 0.0f;
    return volume * s.Gain() * v._volumeScale * _masterVolume * BusOf(s);
}

// When every voice is busy the oldest one-off sound gives way (a shot from a second ago
// matters less than the one fired now); looping sounds are never cut for a one-shot.
int AudioSystem::PickVoice() const {
    // Stays -1 when no voice is free and all of them loop; Start then gives up with a warning.
    int oldest = -1;
    for (int i = 0; i < kVoiceCount; ++i) {
        const Voice& v = _voices[size_t(i)];
        if (v._serial == 0)
            return i;
        if (!v._loop && (oldest < 0 || v._serial < _voices[size_t(oldest)]._serial))
            oldest = i;
    }
    return oldest;
}

AudioSystem::VoiceRef AudioSystem::Start(SoundSource& source, const AudioClip& clip, bool loop,
                                         float volumeScale) {
    // An empty clip would end at once, and an empty loop would never advance.
    if (clip.Samples().empty())
        return {};
    const int index = PickVoice();
    if (index < 0) {
        Log::Warning("no free sound voice for '" + clip.Name() + "': every voice loops");
        return {};
    }
    // Does nothing for a free voice. For one taken from an older sound it stops the device channel
    // and clears the slot before the new clip moves in.
    Release(index);
    Voice& v = _voices[size_t(index)];
    v._clip = &clip;
    v._source = source.RegistryId();
    v._serial = _nextSerial++;
    ++_soundsStarted;
    // Serial 0 means a free voice, so the counter skips it when it wraps round.
    if (_nextSerial == 0)
        _nextSerial = 1;
    v._position = 0;
    v._loop = loop;
    v._volumeScale = std::isfinite(volumeScale) ? Clamp(volumeScale, 0, 4) : 1.0f;
    // Needs the volume scale set just above. The volume and rate recorded here are the ones handed
    // to the device, so Render sends nothing until one of them changes.
    v._appliedVolume = TargetVolume(v, source);
    v._appliedRate = PitchOf(source);
    // A sound begun on a bus that is off still takes a voice and keeps time, but its device
    // channel is never started.
    v._silenced = BusOf(source) <= 0;
    if (_device && !v._silenced)
        _device->Start(index, clip, loop, v._appliedRate, v._appliedVolume);
    return {index, v._serial};
}

void AudioSystem::Release(int index) {
    Voice& v = _voices[size_t(index)];
    if (v._serial == 0)
        return;
    // A silenced voice has no channel running: it was either never started there or already
    // stopped by Render. This is tested before the reset below, which clears the flag.
    if (_device && !v._silenced)
        _device->Stop(index);
    // Resetting the serial to 0 frees the slot and also makes every VoiceRef to the old sound
    // stale.
    v = Voice{};
}

void AudioSystem::Stop(VoiceRef voice) {
    if (IsPlaying(voice))
        Release(voice._index);
}

void AudioSystem::StopAll(const SoundSource& source) {
    const HandleRegistry::Id id = source.RegistryId();
    for (int i = 0; i < kVoiceCount; ++i)
        if (_voices[size_t(i)]._serial != 0 && _voices[size_t(i)]._source == id)
            Release(i);
}

// The serial tells a sound from a later one in the same slot. If slot 3 was handed out with serial
// 7 and now holds serial 40, the old reference answers false, so Stop through it cannot cut the
// newer sound.
bool AudioSystem::IsPlaying(VoiceRef voice) const {
    return voice._index >= 0 && voice._index < kVoiceCount && voice._serial != 0 &&
           _voices[size_t(voice._index)]._serial == voice._serial;
}

bool AudioSystem::IsAnyPlaying(const SoundSource& source) const {
    const HandleRegistry::Id id = source.RegistryId();
    for (const Voice& v : _voices)
        if (v._serial != 0 && v._source == id)
            return true;
    return false;
}

float AudioSystem::VoiceTime(VoiceRef voice) const {
    return IsPlaying(voice) ? float(_voices[size_t(voice._index)]._position) : 0.0f;
}

void AudioSystem::PollInput() {
    // Real time: sounds go on while the game is frozen, as the tally and pause screens expect.
    const double dt = _engine.GetTime().UnscaledDeltaTime();
    for (int i = 0; i < kVoiceCount; ++i) {
        Voice& v = _voices[size_t(i)];
        if (v._serial == 0)
            continue;
        const SoundSource* source = ResolveSource(v._source);
        if (!source) {
            // Nobody is left to set the volume or stop the sound, so even a loop ends with its
            // source.
            Release(i);
            continue;
        }
        const double duration = v._clip->Duration();
        // Pitch scales the clock just as it scales the mixer's rate: half a second at pitch 2 uses
        // up one second of clip.
        v._position += dt * PitchOf(*source);
        if (v._position < duration)
            continue;
        // Keeps the overshoot: a 2 second loop at 2.1 goes on at 0.1. The duration is not zero,
        // because Start refuses empty clips.
        if (v._loop)
            v._position = std::fmod(v._position, duration);
        else
            Release(i);
    }
}

void AudioSystem::Render() {
    for (int i = 0; i < kVoiceCount; ++i) {
        Voice& v = _voices[size_t(i)];
        if (v._serial == 0)
            continue;
        const SoundSource* source = ResolveSource(v._source);
        // Left for PollInput or OnSceneUnloaded to free; here there is no source to read levels
        // from.
        if (!source)
            continue;
        // A bus turned off takes its sounds off the device; turned on again, a loop (music,
        // an engine) comes back from its start, while a one-off sound stays silent to its end.
        const bool off = BusOf(*source) <= 0;
        if (off && !v._silenced) {
            v._silenced = true;
            if (_device)
                _device->Stop(i);
        } else if (!off && v._silenced && v._loop) {
            v._silenced = false;
            // The device plays the loop from its first sample again, so the clock goes back to 0
            // with it.
            v._position = 0;
            v._appliedVolume = TargetVolume(v, *source);
            v._appliedRate = PitchOf(*source);
            if (_device)
                _device->Start(i, *v._clip, true, v._appliedRate, v._appliedVolume);
        }
        if (!_device || v._silenced)
            continue;
        const float volume = TargetVolume(v, *source);
        // Sending only changes spares the device's lock, which each call takes and the audio
        // callback also needs.
        if (volume != v._appliedVolume) {
            v._appliedVolume = volume;
            _device->SetVolume(i, volume);
        }
        const float rate = PitchOf(*source);
        if (rate != v._appliedRate) {
            v._appliedRate = rate;
            _device->SetRate(i, rate);
        }
    }
}

void AudioSystem::OnSceneUnloaded() {
    // A source kept across the load keeps its sounds; those of discarded sources end here.
    for (int i = 0; i < kVoiceCount; ++i)
        if (_voices[size_t(i)]._serial != 0 && !ResolveSource(_voices[size_t(i)]._source))
            Release(i);
}

}  // namespace hh
