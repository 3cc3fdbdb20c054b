#include "platform/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>

namespace hh::ui {

void MakeSpritePixels(SpriteShape shape, std::vector<uint8_t>& rgba) {
    const int n = kSpriteSize;
    rgba.assign(size_t(n) * n * 4, 255);
    const float radius = n * 0.5f;
    const float inner = radius * 0.72f;  // ring thickness: a bit over a quarter of the radius
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            const float d = std::sqrt(dx * dx + dy * dy);
            float coverage = std::clamp(radius - d, 0.0f, 1.0f);
            if (shape == SpriteShape::Ring)
                coverage *= std::clamp(d - inner, 0.0f, 1.0f);
            if (shape == SpriteShape::None)
                coverage = 1;
            if (shape == SpriteShape::EdgeGlow) {
                // Distance to the nearest border as a fraction of the half size, eased so the
                // glow hugs the edges and leaves the middle clear.
                const float edge = std::min({x + 0.5f, y + 0.5f, n - x - 0.5f, n - y - 0.5f});
                const float t = std::clamp(1 - edge / (radius * 0.55f), 0.0f, 1.0f);
                coverage = t * t;
            }
            rgba[(size_t(y) * n + x) * 4 + 3] = uint8_t(std::lround(coverage * 255));
        }
    }
}

}  // namespace hh::ui
