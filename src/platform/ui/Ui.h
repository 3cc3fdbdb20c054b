#pragma once

// The screen-space interface a game component includes: canvas, rect layout, images, texts,
// buttons and their bindable operations, masks, panel groups, on-screen sticks and hold
// buttons, their value animations, and the system that lays them out, routes taps and draws.
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOperations.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace hh {
// Makes the canvas components known to scene files by name.
void RegisterUiComponents();
}  // namespace hh
