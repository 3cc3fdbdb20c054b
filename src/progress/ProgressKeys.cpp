#include "progress/ProgressKeys.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Core.h"
#include "platform/store/Store.h"

namespace hh {

std::string ProgressKeys::Build(std::string_view prefix, int32_t id, std::string_view suffix) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    std::string key;
    key.reserve(prefix.size() + size_t(end - digits) + suffix.size());
    key.append(prefix).append(digits, end).append(suffix);
    return key;
}

int32_t ProgressKeys::ReadLevel(ProgressStore& store, std::string_view levelKey) {
    return std::clamp(store.Read(levelKey), 0, kMaxLevel);
}

bool ProgressKeys::ReadFlag(ProgressStore& store, std::string_view flagKey) {
    return store.Read(flagKey) >= 1;
}

int32_t ProgressKeys::ReadId(ProgressStore& store, std::string_view idKey, size_t count) {
    const int32_t id = store.Read(idKey);
    return id >= 0 && size_t(id) < count ? id : 0;
}

bool ProgressKeys::RunFirstTimeInitialization(ProgressStore& store) {
    if (store.Read(kIsFirstTime) != 0)
        return false;
    // Never kept for later nor written key by key: the flag saved without the rest would lose
    // the starting vehicle and weapons for good, since a later start sees the flag and stops.
    ProgressStore::Batch batch(store);
    if (!batch.Holds()) {
        Log::Error(
            "first-run progress: the progress store could not be locked for it, so nothing was "
            "written; the next start tries again");
        return false;
    }
    // Read again with the store held: another game may have done it meanwhile.
    if (store.Read(kIsFirstTime) != 0)
        return false;
    store.Write(kIsFirstTime, 1);
    store.Write(MapResearched(0), 1);
    store.Write(CarPurchased(0), 1);
    store.Write(WeaponPurchased(0), 1);
    store.Write(WeaponPurchased(1), 1);
    store.Write(WeaponPurchased(2), 1);
    store.Write(kUsedCarID, 0);
    store.Write(kUsedWeaponID, 0);
    return true;
}

bool ProgressKeys::Upgrade(ProgressStore& store, std::string_view levelKey, int32_t& newLevel) {
    // The batch holds the store's write lock, so what is checked is what is written over.
    ProgressStore::Batch batch(store);
    const int32_t level = ReadLevel(store, levelKey);
    newLevel = level;
    if (!CanUpgrade(level, store.Read(kSpares)))
        return false;
    newLevel = level + 1;
    store.Write(levelKey, newLevel);
    store.Add(kSpares, -int64_t(newLevel));
    return true;
}

bool ProgressKeys::Purchase(ProgressStore& store, std::string_view flagKey, int32_t price) {
    ProgressStore::Batch batch(store);
    if (price < 0 || ReadFlag(store, flagKey) || store.Read(kMoney) < price)
        return false;
    store.Write(flagKey, 1);
    store.Add(kMoney, -int64_t(price));
    return true;
}

float ProgressKeys::LevelMultiplied(float base, int32_t level) {
    return base + base * (float(level) * kLevelStep);
}

int32_t ProgressKeys::AmmoForLevel(int32_t base, int32_t level) {
    const int64_t factor = int64_t(float(level) * kLevelStep);
    return ProgressStore::Saturate(int64_t(base) + int64_t(base) * factor);
}

}  // namespace hh
