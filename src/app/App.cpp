#include "app/App.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"

namespace hh {

namespace {

namespace fs = std::filesystem;

std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// The player's own folder, never the one the game was started from (a build tree, a test's
// folder): without HOME the account's home stands in, as it does for "~". Empty when there is none.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/hordehunt";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = ::getpwuid(::getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) + "/.local/share/hordehunt" : std::string();
}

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
        if (output->empty())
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
    const std::string assets =
        options._assetsDir.empty() ? ExecutableDir() + "/assets" : options._assetsDir;
    std::error_code ec;
    if (!fs::is_directory(assets + "/scenes", ec)) {
        std::fprintf(stderr, "error: assets folder '%s' does not exist or has no scenes\n",
                     assets.c_str());
        return false;
    }
    Paths::SetAssetsDir(assets);
    // Sounds are generated into the build's own assets; an --assets folder from the source tree
    // still finds them there.
    AudioClip::AddSearchDirectory(ExecutableDir() + "/assets/sounds");
    const std::string data = options._dataDir.empty() ? DefaultDataDir() : options._dataDir;
    if (data.empty()) {
        std::fprintf(stderr,
                     "error: no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME\n");
        return false;
    }
    if (!OutputsSpareTheStore(options, data))
        return false;
    Paths::SetDataDir(data);
    return true;
}

// A window unless asked for none or there is no display to open one on.
std::unique_ptr<Window> OpenWindow(const AppOptions& options) {
    if (options._headless || !HasDisplay())
        return nullptr;
    WindowOptions windowOptions;
    windowOptions._width = options._windowWidth;
    windowOptions._height = options._windowHeight;
    std::string windowError;
    std::unique_ptr<Window> window = Window::Create(windowOptions, windowError);
    if (!window)
        Log::Warning(windowError + "; running headless");
    return window;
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
    Log::SetVerbose(options._verbose);
    if (!SetUpFolders(options))
        return 2;
    std::unique_ptr<Window> window = OpenWindow(options);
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
