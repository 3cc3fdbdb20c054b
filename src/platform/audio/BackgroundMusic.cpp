/*
 * Picks a random track, hands it to the SoundSource on the same object and fades it in from
 * silence, either from the Start hook or on a direct call.
 */
#include "platform/audio/BackgroundMusic.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hh {

void BackgroundMusic::DeclareFields(FieldTable<BackgroundMusic>& table) {
    table.Field("_tracks", &BackgroundMusic::_tracks)
        .Field("_volume", &BackgroundMusic::_volume)
        .Field("_fadeSeconds", &BackgroundMusic::_fadeSeconds)
        .Field("_playOnStart", &BackgroundMusic::_playOnStart);
}

void BackgroundMusic::Start() {
    if (_playOnStart)
        PlayRandomTrack();
}

int BackgroundMusic::PlayRandomTrack() {
    SoundSource* source = GetObject().GetComponent<SoundSource>();
    if (!source) {
        Log::Error("BackgroundMusic on '" + GetObject().Path() + "' needs a SoundSource");
        return -1;
    }
    if (_tracks.empty())
        return -1;
    const int index = GetEngine().GetRandom().Range(0, int(_tracks.size()));
    // A null entry ends the call without a second draw; like the other early exits it leaves the
    // source and _current as they were.
    if (!_tracks[size_t(index)])
        return -1;
    // An earlier fade still running would keep writing _volume against the new one.
    GetEngine().Tweens().Kill(*source);
    source->_clip = _tracks[size_t(index)];
    source->_loop = true;
    source->_volume = 0;
    source->Play();
    source->FadeVolume(_volume, _fadeSeconds);
    _current = index;
    return index;
}

}  // namespace hh
