/*
 * Settles one drawing quality from a request and the saved settings, and turns a renderer's
 * counters into JSON. The two functions share no state. The first carries on past a failed load or
 * save, and the second only reads getters.
 */
#include "app/GraphicsSetup.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace hh {

GraphicsQuality ChooseGraphicsQuality(const std::string& dataDir,
                                      std::optional<GraphicsQuality> asked) {
    GraphicsSettings settings;
    std::string error;
    if (!GraphicsSettings::Load(dataDir, settings, error))
        Log::Error(error);
    // No request, or one equal to what is loaded, leaves the file unwritten; only a change reaches
    // Save.
    if (!asked || *asked == settings._quality)
        return settings._quality;
    settings._quality = *asked;
    if (!GraphicsSettings::Save(dataDir, settings, error))
        Log::Warning(error + "; the quality holds for this run only");
    return *asked;
}

nlohmann::json RenderReport(const Renderer& renderer) {
    nlohmann::json r;
    r["quality"] = QualityName(renderer.Quality());
    r["windowed"] = !renderer.Headless();
    r["frames"] = renderer.FramesRendered();
    r["fps"] = renderer.FramesPerSecond();
    r["triangles"] = renderer.Triangles();
    r["fragmentsEstimate"] = renderer.FragmentsEstimate();
    r["drawCalls"] = renderer.DrawCalls();
    r["meshInstances"] = renderer.MeshInstances();
    r["stillShadowDraws"] = renderer.StillShadowDraws();
    return r;
}

}  // namespace hh
