/*
 * Connects the menu to the parts of the engine that find things by text. The component type and
 * its button operations are registered under fixed strings, and the progress store is given report
 * sections whose callbacks read it on demand.
 */
#include "menu/RegisterMenuComponents.h"

#include <nlohmann/json.hpp>

#include "menu/MenuManagerScript.h"
#include "platform/core/ComponentType.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"

namespace hh {

void RegisterMenuComponents() {
    ComponentRegistry::Instance().Register<MenuManagerScript>("MenuManagerScript",
                                                              &MenuManagerScript::DeclareFields);
    // The garage's and the armoury's canvas buttons are bound to these.
    using M = MenuManagerScript;
    UiOperations::Register<M>("CheckVehiclePage", &M::CheckVehiclePage);
    UiOperations::Register<M>("SwitchVehiclePages", &M::SwitchVehiclePages);
    UiOperations::Register<M>("BuySelectVehicle", &M::BuySelectVehicle);
    UiOperations::Register<M>("UpgradeVehicle", &M::UpgradeVehicle);
    UiOperations::Register<M>("ExitVehicleSelectorMenu", &M::ExitVehicleSelectorMenu);
    UiOperations::Register<M>("CheckWeaponPage", &M::CheckWeaponPage);
    UiOperations::Register<M>("SwitchWeaponPages", &M::SwitchWeaponPages);
    UiOperations::Register<M>("BuySelectWeapon", &M::BuySelectWeapon);
    UiOperations::Register<M>("UpgradeWeapon", &M::UpgradeWeapon);
    UiOperations::Register<M>("ExitWeaponSelectorMenu", &M::ExitWeaponSelectorMenu);
    // These two serve the quit question. AnswerQuit takes a bool, so one operation covers both
    // answers: true requests the quit and leaves the window up, false closes it.
    UiOperations::Register<M>("AskToQuit", &M::AskToQuit);
    UiOperations::Register<M>("AnswerQuit", &M::AnswerQuit);
}

// The callbacks keep a reference to the store rather than copied values, so each reports the
// balance at the moment it is called. The store must therefore outlive them.
void ReportProgress(ProgressStore& store) {
    store.AddReportSection("money",
                           [&store] { return nlohmann::json(store.Read(ProgressKeys::kMoney)); });
    store.AddReportSection("spares",
                           [&store] { return nlohmann::json(store.Read(ProgressKeys::kSpares)); });
    store.AddReportSection("store", [&store] {
        return nlohmann::json{{"persistent", store.IsPersistent()},
                              {"lockWaits", store.LockWaits()}};
    });
}

}  // namespace hh
