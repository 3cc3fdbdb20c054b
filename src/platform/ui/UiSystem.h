#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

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
class InputSystem;
class Renderer2D;
struct Pointer;
struct UiSystemData;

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

    // An on-screen stick of the last layout, its area's rect as ButtonView places it.
    struct StickView {
        Joystick* _stick = nullptr;
        Vec2 _min{0, 0}, _max{0, 0};
    };
    // Every stick laid out on screen, in hierarchy order.
    void VisibleSticks(std::vector<StickView>& out) const;
    // As the report writes them: name, path, rect [x, y, width, height], the axes it writes,
    // and whether a finger holds it.
    static nlohmann::json SticksJson(const std::vector<StickView>& sticks);

    size_t QuadsDrawn() const;
    size_t TextsDrawn() const;
    // Button presses routed since this system was made (taps and keys).
    uint64_t Presses() const;

private:
    std::unique_ptr<UiSystemData> _data;
};

}  // namespace hh
