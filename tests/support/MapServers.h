#pragma once

#include <string>

#include "platform/ads/Ads.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace hh::test {

// Every server a map runs, headless, around one engine, as the game's run sets them up: what a
// test or a benchmark that plays a shipped map stands on. The component types and the assets
// folder are the caller's to set (they are the process's); progress is kept in memory and no
// advert is ever ready.
struct MapServers {
    Engine engine;
    InputSystem input{engine, InputSystem::Mode::Headless};
    PhysicsWorld physics{engine};
    AudioSystem audio{engine, AudioSystem::Mode::Headless};
    Renderer renderer{engine};
    UiSystem ui{engine};
    AdsService ads{engine, MakeAdProvider("none")};
    ProgressStore store{engine};

    MapServers() = default;
    MapServers(const MapServers&) = delete;
    MapServers& operator=(const MapServers&) = delete;
    // The scene's components leave before the servers they talk to.
    ~MapServers() { engine.GetWorld().Clear(false); }

    bool Load(const std::string& map) {
        store.OpenInMemory();
        ui.SetRenderer(&renderer);
        SceneLoader::Install(engine);
        return engine.LoadSceneNow(map);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
};

}  // namespace hh::test
