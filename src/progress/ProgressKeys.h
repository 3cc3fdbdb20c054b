#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hh {

class ProgressStore;

// Every key of the player's progress, in one place: the plain keys as constants and the built
// ones as prefix + decimal id + suffix ("Car_" + 0 + "_IsPurchased"). Game code never spells a
// key by hand, so a typo cannot silently read 0 for ever. A key never written reads 0, and that
// is every default there is.
class ProgressKeys {
public:
    static constexpr std::string_view kIsFirstTime = "IsFirstTime";
    static constexpr std::string_view kUsedCarID = "UsedCarID";
    static constexpr std::string_view kUsedWeaponID = "UsedWeaponID";
    static constexpr std::string_view kMoney = "Money";
    static constexpr std::string_view kSpares = "Spares";
    // The first-run hints the player has done: kHintMove | kHintAim | kHintDrive. Written when
    // a hint is done, so at most once per hint for the life of an install.
    static constexpr std::string_view kHintsDone = "HintsDone";
    static constexpr int32_t kHintMove = 1, kHintAim = 2, kHintDrive = 4;
    static constexpr int32_t kAllHints = kHintMove | kHintAim | kHintDrive;

    static constexpr std::string_view kMapPrefix = "IsMap_";
    static constexpr std::string_view kCarPrefix = "Car_";
    static constexpr std::string_view kWeaponPrefix = "Weapon_";
    static constexpr std::string_view kResearchedSuffix = "_Researched";
    static constexpr std::string_view kPurchasedSuffix = "_IsPurchased";
    static constexpr std::string_view kSpeedSuffix = "_Speed";
    static constexpr std::string_view kFuelSuffix = "_Fuel";
    static constexpr std::string_view kDamageSuffix = "_Damage";
    static constexpr std::string_view kAmmoSuffix = "_Ammo";

    // Prefix, the decimal digits of `id` (ids are indices, never negative), suffix.
    static std::string Build(std::string_view prefix, int32_t id, std::string_view suffix);

    static std::string MapResearched(int32_t mapId) {
        return Build(kMapPrefix, mapId, kResearchedSuffix);
    }
    static std::string CarPurchased(int32_t carId) {
        return Build(kCarPrefix, carId, kPurchasedSuffix);
    }
    static std::string CarSpeed(int32_t carId) { return Build(kCarPrefix, carId, kSpeedSuffix); }
    static std::string CarFuel(int32_t carId) { return Build(kCarPrefix, carId, kFuelSuffix); }
    static std::string WeaponPurchased(int32_t weaponId) {
        return Build(kWeaponPrefix, weaponId, kPurchasedSuffix);
    }
    static std::string WeaponDamage(int32_t weaponId) {
        return Build(kWeaponPrefix, weaponId, kDamageSuffix);
    }
    static std::string WeaponAmmo(int32_t weaponId) {
        return Build(kWeaponPrefix, weaponId, kAmmoSuffix);
    }

    // Runs at every start of the menu: on a fresh install ("IsFirstTime" reads 0) it unlocks
    // map 0, gives vehicle 0 and weapons 0 to 2, and selects vehicle 0 and weapon 0; afterwards
    // it changes nothing. The eight writes land together or not at all, so a run killed half-way
    // cannot leave the flag set without the starting vehicle and weapons; a store locked by
    // another program gets none of them (one error line) and the next start tries again.
    // Returns whether it wrote anything.
    static bool RunFirstTimeInitialization(ProgressStore& store);

    // Stored values are read through these before any use: a store edited by hand (or a bug of
    // an old build) may hold anything, and out-of-range numbers must reach neither prices nor
    // the game. A level reads clamped to 0..kMaxLevel; a flag clamped to 0/1, so 2 is set and
    // -1 is not; an id outside 0..count-1 reads as 0, the first entry, which every player owns.
    static int32_t ReadLevel(ProgressStore& store, std::string_view levelKey);
    static bool ReadFlag(ProgressStore& store, std::string_view flagKey);
    static int32_t ReadId(ProgressStore& store, std::string_view idKey, size_t count);

    // Upgrade levels run from 0 to kMaxLevel; raising level L costs L + 1 spares.
    static constexpr int32_t kMaxLevel = 5;
    static int32_t UpgradeCost(int32_t level) { return level + 1; }
    static bool CanUpgrade(int32_t level, int32_t spares) {
        return level < kMaxLevel && spares >= UpgradeCost(level);
    }
    // Raises the level under `levelKey` by one and pays for it from "Spares" (the level first,
    // then the spares, both in one batch, the checks inside it). False, with nothing written,
    // when the level is at the cap or the spares do not cover it. `newLevel` receives the
    // level reached.
    static bool Upgrade(ProgressStore& store, std::string_view levelKey, int32_t& newLevel);

    // Buys what `flagKey` marks as owned (a map's research, a vehicle, a weapon) for `price`
    // money: the flag and "Money" are written in one batch. False, with nothing written, when
    // the flag is set already, "Money" is below the price or the price is negative; the
    // caller's buttons may have promised otherwise (two presses in one frame, a stale page).
    static bool Purchase(ProgressStore& store, std::string_view flagKey, int32_t price);

    // The strength of an upgrade level: base + base * (level * 0.4), all in single precision.
    static float LevelMultiplied(float base, int32_t level);
    // An ammunition count raised by its level: the level factor is truncated to a whole number
    // first, so levels 1 and 2 add nothing, 3 and 4 double the count and 5 triples it.
    static int32_t AmmoForLevel(int32_t base, int32_t level);

    static constexpr float kLevelStep = 0.4f;
};

}  // namespace hh
