#pragma once

// The engine core a game component includes: objects, components, the frame clock, timed
// routines, value animations, random numbers and the log.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/FileRead.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/OutputFile.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/RunReport.h"
#include "platform/core/SceneRef.h"
#include "platform/core/Time.h"
#include "platform/core/TweenService.h"
#include "platform/core/World.h"
