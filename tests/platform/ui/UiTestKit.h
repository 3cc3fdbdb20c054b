#pragma once

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace hh::test {

// Keeps what the canvas hands over, as the headless renderer would count it.
struct FakeRenderer : Renderer2D {
    std::vector<Quad2D> _quads;
    struct DrawnText {
        std::string _text;
        Text2D _draw;
    };
    std::vector<DrawnText> _texts;
    uint32_t _nextTexture = 1;
    uint32_t CreateTexture(int, int, const uint8_t*) override { return _nextTexture++; }
    void DrawQuad(const Quad2D& q) override { _quads.push_back(q); }
    void DrawText(const Text2D& t) override { _texts.push_back({std::string(t._text), t}); }
    Vec2 MeasureText(std::string_view text, float size, uint8_t) override {
        return {size * 0.5f * float(text.size()), size};
    }
    void Clear() {
        _quads.clear();
        _texts.clear();
    }
};

// An engine with the input and canvas systems, fed pointers directly.
struct UiRig {
    Engine _engine;
    InputSystem _input;
    UiSystem _ui{_engine};
    FakeRenderer _renderer;
    std::vector<Pointer> _pointers;

    UiRig() {
        _engine.AddSystem(&_input);
        _engine.AddSystem(&_ui);
        _ui.SetRenderer(&_renderer);
        _ui.SetInput(&_input);
        _ui.SetPointerFeed(&_pointers);
    }
    World& GetWorld() { return _engine.GetWorld(); }

    void Frame(float seconds = 1.0f / 60) {
        _renderer.Clear();
        _engine.Frame(seconds);
        // Pointers that began or ended were so for one frame only.
        std::vector<Pointer> kept;
        for (Pointer p : _pointers) {
            if (p._ended)
                continue;
            p._began = false;
            kept.push_back(p);
        }
        _pointers = kept;
    }
    void Down(int64_t id, Vec2 pixel) { _pointers.push_back({id, pixel, true, false}); }
    void Move(int64_t id, Vec2 pixel) {
        for (Pointer& p : _pointers)
            if (p._id == id)
                p._position = pixel;
    }
    void Up(int64_t id) {
        for (Pointer& p : _pointers)
            if (p._id == id)
                p._ended = true;
    }
    void Tap(Vec2 pixel) {
        Down(0, pixel);
        Frame();
        Up(0);
        Frame();
    }

    Object* MakeCanvas() {
        Object* o = GetWorld().CreateObject("Canvas");
        o->AddComponent<RectTransform>();
        o->AddComponent<Canvas>();
        return o;
    }
};

struct RectSpec {
    Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vec2 _position{0, 0}, _size{100, 100};
};

inline Object* AddRect(World& world, Object* parent, const std::string& name, const RectSpec& s) {
    Object* o = world.CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->_anchorMin = s._anchorMin;
    r->_anchorMax = s._anchorMax;
    r->_pivot = s._pivot;
    r->_anchoredPosition = s._position;
    r->_sizeDelta = s._size;
    return o;
}

}  // namespace hh::test
