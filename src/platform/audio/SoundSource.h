#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/TweenService.h"

namespace hh {

class AudioClip;
class AudioSystem;

// A sound emitter on a scene object: one main clip that may loop (music, an engine), plus
// one-shot clips played over it and over each other. The audio system keeps each playing
// sound's time, so IsPlaying answers the same with or without a sound device. Sounds run on
// real time: a frozen game (time scale 0) still hears its tally ticks.
class SoundSource : public Component {
public:
    const AudioClip* _clip = nullptr;
    float _volume = 1;  // 0..1; FadeVolume animates it
    bool _loop = false;
    bool _playOnAwake = false;  // play `_clip` whenever the source becomes active
    float _pitch = 1;           // playback rate: 2 plays an octave up and twice as fast
    bool _isMusic = false;      // follows the music level, not the sound level

    static void DeclareFields(FieldTable<SoundSource>& table);

    // Plays `_clip` from its start, replacing the main clip if it was playing. An inactive
    // source plays nothing.
    void Play();
    // Stops the main clip and every one-shot of this source.
    void Stop();
    // True while the main clip or any one-shot of this source is sounding.
    bool IsPlaying() const;
    // Plays `clip` once over whatever this source is playing; `volumeScale` multiplies the
    // source's volume for this sound only.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
    // Seconds into the main clip (wrapped for a loop); 0 when it is not playing.
    float Time() const;

    // Animates `_volume` from where it stands to `target` through the engine's value
    // animations, so the fade eases, carries ids and stops with its object like any other.
    TweenRef FadeVolume(float target, float duration);

    // A level set by game code on top of `_volume` (an engine's load), so that fades and
    // such changes do not overwrite each other.
    void SetGain(float gain) { _gain = gain < 0 ? 0 : gain; }
    float Gain() const { return _gain; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* System() const;

    float _gain = 1;
    int _mainVoice = -1;
    uint32_t _mainSerial = 0;
};

}  // namespace hh
