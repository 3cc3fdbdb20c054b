#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputSource.h"

struct SDL_Window;
union SDL_Event;

namespace hh {

struct WindowOptions {
    int _width = 1280;
    int _height = 720;
    std::string _title = "Horde Hunt";
    std::string _iconPath;  // a PNG the window shows as its icon; empty: none
    bool _vsync = true;
};

// Platform-internal: the SDL window with its OpenGL ES 3.0 context. Resizable and high-DPI
// aware; F11 or Alt+Enter toggles full screen. It is the input system's source: each frame it pumps
// SDL's events, keeps its own (its size, full screen, the pads plugged in) and hands the input
// system the rest; its drawable size is the screen size.
class Window : public InputSource {
public:
    // Null, with `error` set, when no display can be opened or it gives no GLES 3.0 context.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    // Tells the player, in a message box of the desktop's own (no GL needed), why the game
    // cannot start; false when not even that can be shown.
    static bool ShowError(const std::string& title, const std::string& message);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Pump(InputSystem& input) override;
    Vec2 ScreenSize() const override { return DrawableSize(); }
    bool HasTouchScreen() const override;
    bool QuitsFromInside() const override;

    Vec2 DrawableSize() const { return Vec2(float(_drawableWidth), float(_drawableHeight)); }
    Vec2 WindowSize() const { return Vec2(float(_width), float(_height)); }
    bool CloseRequested() const { return _closeRequested; }
    bool Fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen);

    // Makes the context current for drawing; false when the window cannot draw.
    bool BeginFrame();
    // Draws the frame's 2D layer (the renderer's finisher), keeps a copy of the frame when
    // capturing, and shows it.
    void Present();
    void SetFrameFinisher(std::function<void()> finisher) { _finisher = std::move(finisher); }

    // From now on each presented frame is kept, so the last one can be saved or inspected.
    void SetCapture(bool capture) { _capture = capture; }
    // RGBA rows from the top; empty before the first captured frame.
    const std::vector<uint8_t>& CapturedFrame(int& width, int& height) const;
    bool SaveCapturedFrame(const std::string& pngPath, std::string& error) const;

private:
    Window() = default;
    void RefreshSizes();
    // False when the event is the window's alone and the game must not see it.
    bool HandleWindowEvent(const SDL_Event& event);
    void SetIcon(const std::string& pngPath);
    void OpenPad(int deviceIndex);
    void ClosePad(int32_t instanceId);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0, _height = 0;
    int _drawableWidth = 0, _drawableHeight = 0;
    bool _closeRequested = false;
    bool _fullscreen = false;
    bool _padsStarted = false;
    std::vector<std::pair<int32_t, void*>> _pads;  // SDL instance id, the controller opened
    bool _capture = false;
    std::function<void()> _finisher;
    std::vector<uint8_t> _frame;
    std::vector<uint8_t> _row;
    int _frameWidth = 0, _frameHeight = 0;
};

}  // namespace hh
