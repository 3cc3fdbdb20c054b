#pragma once

// Platform-internal: the canvas's generated pictures.
#include <cstdint>
#include <vector>

#include "platform/ui/Image.h"

namespace hh::ui {

constexpr int kSpriteSize = 64;
// White RGBA pixels of a shape with a smooth edge (a rounded rectangle is drawn from the circle,
// whose quarters become the corners of a nine-slice).
void MakeSpritePixels(SpriteShape shape, std::vector<uint8_t>& rgba);

}  // namespace hh::ui
