#pragma once

// The persistent progress store, as game code includes it.
#include "platform/store/ProgressStore.h"
