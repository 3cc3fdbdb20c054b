#pragma once

// Platform-internal: what the canvas server holds between its phases, and the steps of its
// layout, pointer routing and drawing.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/UiSystem.h"

namespace hh {

class Component;
class PointerControl;

struct UiSystemData {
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
        PointerControl* _handler = nullptr;  // the control on it or above it
        bool _interactable = true;
        float _scale = 1;
    };
    // A control known by its component's handle, so one destroyed meanwhile reads as gone.
    struct ControlRef {
        Handle<Component> _component;
        PointerControl* _control = nullptr;
        PointerControl* Get() const { return _component.Get() ? _control : nullptr; }
        bool operator==(const ControlRef& other) const { return _component == other._component; }
    };
    struct Capture {
        bool _used = false;
        bool _ending = false;
        int64_t _pointer = 0;
        ControlRef _handler;
    };
    struct Visit {
        Vec2 _min, _max;  // canvas units
        ClipRect _clip;
        float _alpha;
        bool _interactable;
        bool _blocks;
        PointerControl* _handler;
    };

    explicit UiSystemData(Engine& engine);

    Vec2 ScreenSize() const;
    void Layout();
    void LayoutCanvas(Canvas& canvas);
    void VisitObject(Object& object, Canvas& canvas, const Visit& parent);
    const Hit* TopHit(const Vec2& pixel) const;
    // Whether a tap at the centre of the button's own rect would press it.
    bool TapReaches(const Hit& hit, const Button& button) const;
    Capture* FindCapture(int64_t pointer);
    void Begin(Capture& capture, const Pointer& pointer);
    void Release(Capture& capture, bool click, const Vec2& pixel);
    void ReleaseLostCaptures(const std::vector<Pointer>* pointers);
    void RoutePointers(const std::vector<Pointer>& pointers);
    void PressKeyedButtons(const InputSystem& input);
    void WriteControls(InputSystem& input);
    void PollInput();
    void VisibleButtons(std::vector<UiSystem::ButtonView>& out) const;
    void VisibleSticks(std::vector<UiSystem::StickView>& out) const;
    // A hit's rect on the reference canvas (see ButtonView); false when it is off screen.
    bool ReferenceRect(const Hit& hit, Vec2& min, Vec2& max) const;
    void Clear();
    void Render();
    void DrawImage(const Item& item, const Image& image);
    void DrawText(const Item& item, const Text& text);
    void EnsureTextures();

    Engine& _engine;
    Renderer2D* _renderer = nullptr;

    std::vector<Canvas*> _canvases;
    std::vector<Item> _items;
    std::vector<Hit> _hits;
    std::vector<Button*> _buttons;
    std::vector<PointerControl*> _writers;  // controls that write input while shown
    // The controls that wrote last frame: one hidden since rests at once.
    std::vector<ControlRef> _wroteLastFrame, _wroteThisFrame;
    std::vector<ControlRef> _clicked;
    std::array<Capture, 16> _captures{};
    std::array<uint32_t, 5> _textures{};  // by SpriteShape; 0: not made yet
    bool _texturesMade = false;
    size_t _quadsDrawn = 0, _textsDrawn = 0;
    uint64_t _presses = 0;
};

}  // namespace hh
