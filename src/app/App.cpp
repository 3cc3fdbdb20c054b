#include "app/App.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/AppOptions.h"
#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace hh {

namespace {

namespace fs = std::filesystem;

std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/hordehunt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/hordehunt";
    return "./hordehunt-data";
}

bool WriteReport(const std::string& path, const Engine& engine, const std::string& scene,
                 uint64_t frames) {
    nlohmann::json report;
    report["scene"] = scene;
    report["frames"] = frames;
    report["time"] = const_cast<Engine&>(engine).GetTime().GameTime();
    RunReport::Fill(report);
    report["errors"] = Log::Errors();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    // An error line may quote a path or a file's bytes that are not UTF-8; they must not stop
    // the report from being written.
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return bool(out);
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
    AppOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "error: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options._help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    Log::SetVerbose(options._verbose);

    const std::string assets =
        options._assetsDir.empty() ? ExecutableDir() + "/assets" : options._assetsDir;
    std::error_code ec;
    if (!fs::is_directory(assets + "/scenes", ec)) {
        std::fprintf(stderr, "error: assets folder '%s' does not exist or has no scenes\n",
                     assets.c_str());
        return 2;
    }
    Paths::SetAssetsDir(assets);
    // Sounds are generated into the build's own assets; an --assets folder from the source tree
    // still finds them there.
    AudioClip::AddSearchDirectory(ExecutableDir() + "/assets/sounds");
    const std::string data = options._dataDir.empty() ? DefaultDataDir() : options._dataDir;
    Paths::SetDataDir(data);
    // Creates the folder; one that cannot be written leaves progress in memory (and says so).
    ProgressStore::Instance().Open(data);

    const bool headless = true;
    // Input scripts are read whole before the run, so a bad line stops it before frame 0.
    InputSystem input(headless ? InputSystem::Mode::Headless : InputSystem::Mode::Window);
    if (!options._replay.empty() && !input.LoadReplay(options._replay, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    if (!options._record.empty() && !input.StartRecording(options._record, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }

    RegisterAllComponents();
    Engine engine;
    engine.GetRandom().Seed(options._seed);
    engine.AddSystem(&input);
    // Sound keeps its clock without a device, so "is playing" answers the same headless.
    AudioSystem audio(engine, headless ? AudioSystem::Mode::Headless : AudioSystem::Mode::Device);
    engine.AddSystem(&audio);
    // The canvas lays out, takes taps and feeds the on-screen sticks even without a renderer.
    UiSystem ui(engine);
    ui.SetInput(&input);
    engine.AddSystem(&ui);
    SceneLoader::Install(engine);

    if (!engine.LoadSceneNow(options._scene)) {
        if (!options._report.empty())
            WriteReport(options._report, engine, options._scene, 0);
        return 2;
    }

    // Headless frames are a fixed 60 Hz, run as fast as the CPU allows.
    const double frameSeconds = 1.0 / 60.0;
    uint64_t frames = 0;
    double nextProgress = 1.0;
    for (;;) {
        if (options._frames && int64_t(frames) >= *options._frames)
            break;
        if (options._seconds && engine.GetTime().GameTime() >= *options._seconds - 1e-9)
            break;
        if (!options._frames && !options._seconds && headless && frames >= 600)
            break;
        if (engine.QuitRequested())
            break;
        engine.Frame(frameSeconds);
        ++frames;
        if (headless && engine.GetTime().RealTime() >= nextProgress) {
            std::printf("frame %llu, %.1f s, scene '%s'\n", (unsigned long long)frames,
                        engine.GetTime().GameTime(), engine.ActiveSceneName().c_str());
            std::fflush(stdout);
            nextProgress += 1.0;
        }
    }
    std::printf("ran %llu frames (%.2f s of game time) in scene '%s', %zu errors\n",
                (unsigned long long)frames, engine.GetTime().GameTime(),
                engine.ActiveSceneName().c_str(), Log::Errors().size());
    if (!options._report.empty() &&
        !WriteReport(options._report, engine, engine.ActiveSceneName(), frames)) {
        std::fprintf(stderr, "error: cannot write report '%s'\n", options._report.c_str());
        return 2;
    }
    return 0;
}

}  // namespace hh
