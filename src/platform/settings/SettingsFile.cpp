/*
 * Reads and writes the settings as one JSON object. Load starts from the defaults and replaces
 * them key by key, so one bad value does not cost the others. Save puts its keys into the object
 * already in the file, so keys it does not know survive.
 */
#include "platform/settings/SettingsFile.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/FileRead.h"
#include "platform/core/OutputFile.h"

namespace hh {

namespace {

namespace fs = std::filesystem;

// 1 MiB, or 1048576 bytes.
constexpr size_t kMaxBytes = 1u << 20;

// On failure `why` is the end of a sentence that Load begins with the file's path.
bool ReadObject(const std::string& path, nlohmann::json& object, std::string& why) {
    std::string bytes;
    if (!ReadRegularFile(path, kMaxBytes, bytes, why))
        return false;
    // The last argument turns exceptions off, so bad text gives a discarded value instead; text
    // with a NUL byte is given the same result without being parsed.
    object = FindNulByte(bytes) == std::string::npos
                 ? nlohmann::json::parse(bytes, nullptr, false)
                 : nlohmann::json(nlohmann::json::value_t::discarded);
    if (object.is_discarded()) {
        why = "is not valid JSON";
        return false;
    }
    if (!object.is_object()) {
        why = "is not a JSON object";
        return false;
    }
    return true;
}

// Reads one volume; false (naming the key) for anything but a number from 0 to 1.
bool ReadVolume(const nlohmann::json& object, const char* key, float& volume, std::string& why) {
    const auto it = object.find(key);
    // A missing key is no error and leaves the volume as it was.
    if (it == object.end())
        return true;
    // The type is tested first, because get<double> throws on a string or an object.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0 &&
        it->get<double>() <= 1) {
        volume = it->get<float>();
        return true;
    }
    why = std::string("has \"") + key + "\": " + it->dump() + ", not a number from 0 to 1";
    return false;
}

}  // namespace

std::string SettingsFile::PathFor(const std::string& dataDir) {
    return (fs::path(dataDir) / kFileName).string();
}

bool SettingsFile::Load(const std::string& path, SettingsValues& values, std::string& error) {
    // Clears whatever the caller passed in, so a missing or unreadable file yields pure defaults.
    values = SettingsValues{};
    std::error_code ec;
    // No file yet, as on a first run, counts as success.
    if (!fs::exists(path, ec))
        return true;
    nlohmann::json object;
    std::string why;
    if (!ReadObject(path, object, why)) {
        error = "settings file '" + path + "' " + why + "; using the default settings";
        return false;
    }
    std::string bad;  // the first key found wrong; the others are still read
    auto note = [&bad](const std::string& what) {
        if (bad.empty())
            bad = what;
    };
    std::string why1;
    if (!ReadVolume(object, "musicVolume", values._musicVolume, why1))
        note(why1);
    std::string why2;
    if (!ReadVolume(object, "soundVolume", values._soundVolume, why2))
        note(why2);
    if (const auto it = object.find("quality"); it != object.end()) {
        GraphicsQuality quality;
        if (it->is_string() && ParseQuality(it->get<std::string>(), quality))
            values._quality = quality;
        else
            note("has \"quality\": " + it->dump() + ", not \"low\", \"medium\" or \"high\"");
    }
    if (const auto it = object.find("sticksSwapped"); it != object.end()) {
        if (it->is_boolean())
            values._sticksSwapped = it->get<bool>();
        else
            note("has \"sticksSwapped\": " + it->dump() + ", not true or false");
    }
    if (bad.empty())
        return true;
    // Only the first fault is named, but each faulty key keeps its default.
    error = "settings file '" + path + "' " + bad + "; that setting keeps its default";
    return false;
}

bool SettingsFile::Save(const std::string& path, const SettingsValues& values, std::string& error) {
    // Failure to make the folder is not checked here; it surfaces when the write fails.
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty())
        fs::create_directories(folder, ec);
    nlohmann::json object = nlohmann::json::object();
    std::string ignored;
    // A file that cannot be read as an object is replaced by a fresh one. The reset is needed
    // because a failed parse leaves `object` discarded or of another type.
    if (fs::exists(path, ec) && !ReadObject(path, object, ignored))
        object = nlohmann::json::object();
    // Volumes are kept in hundredths, so the file reads as the player set them (0.6, not
    // 0.60000002384).
    object["musicVolume"] = std::round(double(values._musicVolume) * 100) / 100;
    object["soundVolume"] = std::round(double(values._soundVolume) * 100) / 100;
    object["quality"] = QualityName(values._quality);
    object["sticksSwapped"] = values._sticksSwapped;
    std::string why;
    if (!OutputFile::WriteWhole(path, object.dump(2) + "\n", why)) {
        error = "cannot write settings file: " + why;
        return false;
    }
    return true;
}

}  // namespace hh
