#pragma once

namespace hh {

// Registers the localization components that scene files may name.
void RegisterLocalizationComponents();

}  // namespace hh
