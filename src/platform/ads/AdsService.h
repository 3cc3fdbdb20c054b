#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdProvider.h"
#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

namespace hh {

class Engine;

// The rewarded-advert server: is an advert ready for a placement, show one, and hand its
// result to whoever asked, on the main thread, from the frame loop. A real advert network
// plugs in as another AdProvider. A result whose asker is gone (its component destroyed,
// its scene unloaded) is counted and dropped, never delivered.
class AdsService : public EngineSystem {
public:
    static constexpr ServerKind kKind = ServerKind::Ads;
    using ResultCallback = std::function<void(AdResult)>;

    AdsService(Engine& engine, std::unique_ptr<AdProvider> provider);
    ~AdsService() override;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    AdProvider& Provider() const { return *_provider; }

    // False while another advert shows.
    bool IsReady(std::string_view placement) const;
    // Shows an advert if one is ready; `onResult` is called once, later, unless `asker` has
    // been destroyed by then. Returns whether an advert started.
    bool Show(std::string_view placement, const Component& asker, ResultCallback onResult);
    bool IsShowing() const { return _showing; }

    struct Counts {
        uint64_t _shown = 0, _finished = 0, _skipped = 0, _failed = 0, _dropped = 0;
    };
    const Counts& GetCounts() const { return _counts; }

    // Advances the advert on real time and delivers its result.
    void PollInput() override;
    void OnSceneUnloaded() override;

private:
    void Count(AdResult result);

    Engine& _engine;
    std::unique_ptr<AdProvider> _provider;
    Handle<Component> _asker;
    ResultCallback _onResult;
    bool _showing = false;
    Counts _counts;
};

}  // namespace hh
