/*
 * Lets canvas tests run without a window or a GPU: UiRig feeds window events to a real input
 * system and canvas system, and FakeRenderer records the resulting draw calls for inspection. A
 * test builds objects with MakeCanvas and AddRect, sends pointer events, then calls Frame, which
 * processes them and replaces the recorded draws. Positions given to the rig are pixels from the
 * top left, while placements are canvas units with y pointing up.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../input/SdlEvents.h"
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
    // Handles count up from 1, so each texture gets its own and 0 is not handed out. Clear()
    // leaves the counter alone.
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

// An engine with the input and canvas systems, driven by window events as SDL would send
// them. Pointer 0 is the mouse; pointer N > 0 is finger N - 1, as the input system numbers them.
struct UiRig {
    // Declared first because the systems below are built on it; it is also destroyed after them.
    Engine _engine;
    InputSystem _input{_engine};
    UiSystem _ui{_engine};
    FakeRenderer _renderer;
    // The last pixel sent for each pointer, which lets Up() release it where it was.
    std::map<int64_t, Vec2> _at;

    UiRig() { _ui.SetRenderer(&_renderer); }
    World& GetWorld() { return _engine.GetWorld(); }

    void Frame(float seconds = 1.0f / 60) {
        // Emptied before the engine runs, so the lists hold the draws of the latest frame only.
        _renderer.Clear();
        _engine.Frame(seconds);
    }
    // The mouse uses the two flags and ignores fingerType; fingers do the reverse.
    void Send(int64_t id, Uint32 fingerType, bool mouseDown, bool mouseMove, Vec2 pixel) {
        _at[id] = pixel;
        if (id == 0) {
            FeedEvent(_input, mouseMove ? MouseMove(int(pixel.x), int(pixel.y))
                                        : MouseButton(mouseDown, int(pixel.x), int(pixel.y)));
            return;
        }
        // Finger events carry fractions of the screen: x 585 on a 2340 px wide screen is sent as
        // 0.25. Set the screen size before sending touches, or they land elsewhere.
        const Vec2 screen = _input.ScreenSize();
        FeedEvent(_input, Finger(fingerType, id - 1, pixel.x / screen.x, pixel.y / screen.y));
    }
    void Down(int64_t id, Vec2 pixel) { Send(id, SDL_FINGERDOWN, true, false, pixel); }
    void Move(int64_t id, Vec2 pixel) { Send(id, SDL_FINGERMOTION, false, true, pixel); }
    void Up(int64_t id) { Send(id, SDL_FINGERUP, false, false, _at[id]); }
    void PressKey(SDL_Scancode key) {
        FeedEvent(_input, Key(key, true));
        // A frame between press and release lets the game see the key down.
        Frame();
        FeedEvent(_input, Key(key, false));
        Frame();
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

// By default a 100 by 100 box centred in its parent. Where the anchors lie apart, the size is
// added to the distance between them: -40 across a 1280 unit parent gives a width of 1240.
struct RectPlacement {
    Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vec2 _position{0, 0}, _size{100, 100};
};

// Only stores the placement; run a frame before reading screen positions.
inline Object* AddRect(World& world, Object* parent, const std::string& name,
                       const RectPlacement& s) {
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
