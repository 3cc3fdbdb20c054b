#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/AppFolders.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/Version.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"

namespace hh {

namespace {

namespace fs = std::filesystem;

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}

// The same file, whether or not it exists yet: an output must never be written over the
// player's progress.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ca.empty() && ca == cb;
}

// False (with the error line written) when an output file names the store or its journals.
bool OutputsSpareTheStore(const AppOptions& options, const std::string& dataDir) {
    const fs::path store = fs::path(dataDir) / ProgressStore::kFileName;
    for (const std::string* output : {&options._report, &options._record, &options._screenshot}) {
        if (output->empty() || (output == &options._report && options.ReportToStandardOutput()))
            continue;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (SameFile(*output, store.string() + suffix)) {
                std::fprintf(stderr, "error: '%s' is the progress store; choose another file\n",
                             output->c_str());
                return false;
            }
        }
    }
    return true;
}

// Sets the assets and data folders; false (with the error line written) when the folders
// cannot be used.
bool SetUpFolders(const AppOptions& options) {
    std::string assets =
        options._assetsDir.empty() ? AppFolders::FindAssetsDir() : options._assetsDir;
    std::error_code ec;
    if (assets.empty() || !fs::is_directory(assets + "/scenes", ec)) {
        if (!options._assetsDir.empty()) {
            std::fprintf(stderr, "error: assets folder '%s' does not exist or has no scenes\n",
                         assets.c_str());
            return false;
        }
        std::string tried;
        for (const std::string& dir : AppFolders::AssetsCandidates())
            tried += (tried.empty() ? "'" : ", '") + dir + "'";
        std::fprintf(stderr, "error: no assets folder with scenes at %s; pass --assets DIR\n",
                     tried.c_str());
        return false;
    }
    Paths::SetAssetsDir(assets);
    // A run that waits for a scene the assets do not have would only end at its frame limit.
    if (!options._untilScene.empty()) {
        std::string scene;
        if (!Paths::AssetPath("scenes", options._untilScene, ".json", scene) ||
            !fs::is_regular_file(scene, ec)) {
            std::fprintf(stderr, "error: --until-scene: there is no scene '%s' in '%s'\n",
                         Log::Quote(options._untilScene).c_str(), assets.c_str());
            return false;
        }
    }
    // Sounds are generated into the build's own assets; an --assets folder from the source tree
    // still finds them there.
    AudioClip::AddSearchDirectory(AppFolders::ExecutableDir() + "/assets/sounds");
    const std::string data = options._dataDir.empty() ? UserFolders::DataDir() : options._dataDir;
    if (data.empty()) {
        std::fprintf(stderr,
                     "error: no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME\n");
        return false;
    }
    const std::string config =
        options._configDir.empty() ? UserFolders::ConfigDir() : options._configDir;
    if (config.empty()) {
        std::fprintf(
            stderr,
            "error: no settings folder: pass --config-dir, or set XDG_CONFIG_HOME or HOME\n");
        return false;
    }
    if (!OutputsSpareTheStore(options, data))
        return false;
    Paths::SetDataDir(data);
    Paths::SetConfigDir(AppFolders::AdoptOldSettings(data, config));
    return true;
}

// A window unless asked for none or there is no display to open one on. With a display that
// cannot give the game its window the run stops, saying so in a message box as well as on
// standard error: a player who started the game from a menu sees no terminal.
bool OpenWindow(const AppOptions& options, std::unique_ptr<Window>& window) {
    if (options._headless || !HasDisplay())
        return true;
    WindowOptions windowOptions;
    windowOptions._width = options._windowWidth;
    windowOptions._height = options._windowHeight;
    windowOptions._iconPath = Paths::AssetsDir() + "/icons/hordehunt-128.png";
    std::string windowError;
    window = Window::Create(windowOptions, windowError);
    if (window)
        return true;
    std::fprintf(stderr, "error: %s\n", Log::Quote(windowError, Log::kLineLimit).c_str());
    Window::ShowError(
        "Horde Hunt cannot start",
        "Horde Hunt needs OpenGL ES 3.0, and this display cannot give it.\n\n" + windowError);
    return false;
}

void WarnAboutUnusedFlags(const AppOptions& options, bool headless) {
    if (options._autoplay && !options._replay.empty())
        Log::Warning("--autoplay: a replayed run plays the script; the bot stays out of it");
    if (options._autoplayRounds > 0 && !options._autoplay)
        Log::Warning("--autoplay-rounds counts the bot's rounds; without --autoplay it is unused");
    if (!options._screenshot.empty() && headless)
        Log::Warning("--screenshot needs a window; no screenshot is written headless");
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
    // The report lists this run's errors, not those of whatever ran before it in the process.
    Log::ClearErrors();
    AppOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error))
        return ArgumentError(error + " (hordehunt --help lists the options)");
    if (options._help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options._version) {
        std::printf("hordehunt %s\n", GameVersion());
        return 0;
    }
    Log::SetVerbose(options._verbose);
    if (!SetUpFolders(options))
        return 2;
    std::unique_ptr<Window> window;
    if (!OpenWindow(options, window))
        return 1;
    WarnAboutUnusedFlags(options, !window);
    int status = 0;
    std::unique_ptr<GameSession> session = GameSession::Start(options, std::move(window), status);
    if (!session)
        return status;
    while (session->Step()) {
    }
    return session->Finish();
}

}  // namespace hh
