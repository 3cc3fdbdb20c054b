#pragma once

// Sound for game code: clips named in scene files, sources that play a clip, one-shots over
// each other and volume fades, background music, and the sound server the app creates.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/BackgroundMusic.h"
#include "platform/audio/SoundSource.h"

namespace hh {

// Registers the sound components and their field tables; safe to call more than once.
void RegisterAudioComponents();

}  // namespace hh
