#pragma once

// The navigation a game component includes: the scene's baked mesh and its path queries.
#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavGeometrySource.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBox.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/NavPathQuery.h"

namespace hh {

// Makes the navigation components nameable in scene files.
void RegisterNavigationComponents();

}  // namespace hh
