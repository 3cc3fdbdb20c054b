#pragma once

// A scene run in a real window with every server the game runs with, for the screenshot tests:
// fixed 60 Hz frames, headless input and sound, an in-memory progress store. The pixels of the
// last frame taken with Frame(true) are read back and can be kept under HH_SHOT_DIR for a person
// to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "support/DataFolder.h"

namespace hh::test {

class WindowedScene {
public:
    // A window of that size with the servers on it, or nullptr with `why` (no display, no GL).
    static std::unique_ptr<WindowedScene> Open(int width, int height, std::string& why) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            why = "no DISPLAY (run under xvfb-run -a)";
            return nullptr;
        }
        WindowOptions options;
        options._width = width;
        options._height = height;
        options._vsync = false;
        std::unique_ptr<Window> window = Window::Create(options, why);
        return window ? std::unique_ptr<WindowedScene>(new WindowedScene(std::move(window)))
                      : nullptr;
    }
    ~WindowedScene() { _engine.GetWorld().Clear(false); }
    WindowedScene(const WindowedScene&) = delete;
    WindowedScene& operator=(const WindowedScene&) = delete;

    bool Load(const std::string& scene) { return _engine.LoadSceneNow(scene); }
    // One frame of 1/60 s, drawn; `capture` keeps its pixels for Pixels().
    void Frame(bool capture = false) {
        _engine.Frame(1.0 / 60);
        _window->SetCapture(capture);
        _window->Present();
    }
    const std::vector<uint8_t>& Pixels(int& width, int& height) const {
        return _window->CapturedFrame(width, height);
    }
    // Keeps the captured frame as HH_SHOT_DIR/`file` when that variable is set.
    void KeepPicture(const char* file) const {
        const char* dir = std::getenv("HH_SHOT_DIR");
        if (!dir)
            return;
        std::string error;
        EXPECT_TRUE(_window->SaveCapturedFrame((std::filesystem::path(dir) / file).string(), error))
            << error;
    }

    Engine& GetEngine() { return _engine; }
    World& GetWorld() { return _engine.GetWorld(); }
    ProgressStore& Store() { return _store; }
    InputSystem& Input() { return _input; }

private:
    explicit WindowedScene(std::unique_ptr<Window> window) : _window(std::move(window)) {
        RegisterAllComponents();
        Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
        _store.OpenInMemory();
        _input.SetScreenSize(_window->DrawableSize());
        _ui.SetRenderer(&_renderer);
        SceneLoader::Install(_engine);
    }

    std::unique_ptr<Window> _window;
    DataFolder _data{"hh-windowed"};  // the scene's own files; it outlasts the engine
    Engine _engine;
    ProgressStore _store{_engine};
    InputSystem _input{_engine, InputSystem::Mode::Headless};
    PhysicsWorld _physics{_engine};
    AudioSystem _audio{_engine, AudioSystem::Mode::Headless};
    Renderer _renderer{_engine, _window.get()};
    UiSystem _ui{_engine};
};

}  // namespace hh::test
