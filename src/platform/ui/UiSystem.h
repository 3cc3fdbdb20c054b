#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace hh {

class Engine;
class Object;
class Component;
class Canvas;
class Graphic;
class Image;
class Text;
class Button;
class Joystick;
class HoldButton;
class InputSystem;
struct Pointer;

// The screen-space interface server. Each frame it lays out every enabled canvas of its engine
// for the input system's screen size; after input is polled it routes pointers to the element
// on top (buttons, sticks, hold buttons) and writes the touch controls' values; at render it
// hands quads and texts to the renderer in hierarchy order. Without a renderer everything but
// the drawing still happens, so headless runs play the same.
class UiSystem : public EngineSystem {
public:
    static constexpr ServerKind kKind = ServerKind::Ui;

    // Lays out, routes and draws the canvases `engine` enables, reading its input system.
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void SetRenderer(Renderer2D* renderer);

    void PollInput() override;
    void Render() override;
    void OnSceneUnloaded() override;

    // Lays out every enabled canvas for the current screen size.
    void Layout();
    Vec2 ScreenSize() const;

    // The topmost element under a window pixel that takes taps, or null where a tap belongs to
    // the world. Uses the last layout.
    Object* HitTest(const Vec2& pixel) const;
    bool IsPointerOverUi(const Vec2& pixel) const { return HitTest(pixel) != nullptr; }
    // Whether this pointer went down on the canvas; true while it is held and in the frame it
    // is released, so the world can leave its tap alone.
    bool PointerCapturedByUi(int64_t pointerId) const;

    // A button of the last layout as a script that taps the screen sees it: its rect on the
    // 1280x720 reference canvas (origin top left, y down, scaled by the screen's height, as
    // input scripts place pointers) and whether a tap at its centre would press it now.
    struct ButtonView {
        Button* _button = nullptr;
        Vec2 _min{0, 0}, _max{0, 0};
        bool _pressable = false;
    };
    // Every button laid out on screen, in hierarchy order.
    void VisibleButtons(std::vector<ButtonView>& out) const;
    // The same list as the report writes it: name, path, rect [x, y, width, height], pressable.
    static nlohmann::json ButtonsJson(const std::vector<ButtonView>& buttons);

    size_t QuadsDrawn() const { return _quadsDrawn; }
    size_t TextsDrawn() const { return _textsDrawn; }
    // Button presses routed since this system was made (taps and keys).
    uint64_t Presses() const { return _presses; }

private:
    struct Item {
        Graphic* _graphic = nullptr;
        bool _isText = false;
        Vec2 _min{0, 0}, _max{0, 0};  // window pixels
        ClipRect _clip;
        Color _tint;
        float _alpha = 1;
        float _scale = 1;
    };
    struct Hit {
        Object* _object = nullptr;
        Vec2 _min{0, 0}, _max{0, 0};
        ClipRect _clip;
        Component* _handler = nullptr;  // a button, stick or hold button on it or above it
        bool _interactable = true;
        float _scale = 1;
    };
    struct Capture {
        bool _used = false;
        bool _ending = false;
        int64_t _pointer = 0;
        Handle<Component> _handler;
    };
    struct Visit {
        Vec2 _min, _max;  // canvas units
        ClipRect _clip;
        float _alpha;
        bool _interactable;
        bool _blocks;
        Component* _handler;
    };

    void LayoutCanvas(Canvas& canvas);
    void VisitObject(Object& object, Canvas& canvas, const Visit& parent);
    const Hit* TopHit(const Vec2& pixel) const;
    Capture* FindCapture(int64_t pointer);
    void Begin(Capture& capture, const Pointer& pointer);
    void Release(Capture& capture, bool click, const Vec2& pixel);
    void WriteControls(InputSystem& input);
    void DrawImage(const Item& item, const Image& image);
    void DrawText(const Item& item, const Text& text);
    void EnsureTextures();

    Engine& _engine;
    Renderer2D* _renderer = nullptr;

    std::vector<Canvas*> _canvases;
    std::vector<Item> _items;
    std::vector<Hit> _hits;
    std::vector<Button*> _buttons;
    std::vector<Joystick*> _sticks;
    std::vector<HoldButton*> _holds;
    // The sticks and hold buttons that wrote last frame: one hidden since lets go at once.
    std::vector<Handle<Component>> _wroteLastFrame, _wroteThisFrame;
    std::vector<Handle<Button>> _clicked;
    std::array<Capture, 16> _captures{};
    std::array<uint32_t, 4> _textures{};  // by SpriteShape; 0: not made yet
    bool _texturesMade = false;
    size_t _quadsDrawn = 0, _textsDrawn = 0;
    uint64_t _presses = 0;
};

}  // namespace hh
