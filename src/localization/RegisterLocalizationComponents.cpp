/*
 * Adds LocalizationManager to the single ComponentRegistry under its text name, passing
 * DeclareFields along as its field table function.
 */
#include "localization/RegisterLocalizationComponents.h"

#include "localization/LocalizationManager.h"
#include "platform/core/ComponentType.h"

namespace hh {

void RegisterLocalizationComponents() {
    ComponentRegistry::Instance().Register<LocalizationManager>(
        "LocalizationManager", &LocalizationManager::DeclareFields);
}

}  // namespace hh
