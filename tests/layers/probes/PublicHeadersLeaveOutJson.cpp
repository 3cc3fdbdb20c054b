// Every folder's public header, as game code includes them, leaves the JSON library out (it
// names the document type only): a small component compiles without it.
#include "platform/ads/Ads.h"
#include "platform/animation/Animation.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "a public header includes <nlohmann/json.hpp>; include <nlohmann/json_fwd.hpp> there instead"
#endif

int ProbeJsonFree() {
    return 0;
}
