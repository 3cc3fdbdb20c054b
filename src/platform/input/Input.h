#pragma once

// STAND-IN written by the canvas work while the input system is built elsewhere: exactly the
// agreed public API, no SDL. Replace this folder wholesale with the real input system.
#include "platform/input/InputSystem.h"
