// The browser build's entry point. The page's query is its command line; the data folder is
// loaded from IndexedDB before the game starts; the browser's animation frame steps the game,
// one frame each, and the run stays readable through window.hordehunt.report() after its end.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/QueryArguments.h"
#include "app/Version.h"
#include "app/web/WebPage.h"
#include "platform/assets/Assets.h"
#include "platform/assets/WebDataFolder.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/render/Window.h"

namespace hh {

namespace {

constexpr const char* kAssetsDir = "/assets";  // the preloaded package
constexpr const char* kDataDir = "/data";      // kept in IndexedDB

// What lives between animation frames.
struct WebRun {
    AppOptions _options;
    std::unique_ptr<GameSession> _session;
    bool _started = false;
    bool _ready = false;
    bool _ended = false;
    std::string _report;
};

WebRun& Run() {
    static WebRun run;
    return run;
}

const char* Report() {
    WebRun& run = Run();
    nlohmann::json report;
    if (run._session) {
        report = run._session->Report();
    } else {
        // Before the first scene (or when it never opened): what the run has said so far.
        report["scene"] = run._options._scene;
        report["frames"] = 0;
        report["errors"] = Log::Errors();
        report["droppedErrors"] = Log::DroppedErrorCount();
    }
    report["ended"] = run._ended;
    run._report = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return run._report.c_str();
}

// An error line as the desktop writes it before exiting 2; the page shows it and no game
// starts.
void Refuse(const std::string& line) {
    ArgumentError(line);
    WebPage::Show("error: " + line, true);
}

void EndRun() {
    WebRun& run = Run();
    emscripten_cancel_main_loop();
    run._ended = true;
    WebPage::SetStopped();
    if (!run._session)
        return;
    const int status = run._session->Finish();
    WebDataFolder::Save(true);
    char line[200];
    std::snprintf(line, sizeof line, "The run has ended: %llu frames in '%s'%s.",
                  (unsigned long long)run._session->Frames(),
                  run._session->GetEngine().ActiveSceneName().c_str(),
                  status == 0 ? "" : ", not everything could be saved");
    WebPage::Show(line, false);
}

// Opens the window and the first scene on the first animation frame, so SDL finds the main
// loop it sets its timing on.
bool StartGame() {
    WebRun& run = Run();
    run._started = true;
    WindowOptions windowOptions;
    WebPage::CanvasCssSize(windowOptions._width, windowOptions._height);
    if (windowOptions._width <= 0 || windowOptions._height <= 0) {
        windowOptions._width = run._options._windowWidth;
        windowOptions._height = run._options._windowHeight;
    }
    std::string error;
    std::unique_ptr<Window> window = Window::Create(windowOptions, error);
    if (!window) {
        // The page found WebGL 2, but the game's canvas was refused a context (the browser
        // turned it off for this page, or too many pages hold one): the same plain message.
        Log::Error(error);
        WebPage::Fail(
            "This browser cannot show Horde Hunt: it could not start WebGL 2 here. "
            "Reload the page, close other tabs, or try an up-to-date Chrome, Firefox "
            "or Safari.");
        return false;
    }
    int status = 0;
    run._session = GameSession::Start(run._options, std::move(window), status);
    if (!run._session) {
        WebPage::Fail(
            "Horde Hunt could not start; the browser's console says why. Reload the "
            "page to try again.");
        return false;
    }
    run._session->SetPacedOutside(true);
    WebPage::PauseWhenHidden();
    return true;
}

void Frame() {
    WebRun& run = Run();
    if (!run._started && !StartGame()) {
        EndRun();
        return;
    }
    WebPage::FitCanvas();
    const bool more = run._session->Step();
    if (!run._ready && run._session->Frames() > 0) {
        run._ready = true;
        WebPage::SetReady();
    }
    WebDataFolder::Save();
    if (!more)
        EndRun();
}

void DataFolderReady(bool kept, const std::string& reason) {
    if (!kept)
        Log::Error("the browser keeps no progress here (" + reason +
                   "); progress is kept in memory for this visit only");
    emscripten_set_main_loop(&Frame, 0, false);
}

// False (with the line written) when the query is no command line the game can run.
bool ReadQuery(AppOptions& options) {
    const QueryArguments query = ArgumentsFromQuery(WebPage::Query());
    for (const std::string& warning : query._warnings)
        Log::Warning(warning);
    if (!query._error.empty()) {
        Refuse(query._error);
        return false;
    }
    std::vector<const char*> argv;
    for (const std::string& arg : query._args)
        argv.push_back(arg.c_str());
    std::string error;
    if (!ParseCommandLine(int(argv.size()), argv.data(), options, error)) {
        Refuse(error + " (hordehunt --help lists the options)");
        return false;
    }
    return true;
}

}  // namespace

}  // namespace hh

int main() {
    using namespace hh;
    Log::ClearErrors();
    WebPage::Install(&Report);
    WebRun& run = Run();
    if (!ReadQuery(run._options))
        return 0;
    if (run._options._version) {
        std::printf("hordehunt %s\n", GameVersion());
        WebPage::Show(std::string("Horde Hunt ") + GameVersion(), false);
        return 0;
    }
    if (run._options._help) {
        std::fputs(UsageText(), stdout);
        WebPage::Show("The options are listed on the console.", false);
        return 0;
    }
    Log::SetVerbose(run._options._verbose);
    Paths::SetAssetsDir(kAssetsDir);
    AudioClip::AddSearchDirectory(std::string(kAssetsDir) + "/sounds");
    Paths::SetDataDir(kDataDir);
    // The browser keeps the settings beside the progress, in the same stored folder.
    Paths::SetConfigDir(kDataDir);
    WebDataFolder::Mount(kDataDir, &DataFolderReady);
    return 0;
}
