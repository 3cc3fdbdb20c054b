#pragma once

// The player's settings: kept in the settings file, applied at once to sound and graphics.
#include "platform/settings/PlayerSettings.h"
#include "platform/settings/SettingsFile.h"
