#include "platform/render/GraphicsQuality.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace hh {

namespace {

namespace fs = std::filesystem;

// High keeps every effect; the savings come from not shading what cannot be seen. Medium and
// low give up looks in the order a player notices least. The pixels are most of a frame's
// cost, so each step down also shades the scene at fewer of them (the canvas stays sharp):
// medium at 0.8 of each side (0.64 of the pixels), low at 0.6 (0.36).
constexpr QualityPreset kPresets[] = {
    {false, 512, 1, 2, false, 0.6f},  // low
    {true, 1024, 1, 4, true, 0.8f},   // medium
    {true, 1024, 4, 8, true, 1.0f},   // high
};
constexpr const char* kNames[] = {"low", "medium", "high"};

std::string Path(const std::string& dataDir) {
    return (fs::path(dataDir) / GraphicsSettings::kFileName).string();
}

bool ReadObject(const std::string& path, nlohmann::json& object, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    object = nlohmann::json::parse(text.str(), nullptr, false);
    if (object.is_discarded()) {
        error = "is not valid JSON";
        return false;
    }
    if (!object.is_object()) {
        error = "is not a JSON object";
        return false;
    }
    return true;
}

}  // namespace

const QualityPreset& PresetFor(GraphicsQuality quality) {
    return kPresets[size_t(quality) < 3 ? size_t(quality) : 2];
}

const char* QualityName(GraphicsQuality quality) {
    return kNames[size_t(quality) < 3 ? size_t(quality) : 2];
}

bool ParseQuality(std::string_view name, GraphicsQuality& quality) {
    for (size_t i = 0; i < 3; ++i)
        if (name == kNames[i]) {
            quality = GraphicsQuality(i);
            return true;
        }
    return false;
}

bool GraphicsSettings::Load(const std::string& dataDir, GraphicsSettings& settings,
                            std::string& error) {
    settings = GraphicsSettings{};
    const std::string path = Path(dataDir);
    std::error_code ec;
    if (!fs::exists(path, ec))
        return true;
    nlohmann::json object;
    std::string why;
    if (ReadObject(path, object, why)) {
        const auto it = object.find("quality");
        if (it == object.end())
            return true;
        GraphicsQuality quality;
        if (it->is_string() && ParseQuality(it->get<std::string>(), quality)) {
            settings._quality = quality;
            return true;
        }
        why = "has \"quality\": " + it->dump() + ", not \"low\", \"medium\" or \"high\"";
    }
    error = "settings file '" + path + "' " + why + "; using the default settings";
    return false;
}

bool GraphicsSettings::Save(const std::string& dataDir, const GraphicsSettings& settings,
                            std::string& error) {
    const std::string path = Path(dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    nlohmann::json object = nlohmann::json::object();
    std::string ignored;
    if (fs::exists(path, ec) && !ReadObject(path, object, ignored))
        object = nlohmann::json::object();
    object["quality"] = QualityName(settings._quality);
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << object.dump(2) << "\n";
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            error = "cannot write settings file '" + path + "'";
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = "cannot write settings file '" + path + "': " + ec.message();
        return false;
    }
    return true;
}

}  // namespace hh
