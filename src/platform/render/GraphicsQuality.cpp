#include "platform/render/GraphicsQuality.h"

namespace hh {

namespace {

// High keeps every effect; the savings come from not shading what cannot be seen. Medium and
// low give up looks in the order a player notices least. The pixels are most of a frame's
// cost, so each step down also shades the scene at fewer of them (the canvas stays sharp):
// medium at 0.75 of each side (0.56 of the pixels), low at 0.6 (0.36).
constexpr QualityPreset kPresets[] = {
    {false, 512, 1, 2, false, 0.6f},  // low
    {true, 1024, 1, 4, true, 0.75f},  // medium
    {true, 1024, 4, 8, true, 1.0f},   // high
};
constexpr const char* kNames[] = {"low", "medium", "high"};

}  // namespace

const QualityPreset& PresetFor(GraphicsQuality quality) {
    // A value outside the enum, such as 7, counts as High.
    return kPresets[size_t(quality) < 3 ? size_t(quality) : 2];
}

const char* QualityName(GraphicsQuality quality) {
    return kNames[size_t(quality) < 3 ? size_t(quality) : 2];
}

// Names must match exactly, so "High" fails; `quality` is then left as it was.
bool ParseQuality(std::string_view name, GraphicsQuality& quality) {
    for (size_t i = 0; i < 3; ++i)
        if (name == kNames[i]) {
            quality = GraphicsQuality(i);
            return true;
        }
    return false;
}

}  // namespace hh
