#include "app/RegisterComponents.h"

#include "platform/audio/Audio.h"

namespace hh {

void RegisterAllComponents() {
    RegisterAudioComponents();
}

}  // namespace hh
