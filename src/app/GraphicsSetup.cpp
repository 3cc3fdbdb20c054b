/*
 * Gathers the renderer's quality, mode and counters into one JSON object, which the game session
 * adds to the run report as its "render" section.
 */
#include "app/GraphicsSetup.h"

#include <nlohmann/json.hpp>

#include "platform/render/Renderer.h"

namespace hh {

nlohmann::json RenderReport(const Renderer& renderer) {
    nlohmann::json r;
    // These keys appear in the written report, so renaming one changes what its readers find.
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
