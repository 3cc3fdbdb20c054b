/*
 * Enters both sound components in the component registry under their type names, each with the
 * function that declares its fields.
 */
#include "platform/audio/Audio.h"
#include "platform/core/ComponentType.h"

namespace hh {

void RegisterAudioComponents() {
    ComponentRegistry::Instance().Register<SoundSource>("SoundSource", &SoundSource::DeclareFields);
    ComponentRegistry::Instance().Register<BackgroundMusic>("BackgroundMusic",
                                                            &BackgroundMusic::DeclareFields);
}

}  // namespace hh
