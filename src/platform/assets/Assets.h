#pragma once

// Content: the assets, data and settings folders, scene and prefab files.
#include "platform/assets/Paths.h"
#include "platform/assets/SceneLoader.h"
#include "platform/assets/UserFolders.h"
