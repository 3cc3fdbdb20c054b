#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"

namespace hh {

// One alpha and one interactable switch for a whole panel, multiplied into everything under it.
class CanvasGroup : public Component {
public:
    static void DeclareFields(FieldTable<CanvasGroup>& table);
    float _alpha = 1;
    bool _interactable = true;    // buttons under it can be pressed
    bool _blocksRaycasts = true;  // false: taps go through it as if it were not there
};

}  // namespace hh
