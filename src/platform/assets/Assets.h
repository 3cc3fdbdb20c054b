#pragma once

// Content: the assets and data folders, scene and prefab files.
#include "platform/assets/Paths.h"
#include "platform/assets/SceneLoader.h"
