#include "menu/RegisterMenuComponents.h"

#include "menu/MenuManagerScript.h"
#include "menu/ProgressKeys.h"
#include "platform/store/Store.h"

namespace hh {

void RegisterMenuComponents() {
    ComponentRegistry::Instance().Register<MenuManagerScript>("MenuManagerScript",
                                                              &MenuManagerScript::DeclareFields);
}

void ReportProgress(ProgressStore& store) {
    RunReport::RemoveProviders(&store);
    RunReport::AddProvider(&store, "money",
                           [&store] { return nlohmann::json(store.Read(ProgressKeys::kMoney)); });
    RunReport::AddProvider(&store, "spares",
                           [&store] { return nlohmann::json(store.Read(ProgressKeys::kSpares)); });
}

}  // namespace hh
