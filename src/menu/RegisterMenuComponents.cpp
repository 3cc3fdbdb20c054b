#include "menu/RegisterMenuComponents.h"

#include "menu/MenuManagerScript.h"
#include "menu/ProgressKeys.h"
#include "platform/store/Store.h"

namespace hh {

namespace {
const char kReportOwner = 0;
}

void RegisterMenuComponents() {
    ComponentRegistry::Instance().Register<MenuManagerScript>("MenuManagerScript",
                                                              &MenuManagerScript::DeclareFields);
    RunReport::RemoveProviders(&kReportOwner);
    RunReport::AddProvider(&kReportOwner, "money", [] {
        return nlohmann::json(ProgressStore::Instance().Read(ProgressKeys::kMoney));
    });
    RunReport::AddProvider(&kReportOwner, "spares", [] {
        return nlohmann::json(ProgressStore::Instance().Read(ProgressKeys::kSpares));
    });
}

}  // namespace hh
