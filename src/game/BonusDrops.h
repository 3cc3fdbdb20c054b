#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/Core.h"

namespace hh {

class GameManagerScript;

// The bonus drops of a map game, a part of GameManagerScript: which of the map's bonuses may
// drop (the weapons bought, health and fuel always), the starting weapon at the player's feet,
// the drops at random moments on "Spawnable" ground, each with its weapon's upgrades, and the
// count of those lying about.
class BonusDrops {
public:
    explicit BonusDrops(GameManagerScript& game) : _game(game) {}
    BonusDrops(const BonusDrops&) = delete;
    BonusDrops& operator=(const BonusDrops&) = delete;

    int _currentBonusesSpawned = 0;
    std::vector<Handle<Object>> _activeBonusesTemplates;

    void ListActiveBonuses();
    void DropStartingWeapon();
    Routine WaitForBonus();
    // A bonus was picked up (the starting weapon too); `instanceID` is not used.
    void RemoveBonus(int instanceID);
    // Bonuses in the level that nobody has picked up yet, for the run report.
    int BonusesLying() const;
    // Each of them with what it holds and where it lies, and the drops so far with the game
    // times of the first few, for the run report.
    nlohmann::json LyingBonusesReport() const;
    nlohmann::json BonusDropsReport() const;

private:
    void DropBonus();
    int WeaponIdOf(const Object& bonusTemplate) const;
    void StrengthenBonus(Object& bonus, int weaponId) const;

    GameManagerScript& _game;
    int _bonusWaits = 0;
    int _bonusDrops = 0;
    std::array<float, 8> _firstBonusDropTimes{};
};

}  // namespace hh
