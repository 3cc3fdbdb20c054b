#pragma once

#include <cstdint>
#include <string_view>

namespace hh {

// How much work a frame may take, as phone games offer it: low for old phones, high (the
// default) where the phone keeps 60 frames per second with everything on.
enum class GraphicsQuality : uint8_t { Low, Medium, High };

struct QualityPreset {
    bool _shadows;           // the sun casts a shadow map
    int _shadowMapSize;      // texels along each side
    int _shadowTaps;         // filtered lookups per shaded pixel: 1 or 4
    int _maxPointLights;     // nearest point lights to the view that are drawn
    bool _patterns;          // generated surface patterns (planks, bricks, grass)
    float _resolutionScale;  // share of the screen's pixels the 3D scene is shaded at
};

const QualityPreset& PresetFor(GraphicsQuality quality);
// "low", "medium", "high".
const char* QualityName(GraphicsQuality quality);
bool ParseQuality(std::string_view name, GraphicsQuality& quality);

}  // namespace hh
