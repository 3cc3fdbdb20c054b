#pragma once

#include <nlohmann/json_fwd.hpp>

namespace hh {

class Renderer;

// The report's "render" section: frames, their rate over the run, and what the last one cost.
nlohmann::json RenderReport(const Renderer& renderer);

}  // namespace hh
