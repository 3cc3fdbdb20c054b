#include "app/autoplay/GamesLog.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/GameManagerScript.h"
#include "platform/core/Core.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
// A run without a store (a tool's engine) banks into nothing the log can see.
int64_t Stored(ProgressStore* store, std::string_view key) {
    return store ? store->Read(key) : 0;
}

// The most memory the process has held so far, in KiB, as the system counts it; -1 where the
// system does not say (only Linux's /proc is read).
int64_t PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtoll(line.c_str() + 6, nullptr, 10);
    return -1;
}
nlohmann::json Memory(int64_t kb) {
    return kb >= 0 ? nlohmann::json(kb) : nlohmann::json(nullptr);
}

}  // namespace

GamesLog::GamesLog(Engine& engine) : _engine(engine) {
    _games.reserve(64);
    _engine.Report().AddProvider(this, "games", [this] { return Report(); });
}

GamesLog::~GamesLog() {
    _engine.Report().RemoveProviders(this);
}

void GamesLog::Observe() {
    if (_engine.SceneLoadCount() != _sceneLoads) {
        _sceneLoads = _engine.SceneLoadCount();
        SceneLoaded();
    }
    const Object* object = _manager.Get();
    const auto* manager = object ? object->GetComponent<GameManagerScript>() : nullptr;
    if (!_playing || !manager)
        return;
    Game& game = _games.back();
    // The round whose tally shows is over, whether the player continues or banks.
    game._inTally = manager->State() == GameManagerScript::GameState::Tally;
    game._rounds = manager->Rounds().RoundsEnded() + (game._inTally ? 1 : 0);
    game._killsByWeapons = manager->Tally()._killedZombiesByWeaponsCount;
    game._killsByCar = manager->Tally()._killedZombiesByCarCount;
}

void GamesLog::SceneLoaded() {
    const std::string& scene = _engine.ActiveSceneName();
    if (_playing)
        Finish(_games.back(), scene);
    _playing = false;
    auto* manager = _engine.GetWorld().FindComponent<GameManagerScript>();
    _manager = manager ? &manager->GetObject() : nullptr;
    if (!manager)
        return;
    ProgressStore* store = _engine.Server<ProgressStore>();
    Game game;
    game._map = scene;
    game._moneyAtStart = Stored(store, ProgressKeys::kMoney);
    game._sparesAtStart = Stored(store, ProgressKeys::kSpares);
    _games.push_back(std::move(game));
    _playing = true;
}

void GamesLog::Finish(Game& game, const std::string& nextScene) {
    ProgressStore* store = _engine.Server<ProgressStore>();
    // The tally's To Menu banks the payout on its way to the menu; nothing else does.
    if (game._inTally && nextScene == "Main Menu") {
        game._banked = true;
        game._money = Stored(store, ProgressKeys::kMoney) - game._moneyAtStart;
        game._spares = Stored(store, ProgressKeys::kSpares) - game._sparesAtStart;
        game._end = "banked";
    } else {
        game._end = nextScene == game._map ? "replayed" : "exited";
    }
    game._peakMemoryKb = PeakMemoryKb();
    // One line per game for soak runs (--verbose): a leak shows as a peak that keeps rising.
    Log::Info("game " + std::to_string(_games.size()) + " '" + game._map + "' " + game._end + ": " +
              std::to_string(game._rounds) + " rounds, " + std::to_string(game._killsByWeapons) +
              " kills by weapons, " + std::to_string(game._killsByCar) + " by car, banked " +
              std::to_string(game._money) + " money " + std::to_string(game._spares) +
              " spares; peak memory " + std::to_string(game._peakMemoryKb) + " KiB");
}

nlohmann::json GamesLog::Report() const {
    nlohmann::json games = nlohmann::json::array();
    for (const Game& g : _games) {
        nlohmann::json banked = nullptr;
        if (g._banked)
            banked = {{"money", g._money}, {"spares", g._spares}};
        games.push_back(
            {{"map", g._map},
             {"rounds", g._rounds},
             {"killsByWeapons", g._killsByWeapons},
             {"killsByCar", g._killsByCar},
             {"banked", banked},
             {"end", g._end},
             {"peakMemoryKb", Memory(g._end == "running" ? PeakMemoryKb() : g._peakMemoryKb)}});
    }
    return games;
}

}  // namespace hh
