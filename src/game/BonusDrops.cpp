/*
 * Chooses, places and strengthens the bonuses that appear during play, and reports on them. A
 * weapon's id is its index in _game._bonuses, and the same number selects its saved purchase and
 * upgrade levels, so reordering that list would mix up the player's progress. ListActiveBonuses
 * has to run before WaitForBonus can drop anything, because DropBonus draws from the list it
 * builds. Each drop is a copy, and upgrades are applied to the copy alone.
 */
#include "game/BonusDrops.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/BonusControllerScript.h"
#include "game/GameManagerScript.h"
#include "platform/store/Store.h"
#include "player/MeleeScript.h"
#include "player/PlayerControllerScript.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
// Each upgrade level adds this share of the authored value.
constexpr float kLevelGain = 0.4f;
// Drops continue while at most this many counted drops lie about.
constexpr int kMaxBonusesCounted = 4;
// The last two bonuses (health, fuel) are always eligible: they are not weapons.
constexpr size_t kAlwaysEligible = 2;
}  // namespace

void BonusDrops::ListActiveBonuses() {
    ProgressStore& store = _game.Progress();
    const std::vector<Handle<Object>>& bonuses = _game._bonuses;
    const size_t n = bonuses.size();
    // Emptied first, so the list can be rebuilt without duplicates.
    _activeBonusesTemplates.clear();
    // With 10 bonuses, indexes 8 and 9 always pass and 0 to 7 need a purchase. Adding to i instead
    // of subtracting from n keeps the unsigned numbers from wrapping when the list holds fewer
    // than two.
    for (size_t i = 0; i < n; ++i)
        if (i + kAlwaysEligible >= n ||
            ProgressKeys::ReadFlag(store, ProgressKeys::WeaponPurchased(int32_t(i))))
            _activeBonusesTemplates.push_back(bonuses[i]);
}

void BonusDrops::DropStartingWeapon() {
    const int32_t weapon =
        ProgressKeys::ReadId(_game.Progress(), ProgressKeys::kUsedWeaponID, _game._bonuses.size());
    // An id outside the list gives a null source, which is logged below instead of being used as
    // an index.
    const Object* source = weapon >= 0 && size_t(weapon) < _game._bonuses.size()
                               ? _game._bonuses[size_t(weapon)].Get()
                               : nullptr;
    const PlayerControllerScript* player = _game.Player();
    if (!source || !player) {
        Log::Error(_game.GetObject().Path() + ": no bonus template for the starting weapon id " +
                   std::to_string(weapon));
        return;
    }
    // Laid at the player's own position, where the bonus's trigger can hand it over. It is left
    // out of _currentBonusesSpawned.
    Object* copy =
        _game.GetWorld().Instantiate(*source, player->GetTransform().Position(), Quat(1, 0, 0, 0));
    if (MeleeScript* melee = copy->GetComponentInChildren<MeleeScript>()) {
        const int32_t level =
            ProgressKeys::ReadLevel(_game.Progress(), ProgressKeys::WeaponDamage(weapon));
        // Grows by a fixed share of the authored damage for each level, without compounding: 50 at
        // level 2 becomes 50 + 50 * 0.8 = 90.
        melee->_meleeDamage += melee->_meleeDamage * (float(level) * kLevelGain);
    }
}

// Never ends by itself. Each turn draws a new wait, and one that finds too many bonuses lying
// about still counts as a wait.
Routine BonusDrops::WaitForBonus() {
    Random& random = _game.GetEngine().GetRandom();
    for (;;) {
        co_await WaitForSeconds{random.Range(_game._minBonusWaitTime, _game._maxBonusWaitTime)};
        ++_bonusWaits;
        // At a count of 4 a drop still goes ahead and makes it 5; after that nothing falls until
        // RemoveBonus lowers the count.
        if (_currentBonusesSpawned <= kMaxBonusesCounted)
            DropBonus();
        // Gives up at least one frame per turn, whatever the wait bounds are, so the endless loop
        // cannot hold up the game.
        co_await WaitForNextFrame{};
    }
}

