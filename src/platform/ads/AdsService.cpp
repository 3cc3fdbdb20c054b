/*
 * Runs one rewarded advert at a time and hands its result to the component that asked. Show keeps
 * the asker and its callback and starts the provider; PollInput then asks the provider for a
 * result, counts it and calls back if the asker still exists. Unloading the scene forgets a
 * pending request without calling back.
 */
#include "platform/ads/AdsService.h"

#include <nlohmann/json.hpp>

#include "platform/ads/FixedAnswerAdProvider.h"
#include "platform/ads/HouseAdvertProvider.h"
#include "platform/core/Core.h"

namespace hh {

const char* AdResultName(AdResult result) {
    switch (result) {
        case AdResult::Failed:
            return "failed";
        case AdResult::Skipped:
            return "skipped";
        case AdResult::Finished:
            return "finished";
    }
    return "failed";
}

std::unique_ptr<AdProvider> MakeAdProvider(std::string_view mode) {
    if (mode == "ready")
        return std::make_unique<HouseAdvertProvider>();
    if (mode == "none")
        return std::make_unique<FixedAnswerAdProvider>(std::nullopt);
    // The mode strings are the result names themselves: "skipped" matches on the second pass and
    // gives a provider built with Skipped. Changing a name in AdResultName changes the accepted
    // mode too.
    for (AdResult r : {AdResult::Failed, AdResult::Skipped, AdResult::Finished})
        if (mode == AdResultName(r))
            return std::make_unique<FixedAnswerAdProvider>(r);
    return nullptr;
}

AdsService::AdsService(Engine& engine, std::unique_ptr<AdProvider> provider)
    : EngineSystem(engine, kKind), _engine(engine), _provider(std::move(provider)) {
    AddReportSection("ads", [this] {
        return nlohmann::json{{"provider", std::string(_provider->Name())},
                              {"shown", _counts._shown},
                              {"finished", _counts._finished},
                              {"skipped", _counts._skipped},
                              {"failed", _counts._failed}};
    });
}

AdsService::~AdsService() {}

bool AdsService::IsReady(std::string_view placement) const {
    return !_showing && _provider->IsReady(placement);
}

bool AdsService::Show(std::string_view placement, const Component& asker, ResultCallback onResult) {
    // On false the callback is discarded and will not run, so the caller must handle the refusal
    // itself.
    if (!IsReady(placement))
        return false;
    _asker = Handle<Component>(const_cast<Component*>(&asker));
    _onResult = std::move(onResult);
    _showing = true;
    ++_counts._shown;
    _provider->Show(placement, _engine.GetWorld());
    return true;
}

void AdsService::PollInput() {
    if (!_showing)
        return;
    // Unscaled time keeps the advert advancing while the game's time is frozen.
    const float realSeconds = _engine.GetTime().UnscaledDeltaTime();
    const std::optional<AdResult> result = _provider->Update(_engine.GetWorld(), realSeconds);
    if (!result)
        return;
    _showing = false;
    Count(*result);
    // Taken out first: the callback may ask for the next advert at once.
    ResultCallback onResult = std::move(_onResult);
    _onResult = nullptr;
    // The result is already counted here, so an advert whose asker has gone adds to both its
    // result's count and _dropped.
    if (_asker.Get() && onResult)
        onResult(*result);
    else
        ++_counts._dropped;
    _asker = {};
}

void AdsService::OnSceneUnloaded() {
    if (_showing) {
        _provider->Abandon();
        // This advert was counted as shown but gets no result, so shown can exceed finished,
        // skipped and failed together.
        ++_counts._dropped;
    }
    _showing = false;
    _onResult = nullptr;
    _asker = {};
}

void AdsService::Count(AdResult result) {
    switch (result) {
        case AdResult::Finished:
            ++_counts._finished;
            break;
        case AdResult::Skipped:
            ++_counts._skipped;
            break;
        case AdResult::Failed:
            ++_counts._failed;
            break;
    }
}

}  // namespace hh
