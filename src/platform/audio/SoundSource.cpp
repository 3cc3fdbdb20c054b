/*
 * Turns the calls on a scene object's sound component into voices of the audio system. Only the
 * main clip's voice is remembered, as index and serial; one-shots are found again by the source's
 * registry id. Enabling may start the main clip, and disabling or destroying the source ends all
 * its sounds.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace hh {

namespace {
// The target comes in untyped and goes through Component before the cast down to SoundSource.
// Clamping keeps `_volume` in range, so a fade aimed at 1.5 levels off at 1.
void ApplyVolume(void* target, const float* values, const float*) {
    static_cast<SoundSource*>(static_cast<Component*>(target))->_volume =
        std::clamp(values[0], 0.0f, 1.0f);
}
}  // namespace

void SoundSource::DeclareFields(FieldTable<SoundSource>& table) {
    table.Field("_clip", &SoundSource::_clip)
        .Field("_volume", &SoundSource::_volume)
        .Field("_loop", &SoundSource::_loop)
        .Field("_playOnAwake", &SoundSource::_playOnAwake)
        .Field("_pitch", &SoundSource::_pitch)
        .Field("_isMusic", &SoundSource::_isMusic);
}

AudioSystem* SoundSource::System() const {
    // A world run without a sound server (tools, some tests) simply stays quiet.
    return GetEngine().Server<AudioSystem>();
}

void SoundSource::Play() {
    AudioSystem* system = System();
    if (!system)
        return;
    // Ends the main clip only, so one-shots ring on. It comes before the checks below, so Play
    // without a clip still silences the old one.
    system->Stop({_mainVoice, _mainSerial});
    _mainVoice = -1;
    _mainSerial = 0;
    if (!_clip || !IsActiveAndEnabled())
        return;
    // May be an empty reference (-1 and 0) when the clip has no samples or no voice is free; Time
    // then answers 0.
    const AudioSystem::VoiceRef voice = system->Start(*this, *_clip, _loop, 1.0f);
    _mainVoice = voice._index;
    _mainSerial = voice._serial;
}

void SoundSource::Stop() {
    if (AudioSystem* system = System())
        system->StopAll(*this);
    _mainVoice = -1;
    _mainSerial = 0;
}

bool SoundSource::IsPlaying() const {
    const AudioSystem* system = System();
    return system && system->IsAnyPlaying(*this);
}

void SoundSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled())
        return;
    // The returned reference is dropped: Time ignores one-shots, while Stop and IsPlaying still
    // reach them by source id.
    if (AudioSystem* system = System())
        system->Start(*this, *clip, false, volumeScale);
}

float SoundSource::Time() const {
    const AudioSystem* system = System();
    return system ? system->VoiceTime({_mainVoice, _mainSerial}) : 0.0f;
}

// Each step of the fade writes `_volume`; a playing voice follows when the audio system next
// renders.
TweenRef SoundSource::FadeVolume(float target, float duration) {
    const float from = _volume;
    return GetEngine().Tweens().Custom(RegistryId(), GetObject().RegistryId(), 1, &from, &target,
                                       duration, ApplyVolume);
}

void SoundSource::OnEnable() {
    if (_playOnAwake)
        Play();
}

void SoundSource::OnDisable() {
    Stop();
}

void SoundSource::OnDestroy() {
    Stop();
}

}  // namespace hh
