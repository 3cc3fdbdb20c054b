#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace hh {

class World;

// How a rewarded advert ended: it could not be shown, the viewer closed it early, or the
// viewer watched it to the end (the only result that earns the reward).
enum class AdResult { Failed, Skipped, Finished };

const char* AdResultName(AdResult result);

// One source of adverts behind the service: the built-in house advert, the fixed answers of
// tests and outside checks, or a real advert network. Providers never call back themselves:
// the service asks them once a frame whether the advert they show is over, so every result
// reaches the game on the main thread, inside the frame loop and never inside `Show`.
class AdProvider {
public:
    virtual ~AdProvider() = default;
    // How the run report names it ("house", "none", "finished" ...).
    virtual std::string_view Name() const = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    // Starts an advert for `placement` in the running scene. Called only when ready and when
    // no other advert of this provider is showing.
    virtual void Show(std::string_view placement, World& world) = 0;
    // Advances the advert shown by `realSeconds` of real time (it runs while the game is
    // frozen); returns its result once it is over, and nothing while it goes on.
    virtual std::optional<AdResult> Update(World& world, float realSeconds) = 0;
    // The scene is going away while an advert shows: forget it without a result.
    virtual void Abandon() {}
};

// The provider a run's `--ads` mode names: "ready" (the house advert), "none" (never ready),
// "failed", "skipped" or "finished" (answered at once); null for any other name.
std::unique_ptr<AdProvider> MakeAdProvider(std::string_view mode);

}  // namespace hh
