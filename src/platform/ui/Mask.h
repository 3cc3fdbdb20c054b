#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"

namespace hh {

// Clips everything under its object to its rect: drawing and taps alike (sliding panels that
// grow out of a slot).
class Mask : public Component {
public:
    static void DeclareFields(FieldTable<Mask>& table);
    bool _showMaskGraphic = true;  // whether the mask's own image is drawn
};

}  // namespace hh
