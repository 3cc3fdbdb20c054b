#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Handle.h"

namespace hh {

class Engine;
class GameManagerScript;

// One entry per map game of the run, kept across scene loads, for the report's `games`: the
// map, the rounds ended, the kills by weapons and by car, what was banked and how the game
// ended ("banked", "exited", "replayed", or "running" for the game the run stopped in), and the
// process's peak memory when it ended, for soak runs. It
// watches the game from outside after every frame, whoever plays (the bot, a person, a
// replay), and changes nothing.
class GamesLog {
public:
    explicit GamesLog(Engine& engine);
    ~GamesLog();
    GamesLog(const GamesLog&) = delete;
    GamesLog& operator=(const GamesLog&) = delete;

    // After each frame.
    void Observe();
    nlohmann::json Report() const;

private:
    struct Game {
        std::string _map;
        int _rounds = 0;
        int _killsByWeapons = 0;
        int _killsByCar = 0;
        bool _inTally = false;  // the last frame showed the round-end tally
        int64_t _moneyAtStart = 0, _sparesAtStart = 0;
        bool _banked = false;
        int64_t _money = 0, _spares = 0;
        std::string _end = "running";
        int64_t _peakMemoryKb = -1;  // when the game ended
    };
    void SceneLoaded();
    void Finish(Game& game, const std::string& nextScene);

    Engine& _engine;
    int _sceneLoads = -1;
    Handle<class Object> _manager;
    std::vector<Game> _games;
    bool _playing = false;  // the last entry is a game still going
};

}  // namespace hh
