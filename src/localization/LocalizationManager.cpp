#include "localization/LocalizationManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "localization/LocalizationData.h"
#include "platform/assets/Paths.h"
#include "platform/core/ComponentType.h"

namespace hh {

namespace fs = std::filesystem;

LocalizationManager* LocalizationManager::instance = nullptr;

namespace {

// Log lines are one line of plain text each, whatever bytes a broken file put into a message.
std::string Printable(std::string_view text, size_t limit = 160) {
    std::string out;
    for (const char ch : text) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            out += ch;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out;
}

// The reader's messages start with a tag of its own ("[json.exception.parse_error.101] ").
std::string ReaderMessage(const nlohmann::json::exception& e) {
    std::string_view text = e.what();
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find("] ");
        if (close != std::string_view::npos)
            text.remove_prefix(close + 2);
    }
    return Printable(text);
}

// Replaces `path` with `bytes` through a temporary file, so a copy cut short never stands in
// for the real one. The temporary file gets a fresh name of its own, created exclusively: a
// link planted in the data folder under any name is never written through.
bool WriteCopy(const std::string& path, const std::string& bytes, std::string& reason) {
    std::string temporary = path + ".part-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        reason = "cannot create a temporary file beside it: " + std::string(std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += size_t(n);
    }
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (written < bytes.size() || !closed) {
        reason = "cannot write '" + temporary +
                 "': " + std::strerror(written < bytes.size() ? writeErrno : errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

LocalizationManager::~LocalizationManager() {
    if (instance == this)
        instance = nullptr;
}

void LocalizationManager::DeclareFields(FieldTable<LocalizationManager>& table) {
    table.Field("fileName", &LocalizationManager::fileName);
}

void LocalizationManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        // The copy that came with a reloaded menu scene; the first instance keeps the table.
        // It is not marked to survive, or a scene load before the end of the frame would keep
        // it for ever.
        GetWorld().Destroy(&GetObject());
        return;
    }
    if (GetObject().Parent())
        Log::Error("LocalizationManager on '" + GetObject().Path() +
                   "' is not a top-level object and will not survive a scene load");
    GetObject().SetSurvivesSceneLoad(true);
}

void LocalizationManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

const std::string& LocalizationManager::MissingText() {
    static const std::string text = "Localized text not found";
    return text;
}

const std::string& LocalizationManager::GetLocalizedValue(std::string_view key) const {
    const auto it = localizedText.find(key);
    return it == localizedText.end() ? MissingText() : it->second;
}

const std::string& LocalizationManager::Localize(std::string_view key) {
    return instance ? instance->GetLocalizedValue(key) : MissingText();
}

bool LocalizationManager::ReadPackagedFile(std::string& bytes, std::string& packagedPath) const {
    // The name comes from a scene file: it may only name a file of the assets folder itself.
    if (!Paths::IsSafeName(fileName)) {
        Log::Error("Localized file not found: '" + Printable(fileName) +
                   "' is not a file name of the assets folder");
        return false;
    }
    packagedPath = Paths::AssetsDir() + "/" + fileName;
    std::error_code ec;
    const fs::file_status status = fs::status(packagedPath, ec);
    if (!fs::is_regular_file(status)) {
        Log::Error("Localized file not found: '" + packagedPath + "'");
        return false;
    }
    const uintmax_t size = fs::file_size(packagedPath, ec);
    if (ec || size > kMaxFileBytes) {
        Log::Error("localization file '" + packagedPath + "' is " +
                   (ec ? "unreadable (" + ec.message() + ")"
                       : "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB") +
                   "; no texts loaded");
        return false;
    }
    // Read with the same checks again: the file may have been swapped since it was looked at.
    std::string reason;
    if (!ReadRegularFile(packagedPath, kMaxFileBytes, bytes, reason)) {
        Log::Error("Localized file not found: '" + packagedPath + "' cannot be read (" + reason +
                   ")");
        return false;
    }
    return true;
}

void LocalizationManager::LoadLocalizedText() {
    localizedText = Table();
    std::string bytes;
    std::string packagedPath;
    if (!ReadPackagedFile(bytes, packagedPath))
        return;

    // The copy is a by-product for the player's data folder; a folder that cannot take it
    // costs a log line, not the texts, which are parsed from the bytes just read.
    const std::string& dataDir = Paths::DataDir();
    std::string reason;
    if (dataDir.empty())
        Log::Error("no data folder: the localization copy is not written");
    else if (!WriteCopy(dataDir + "/" + std::string(kCopyName), bytes, reason))
        Log::Error("cannot write the localization copy '" + dataDir + "/" + std::string(kCopyName) +
                   "': " + reason);

    ParseTable(bytes, packagedPath);
}

void LocalizationManager::ParseTable(const std::string& bytes, const std::string& label) {
    const std::string where = "localization file '" + label + "'";
    nlohmann::json root;
    // The reader would take a NUL byte for the end of the text and accept "123\0" as 123.
    if (const size_t nul = FindNulByte(bytes); nul != std::string::npos) {
        Log::Error(where + " is not valid JSON: a NUL byte at offset " + std::to_string(nul) +
                   "; no texts loaded");
        return;
    }
    try {
        root = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(where + " is not valid JSON: " + ReaderMessage(e) + "; no texts loaded");
        return;
    }
    const auto items = root.is_object() ? root.find("items") : root.end();
    if (!root.is_object() || items == root.end() || !items->is_array()) {
        Log::Error(where + " has no \"items\" array; no texts loaded");
        return;
    }

    LocalizationData data;
    data.items.reserve(items->size());
    for (size_t i = 0; i < items->size(); ++i) {
        try {
            data.items.push_back((*items)[i].get<LocalizationItem>());
        } catch (const nlohmann::json::exception& e) {
            Log::Error(where + ": item " + std::to_string(i) + ": " + ReaderMessage(e) +
                       "; the load ends there");
            break;
        }
    }
    localizedText.reserve(data.items.size());
    for (size_t i = 0; i < data.items.size(); ++i) {
        LocalizationItem& item = data.items[i];
        if (localizedText.find(item.key) != localizedText.end()) {
            Log::Error(where + ": key \"" + Printable(item.key) + "\" occurs twice (item " +
                       std::to_string(i) + "); the load ends there");
            return;
        }
        localizedText.emplace(std::move(item.key), std::move(item.value));
    }
}

}  // namespace hh
