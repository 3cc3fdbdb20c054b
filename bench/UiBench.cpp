/*
 * Times one engine frame of a game HUD whose elements are all built in code. The benchmark sets up
 * an engine with only input and UI systems, lets BuildHud fill the world through the small
 * Element, AddImage and AddText helpers, and hands the UI a renderer that counts calls instead of
 * drawing. A replayed two-finger script feeds the sticks. One frame runs before the measuring
 * starts, then the allocation count is read on either side of the timed loop, and the results go
 * out as benchmark counters.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Ui.h"

using namespace hh;

namespace {
// Counts what a frame hands over, as the headless renderer does.
struct CountingRenderer : Renderer2D {
    size_t _quads = 0, _texts = 0;
    uint32_t _next = 1;
    // Ids start at 1 and rise by one, so each texture gets its own non-zero id; size and pixels
    // are ignored.
    uint32_t CreateTexture(int, int, const uint8_t*) override { return _next++; }
    void DrawQuad(const Quad2D&) override { ++_quads; }
    void DrawText(const Text2D& t) override { _texts += t._text.empty() ? 0 : 1; }
    // Takes half the text size per byte, with no font involved: "Round 3" has 7 bytes, so at size
    // 20 it measures 70 by 20. The result depends on nothing but the arguments, which keeps the
    // layout the same on every machine.
    Vec2 MeasureText(std::string_view text, float size, uint8_t) override {
        return {size * 0.5f * float(text.size()), size};
    }
};

// One corner serves as both anchors and the pivot, so the element has a fixed size and its offset
// runs from a point on the parent to the same point on itself. The pause button, with corner (1,
// 1) and offset (-20, -20), therefore sits 20 units inside that corner of the canvas.
Object* Element(World& w, Object* parent, const char* name, Vec2 corner, Vec2 at, Vec2 size) {
    Object* o = w.CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->_anchorMin = r->_anchorMax = r->_pivot = corner;
    r->_anchoredPosition = at;
    r->_sizeDelta = size;
    return o;
}
// Returns the component so that a caller can set its colour or fill in the same statement.
Image* AddImage(Object* o, SpriteShape shape = SpriteShape::None) {
    auto* i = o->AddComponent<Image>();
    i->_sprite = shape;
    return i;
}
Text* AddText(World& w, Object* parent, const char* text) {
    Object* o = Element(w, parent, "Text", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* r = o->GetComponent<RectTransform>();
    // Element pinned both anchors to the centre. Spreading them to opposite corners while the size
    // delta stays zero makes the text cover its whole parent.
    r->_anchorMin = {0, 0};
    r->_anchorMax = {1, 1};
    auto* t = o->AddComponent<Text>();
    t->_text = text;
    return t;
}

// The map scene's HUD: three two-bar gauges, two sticks, fire and vehicle buttons, the pause
// button, round and money texts, and a collapsed round-end panel with masked payout panels.
void BuildHud(World& w) {
    // Made without a parent, so it becomes a root of the world, which is where the element count
    // at the end of the benchmark starts. With the canvas's own, this function makes 40
    // RectTransforms.
    Object* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    const char* gauges[] = {"HealthBars", "AmmoBars", "VehicleFuelBars"};
    for (int g = 0; g < 3; ++g) {
        // The groups sit at offsets -20, -70 and -120; each is 40 high, which leaves 10 units
        // between them.
        Object* group = Element(w, canvas, gauges[g], {0, 1}, {20, -20.0f - 50 * g}, {300, 40});
        AddImage(group, SpriteShape::RoundedRect)->_color = {0, 0, 0, 0.5f};
        for (const char* bar : {"Bar 1", "Bar 2"}) {
            // Both bars of a gauge get the same rectangle, one over the other. Its width of 292 in
            // a group of 300 leaves 4 units on each side.
            Image* i = AddImage(Element(w, group, bar, {0, 0.5f}, {4, 0}, {292, 16}));
            i->_fillMethod = FillMethod::Horizontal;
            i->_fillAmount = 0.5f;
        }
    }
    for (int s = 0; s < 2; ++s) {
        // The loop index doubles as the corner's x: stick 0 hangs on the left edge and stick 1 on
        // the right, so the offset changes sign to keep both inside the canvas.
        const Vec2 corner(float(s), 0);
        Object* area = Element(w, canvas, s ? "Joystick 2" : "Joystick 1", corner,
                               {s ? -40.0f : 40.0f, 40}, {240, 240});
        AddImage(area, SpriteShape::Ring);
        Object* knob = Element(w, area, "Knob", {0.5f, 0.5f}, {0, 0}, {100, 100});
        AddImage(knob, SpriteShape::Circle);
        auto* stick = area->AddComponent<Joystick>();
        // The benchmark reads "Horizontal 1" by this exact name; a rename here must be made there
        // too.
        stick->_horizontalAxis = s ? "Horizontal 2" : "Horizontal 1";
        stick->_verticalAxis = s ? "Vertical 2" : "Vertical 1";
        stick->_knob = knob;
    }
    for (int b = 0; b < 2; ++b) {
        Object* o =
            Element(w, canvas, b ? "Brake" : "Gas", {1, 0}, {-300.0f - 140 * b, 60}, {120, 120});
        AddImage(o, SpriteShape::Circle);
        o->AddComponent<HoldButton>()->_buttonName = b ? "Fire2" : "Fire1";
        AddText(w, o, b ? "BRAKE" : "GAS");
    }
    Object* interact = Element(w, canvas, "InteractWithVehicle", {1, 0.5f}, {-40, 0}, {140, 80});
    AddImage(interact, SpriteShape::RoundedRect);
    interact->AddComponent<Button>()->_key = "E";
    AddText(w, interact, "DRIVE");
    Object* pause = Element(w, canvas, "Pause Button", {1, 1}, {-20, -20}, {80, 80});
    AddImage(pause, SpriteShape::RoundedRect);
    pause->AddComponent<Button>();
    AddText(w, canvas, "Round 3");
    Object* money = Element(w, canvas, "Money BG", {0.5f, 1}, {0, -20}, {220, 50});
    AddImage(money, SpriteShape::RoundedRect);
    AddText(w, money, "12,500");
    Object* panel = Element(w, canvas, "RoundEnd Panel", {0.5f, 0.5f}, {0, 0}, {750, 550});
    AddImage(panel, SpriteShape::RoundedRect)->_color = {0.1f, 0.1f, 0.1f, 0.9f};
    AddText(w, Element(w, panel, "RoundEnd Header", {0.5f, 1}, {0, -10}, {700, 60}),
            "End of round");
    Object* kills = Element(w, panel, "Kill Info", {0.5f, 0.5f}, {0, 40}, {550, 100});
    AddImage(kills);
    AddImage(Element(w, kills, "Gunshot Icon", {0, 0.5f}, {20, 0}, {64, 64}), SpriteShape::Circle);
    AddImage(Element(w, kills, "Jeep Icon", {1, 0.5f}, {-20, 0}, {64, 64}), SpriteShape::Circle);
    for (int m = 0; m < 2; ++m) {
        Object* mask = Element(w, panel, m ? "Spares Mask" : "Money Mask", {0.5f, 0},
                               {m ? 130.0f : -130.0f, 120}, {240, 92});
        AddImage(mask);
        mask->AddComponent<Mask>()->_showMaskGraphic = false;
        // As large as the mask and pinned to its left edge, so the panel fills the mask exactly.
        Object* inner = Element(w, mask, "Panel", {0, 0.5f}, {0, 0}, {240, 92});
        AddImage(inner, SpriteShape::RoundedRect);
        AddText(w, inner, m ? "40" : "1,250");
    }
    for (int b = 0; b < 2; ++b) {
        Object* o = Element(w, panel, b ? "To Menu Button" : "Continue Button", {0.5f, 0},
                            {b ? 170.0f : -170.0f, 20}, {300, 70});
        AddImage(o, SpriteShape::RoundedRect);
        o->AddComponent<Button>();
        AddText(w, o, b ? "Grab cash" : "Next round");
    }
}

// One engine frame of the HUD with both sticks held: input, routing, control values, layout and
// drawing (the scene has nothing else in it).
void BM_UiHudFrame(benchmark::State& state) {
    Engine engine;
    InputSystem input(engine);
    input.SetScreenSize({2340, 1080});
    UiSystem ui(engine);
    CountingRenderer renderer;
    ui.SetRenderer(&renderer);
    BuildHud(engine.GetWorld());
    // Both thumbs on their sticks, held from the first frame (reference-canvas positions).
    InputScript script;
    std::string error;
    // Both touches go down on frame 0 under separate ids and no line lifts them, so they stay held
    // however many iterations the benchmark chooses to run.
    InputScript::Parse("0 touch 1 down 200 520\n0 touch 2 down 1400 600\n", "bench", script, error);
    input.Replay(std::move(script));
    // Plays the script's frame 0 and takes the first-frame work out of the measurement. It must
    // stay ahead of the allocation reading below.
    engine.Frame(1.0 / 60);
    size_t frames = 0;
    const size_t before = hh::bench::AllocationCount();
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        // The axis read is part of the timed work; DoNotOptimize keeps the compiler from dropping
        // its unused result.
        benchmark::DoNotOptimize(input.GetAxisRaw("Horizontal 1"));
        ++frames;
    }
    const size_t allocations = hh::bench::AllocationCount() - before;
    // Averaged over the loop's own frames: 300 allocations in 600 frames give 0.5. The test for
    // zero avoids a division by zero when the loop never ran.
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["stick1_x"] = input.GetAxisRaw("Horizontal 1");
    state.counters["quads"] = double(ui.QuadsDrawn());
    state.counters["texts"] = double(ui.TextsDrawn());
    size_t elements = 0;
    for (const auto& root : engine.GetWorld().Roots()) {
        // A fresh list for each root, so nothing found under one root is counted again under the
        // next.
        std::vector<RectTransform*> rects;
        root->GetComponentsInChildren(rects);
        elements += rects.size();
    }
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_UiHudFrame);
}  // namespace
