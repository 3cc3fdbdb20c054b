#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"

namespace hh {

class AudioClip;

// Background music: one track picked at random from a list, looped on the sound source of the
// same object and faded in. A scene that wants music at start sets `_playOnStart`; a menu may
// instead call PlayRandomTrack itself when it is ready.
class BackgroundMusic : public Component {
public:
    std::vector<const AudioClip*> _tracks;
    float _volume = 0.2f;  // the level the fade-in ends at
    float _fadeSeconds = 2;
    bool _playOnStart = true;

    static void DeclareFields(FieldTable<BackgroundMusic>& table);

    // Starts a uniformly chosen track from silence and fades it to `_volume`. Returns the index
    // of the track, or -1 when there is none to play (no tracks, or no sound source).
    int PlayRandomTrack();
    int CurrentTrack() const { return _current; }

protected:
    void Start() override;

private:
    int _current = -1;
};

}  // namespace hh
