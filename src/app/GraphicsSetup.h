#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/render/GraphicsQuality.h"

namespace hh {

class Renderer;

// The quality this run draws at: the one asked for on the command line, which is then kept in
// the data folder's settings for later runs, else the kept one. A bad settings file is one
// error line and the defaults; the run goes on.
GraphicsQuality ChooseGraphicsQuality(const std::string& dataDir,
                                      std::optional<GraphicsQuality> asked);

// The report's "render" section: frames, their rate over the run, and what the last one cost.
nlohmann::json RenderReport(const Renderer& renderer);

}  // namespace hh