void BonusDrops::DropBonus() {
    Vec3 point;
    // The empty list is ruled out before the draw below, which needs at least one entry. Each
    // early return leaves the counters alone, so a failed try is not recorded as a drop.
    if (_activeBonusesTemplates.empty() || !_game.Rounds().FindSpawnPoint(point))
        return;
    Random& random = _game.GetEngine().GetRandom();
    const size_t drawn = size_t(random.Range(0, int(_activeBonusesTemplates.size())));
    const Object* source = _activeBonusesTemplates[drawn].Get();
    // A melee weapon is only ever the starting weapon: drawing one drops nothing this time.
    if (!source || source->CompareTag("Melee"))
        return;
    // Only x and z of the spawn point are used; the copy is placed at height 0.
    Object* copy =
        _game.GetWorld().Instantiate(*source, Vec3(point.x, 0, point.z), Quat(1, 0, 0, 0));
    // The id is looked up from the template, because WeaponIdOf compares addresses and would not
    // find the copy.
    StrengthenBonus(*copy, WeaponIdOf(*source));
    ++_currentBonusesSpawned;
    // Only the first drops have their times kept, as many as the array holds, while _bonusDrops
    // goes on counting.
    if (size_t(_bonusDrops) < _firstBonusDropTimes.size())
        _firstBonusDropTimes[size_t(_bonusDrops)] = _game.GetEngine().GetTime().GameTime();
    ++_bonusDrops;
}

int BonusDrops::WeaponIdOf(const Object& bonusTemplate) const {
    for (size_t i = 0; i < _game._bonuses.size(); ++i)
        if (_game._bonuses[i].Get() == &bonusTemplate)
            return int(i);
    return -1;
}

void BonusDrops::StrengthenBonus(Object& bonus, int weaponId) const {
    BonusControllerScript* content = bonus.GetComponent<BonusControllerScript>();
    if (!content || weaponId < 0)
        return;
    // A dropped weapon takes its own upgrades: the starting melee weapon's levels would leave
    // every firearm as bought.
    ProgressStore& store = _game.Progress();
    const int32_t damage = ProgressKeys::ReadLevel(store, ProgressKeys::WeaponDamage(weaponId));
    const int32_t ammo = ProgressKeys::ReadLevel(store, ProgressKeys::WeaponAmmo(weaponId));
    // Damage of 20 at level 3 becomes 20 + 20 * 1.2 = 44. The template keeps its authored value,
    // so the next copy starts from 20 again.
    content->_bulletsDamage += content->_bulletsDamage * (float(damage) * kLevelGain);
    content->_ammoCount = ProgressKeys::AmmoForLevel(content->_ammoCount, ammo);
}

void BonusDrops::RemoveBonus(int instanceID) {
    // Which bonus went does not matter, only how many lie about; the starting weapon was never
    // counted, so the count stands one below the drops lying about from then on.
    --_currentBonusesSpawned;
}

// Counts what is really in the world, the starting weapon included, unlike _currentBonusesSpawned.
// A taken bonus stays for a tenth of a second before it is destroyed, so it is skipped.
int BonusDrops::BonusesLying() const {
    std::vector<BonusControllerScript*> bonuses;
    _game.GetWorld().FindComponents(bonuses);
    int lying = 0;
    for (const BonusControllerScript* b : bonuses)
        lying += b->IsTaken() ? 0 : 1;
    return lying;
}

nlohmann::json BonusDrops::LyingBonusesReport() const {
    std::vector<BonusControllerScript*> bonuses;
    _game.GetWorld().FindComponents(bonuses);
    nlohmann::json lying = nlohmann::json::array();
    for (const BonusControllerScript* b : bonuses) {
        if (b->IsTaken())
            continue;
        const Vec3 p = b->GetTransform().Position();
        // Tests in the same order as the bonus's GiveTo: a weapon id wins over health, and what
        // remains is called fuel.
        const char* kind = b->_weaponID > 0 ? "weapon" : b->_healthPoints > 0 ? "health" : "fuel";
        lying.push_back({{"name", b->GetObject().Name()},
                         {"kind", kind},
                         {"weaponId", b->_weaponID},
                         {"ammo", b->_ammoCount},
                         {"damage", b->_bulletsDamage},
                         {"shotGap", b->_shotGaps},
                         {"position", {p.x, p.y, p.z}}});
    }
    return lying;
}

nlohmann::json BonusDrops::BonusDropsReport() const {
    nlohmann::json times = nlohmann::json::array();
    // Stops at the smaller of the drop count and the array size, so slots not yet filled are not
    // reported as times.
    for (size_t i = 0; i < std::min(size_t(_bonusDrops), _firstBonusDropTimes.size()); ++i)
        times.push_back(_firstBonusDropTimes[i]);
    return {{"count", _bonusDrops},
            {"waits", _bonusWaits},
            {"firstTimes", times},
            {"waitBounds", {_game._minBonusWaitTime, _game._maxBonusWaitTime}}};
}

}  // namespace hh
