#include "localization/RegisterLocalizationComponents.h"

#include "localization/LocalizationManager.h"

namespace hh {

void RegisterLocalizationComponents() {
    ComponentRegistry::Instance().Register<LocalizationManager>(
        "LocalizationManager", &LocalizationManager::DeclareFields);
}

}  // namespace hh
