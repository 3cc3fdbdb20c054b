/*
 * Turns the tree of canvases into flat lists of things to draw and things to tap, then uses those
 * lists to route pointers, press buttons and fill the renderer. Layout rebuilds the lists depth
 * first, so a later entry lies on top: drawing walks them forwards and hit testing backwards. The
 * lists hold raw pointers, so PollInput, Render and the report each lay out again before reading
 * them. What must last from one frame to the next, such as which control a finger holds, is kept
 * by component handle instead. UiSystem is a thin front; the state and the steps live in
 * UiSystemData.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerControl.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystemData.h"

namespace hh {

namespace {
// Rects that do not meet give an inverted clip: 0..100 cut with 150..200 becomes x0 = 150, x1 =
// 100. It is left that way, since Inside and Overlaps both reject it.
ClipRect Intersect(const ClipRect& a, const Vec2& min, const Vec2& max) {
    return {std::max(a._x0, min.x), std::max(a._y0, min.y), std::min(a._x1, max.x),
            std::min(a._y1, max.y)};
}
// Edges count as inside on all four sides.
bool Inside(const ClipRect& c, const Vec2& p) {
    return p.x >= c._x0 && p.x <= c._x1 && p.y >= c._y0 && p.y <= c._y1;
}
// Touching edges do not count as overlap. The last two tests are needed for an inverted clip: with
// x0 = 150 and x1 = 100, a rect of 0..200 would pass the first tests.
bool Overlaps(const ClipRect& c, const Vec2& min, const Vec2& max) {
    return min.x < c._x1 && max.x > c._x0 && min.y < c._y1 && max.y > c._y0 && c._x0 < c._x1 &&
           c._y0 < c._y1;
}
Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

// Layout clears these lists and refills them, and clearing a vector keeps its capacity, so the
// space reserved here is reused from frame to frame.
UiSystemData::UiSystemData(Engine& engine) : _engine(engine) {
    _canvases.reserve(8);
    _items.reserve(256);
    _hits.reserve(256);
    _buttons.reserve(64);
    _writers.reserve(12);
    _clicked.reserve(8);
    _wroteLastFrame.reserve(16);
    _wroteThisFrame.reserve(16);
}

UiSystem::UiSystem(Engine& engine)
    : EngineSystem(engine, kKind), _data(std::make_unique<UiSystemData>(engine)) {
    // What the canvas showed in the last frame, for checking a headless run.
    AddReportSection("canvas", [this] {
        // Laid out afresh: the last frame's destroys may have freed what its layout listed.
        UiSystemData& d = *_data;
        d.Layout();
        std::vector<ButtonView> buttons;
        d.VisibleButtons(buttons);
        std::vector<StickView> sticks;
        d.VisibleSticks(sticks);
        // The canvas and element counts come from the layout just made, while quads and texts are
        // the totals of the last Render, so the two can differ when objects changed in between.
        return nlohmann::json{{"canvases", d._canvases.size()},
                              {"elements", d._items.size()},
                              {"quads", d._quadsDrawn},
                              {"texts", d._textsDrawn},
                              {"presses", d._presses},
                              {"buttons", ButtonsJson(buttons)},
                              {"sticks", SticksJson(sticks)},
                              // Rects are on the reference canvas, 720 units high: a tool that
                              // taps the screen scales them by its height in pixels over 720.
                              {"screen", {d.ScreenSize().x, d.ScreenSize().y}}};
    });
}

UiSystem::~UiSystem() {}

// Setting the same renderer again keeps its textures. A different one, or null, drops the ids, and
// the next Render that has a renderer makes them anew.
void UiSystem::SetRenderer(Renderer2D* renderer) {
    if (renderer == _data->_renderer)
        return;
    _data->_renderer = renderer;
    _data->_texturesMade = false;  // texture ids belong to one renderer
    _data->_textures = {};
}

void UiSystem::PollInput() {
    _data->PollInput();
}
void UiSystem::Render() {
    _data->Render();
}
void UiSystem::OnSceneUnloaded() {
    _data->Clear();
}
void UiSystem::Layout() {
    _data->Layout();
}
Vec2 UiSystem::ScreenSize() const {
    return _data->ScreenSize();
}
void UiSystem::VisibleButtons(std::vector<ButtonView>& out) const {
    _data->VisibleButtons(out);
}
void UiSystem::VisibleSticks(std::vector<StickView>& out) const {
    _data->VisibleSticks(out);
}
size_t UiSystem::QuadsDrawn() const {
    return _data->_quadsDrawn;
}
size_t UiSystem::TextsDrawn() const {
    return _data->_textsDrawn;
}
uint64_t UiSystem::Presses() const {
    return _data->_presses;
}

// Without an input system the layout still needs a size, so 1280 by 720 stands in.
Vec2 UiSystemData::ScreenSize() const {
    const InputSystem* input = _engine.Server<InputSystem>();
    return input ? input->ScreenSize() : Vec2(1280, 720);
}

// --- Layout ------------------------------------------------------------------------------

void UiSystemData::Layout() {
    _items.clear();
    _hits.clear();
    _buttons.clear();
    _writers.clear();
    _canvases.clear();
    for (Canvas* canvas : _engine.Enabled<Canvas>()) {
        // Canvases of another engine are skipped, as are those switched off themselves or through
        // their parents.
        if (&canvas->GetEngine() != &_engine || !canvas->IsActiveAndEnabled())
            continue;
        // A canvas inside another is laid out as part of the outer one.
        bool nested = false;
        // The climb goes on past a disabled outer canvas, so a canvas counts as nested only when
        // some canvas above it is active and enabled.
        for (Object* o = canvas->GetObject().Parent(); o && !nested; o = o->Parent())
            if (Canvas* outer = o->GetComponent<Canvas>())
                nested = outer->IsActiveAndEnabled();
        if (!nested)
            _canvases.push_back(canvas);
    }
    // Insertion sort: few canvases, stable, and it allocates nothing.
    for (size_t i = 1; i < _canvases.size(); ++i)
        for (size_t j = i; j > 0 && _canvases[j - 1]->_sortOrder > _canvases[j]->_sortOrder; --j)
            std::swap(_canvases[j - 1], _canvases[j]);
    // Ascending sort order puts the highest canvas last in the lists, which draws it over the
    // others and lets it win hit tests.
    for (Canvas* canvas : _canvases)
        LayoutCanvas(*canvas);
}

void UiSystemData::LayoutCanvas(Canvas& canvas) {
    canvas.SetScreen(ScreenSize());
    // Everything below inherits from this: the full canvas area in canvas units, opaque, tappable
    // and without a control. The canvas object itself is not visited, only its children, so a
    // graphic or control placed on it is neither drawn nor hit.
    Visit root{{0, 0}, canvas.Size(), ClipRect{}, 1.0f, true, true, nullptr};
    Object& object = canvas.GetObject();
    // A group on the canvas object itself fades or locks the whole canvas.
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        root._alpha = group->_alpha;
        root._interactable = group->_interactable;
        root._blocks = group->_blocksRaycasts;
    }
    // The canvas object covers the whole screen whatever its own rect says.
    if (auto* rect = object.GetComponent<RectTransform>()) {
        // The first rect is in canvas units, the second in window pixels.
        rect->SetRect({0, 0}, canvas.Size());
        rect->SetScreenRect({0, 0}, canvas.ScreenSize());
    }
    for (const auto& child : object.Children())
        VisitObject(*child, canvas, root);
}

// Adds the object before its children, so children draw over their parent and are found first by
// TopHit. An inactive object ends the walk for its whole subtree.
void UiSystemData::VisitObject(Object& object, Canvas& canvas, const Visit& parent) {
    if (!object.ActiveInHierarchy())
        return;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    bool isText = false;
    Mask* mask = nullptr;
    CanvasGroup* group = nullptr;
    PointerControl* handler = nullptr;
    // One pass sorts the enabled components by kind. The first graphic wins, while for the other
    // kinds a later component replaces an earlier one.
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (!component->Enabled())
            continue;
        // Cheapest first: a failed cast walks the component's bases, and a picture or a text
        // has more of them than a rect.
        if (auto* g = dynamic_cast<Graphic*>(component)) {
            if (!graphic) {
                graphic = g;
                isText = dynamic_cast<Text*>(g) != nullptr;
            }
        } else if (auto* r = dynamic_cast<RectTransform*>(component)) {
            rect = r;
        } else if (auto* control = dynamic_cast<PointerControl*>(component)) {
            handler = control;
            // Writers and buttons are listed even when a later control on the same object takes
            // over as its handler.
            if (control->WritesInput())
                _writers.push_back(control);
            // Buttons also answer their keys and are listed for scripts.
            if (auto* button = dynamic_cast<Button*>(component))
                _buttons.push_back(button);
        } else if (auto* m = dynamic_cast<Mask*>(component)) {
            mask = m;
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(component)) {
            group = cg;
        }
    }

    // Works on a copy, so what this object changes reaches its children but not its siblings. An
    // object without a rect hands its parent's area on unchanged.
    Visit here = parent;
    if (rect) {
        rect->Layout(parent._min, parent._max);
        here._min = rect->RectMin();
        here._max = rect->RectMax();
    }
    // Canvas units have y up; window pixels have y down.
    const Vec2 topLeft = canvas.ToScreen({here._min.x, here._max.y});
    const Vec2 bottomRight = canvas.ToScreen({here._max.x, here._min.y});
    if (rect)
        rect->SetScreenRect(topLeft, bottomRight);
    // Groups add up down the tree: 0.5 inside 0.5 shows at 0.25. The two flags can only be turned
    // off on the way down, so an inner group cannot unlock what an outer one locked.
    if (group) {
        here._alpha *= group->_alpha;
        here._interactable = here._interactable && group->_interactable;
        here._blocks = here._blocks && group->_blocksRaycasts;
    }
    // Children inherit the nearest control above them, which is how a tap on a button's label
    // reaches the button.
    if (handler)
        here._handler = handler;
    // The state colour tints only the graphic on the control's own object; a label below it stays
    // untinted.
    const Color tint = handler ? handler->StateColor() : Color{1, 1, 1, 1};
    if (graphic) {
        // A mask with its graphic hidden draws nothing itself, yet can still take taps through the
        // test below.
        if (!mask || mask->_showMaskGraphic)
            _items.push_back({graphic, isText, topLeft, bottomRight, here._clip, tint, here._alpha,
                              canvas.Scale()});
    }
    // A control's own rect always takes taps, even with no picture of its own.
    const bool takesTaps = (graphic && graphic->_raycastTarget) || handler != nullptr;
    // A locked element is listed too: it stops the tap from reaching what lies beneath, and Begin
    // then refuses it. Only a group with raycasts off lets taps through.
    if (here._blocks && takesTaps)
        _hits.push_back({&object, topLeft, bottomRight, here._clip, here._handler,
                         here._interactable, canvas.Scale()});
    // Done after this object's own item and hit were stored, so a mask cuts its children but not
    // itself. The clip is in window pixels, as TopHit and the drawing expect.
    if (mask)
        here._clip = Intersect(here._clip, topLeft, bottomRight);

    for (const auto& child : object.Children())
        VisitObject(*child, canvas, here);
}

bool UiSystemData::ReferenceRect(const Hit& hit, Vec2& min, Vec2& max) const {
    const Vec2 screen = ScreenSize();
    const Vec2 shownMin = glm::max(hit._min, Vec2(0, 0));
    const Vec2 shownMax = glm::min(hit._max, screen);
    if (shownMax.x <= shownMin.x || shownMax.y <= shownMin.y)
        return false;  // off screen
    const float toReference = screen.y > 0 ? 720.0f / screen.y : 1.0f;
    min = hit._min * toReference;
    max = hit._max * toReference;
    return true;
}

namespace {
// A control's own rect, not a label or picture inside it.
template <class Control>
Control* OwnControl(const UiSystemData::Hit& hit) {
    // A button's label carries the same handler in its own hit, so without comparing objects the
    // button would be listed again for each such child.
    if (!hit._handler || &hit._handler->ControlComponent().GetObject() != hit._object)
        return nullptr;
    return dynamic_cast<Control*>(&hit._handler->ControlComponent());
}
}  // namespace

// Appends to the list without clearing it. A button in a group with raycasts off has no hit and so
// is not listed.
void UiSystemData::VisibleButtons(std::vector<UiSystem::ButtonView>& out) const {
    for (const Hit& hit : _hits) {
        UiSystem::ButtonView view;
        view._button = OwnControl<Button>(hit);
        if (!view._button || !ReferenceRect(hit, view._min, view._max))
            continue;
        view._pressable = TapReaches(hit, *view._button);
        out.push_back(view);
    }
}

void UiSystemData::VisibleSticks(std::vector<UiSystem::StickView>& out) const {
    for (const Hit& hit : _hits) {
        UiSystem::StickView view;
        view._stick = OwnControl<Joystick>(hit);
        if (view._stick && ReferenceRect(hit, view._min, view._max))
            out.push_back(view);
    }
}

nlohmann::json UiSystem::ButtonsJson(const std::vector<UiSystem::ButtonView>& buttons) {
    nlohmann::json list = nlohmann::json::array();
    for (const UiSystem::ButtonView& view : buttons) {
        const Object& object = view._button->GetObject();
        const Vec2 size = view._max - view._min;
        list.push_back({{"name", object.Name()},
                        {"path", object.Path()},
                        {"rect", {view._min.x, view._min.y, size.x, size.y}},
                        {"pressable", view._pressable}});
    }
    return list;
}

nlohmann::json UiSystem::SticksJson(const std::vector<UiSystem::StickView>& sticks) {
    nlohmann::json list = nlohmann::json::array();
    for (const UiSystem::StickView& view : sticks) {
        const Object& object = view._stick->GetObject();
        const Vec2 size = view._max - view._min;
        list.push_back({{"name", object.Name()},
                        {"path", object.Path()},
                        {"rect", {view._min.x, view._min.y, size.x, size.y}},
                        {"axes", {view._stick->_horizontalAxis, view._stick->_verticalAxis}},
                        {"held", view._stick->IsHeld()}});
    }
    return list;
}

// --- Pointers ----------------------------------------------------------------------------

bool UiSystemData::TapReaches(const Hit& hit, const Button& button) const {
    // Comparing handlers rather than hits lets a label or picture on top of the button count as
    // the button. A rect from (100, 40) to (300, 80) is probed at (200, 60), and anything foreign
    // on top there makes the answer false.
    const Hit* top = TopHit((hit._min + hit._max) * 0.5f);
    return hit._interactable && button.Interactable() && top && top->_handler == hit._handler &&
           top->_interactable;
}

// Searches from the last hit laid out to the first, so the first match is the topmost. The result
// points into _hits and is valid only until the next layout.
const UiSystemData::Hit* UiSystemData::TopHit(const Vec2& pixel) const {
    for (size_t i = _hits.size(); i-- > 0;) {
        const Hit& h = _hits[i];
        if (pixel.x >= h._min.x && pixel.x <= h._max.x && pixel.y >= h._min.y &&
            pixel.y <= h._max.y && Inside(h._clip, pixel))
            return &h;
    }
    return nullptr;
}

Object* UiSystem::HitTest(const Vec2& pixel) const {
    const UiSystemData::Hit* hit = _data->TopHit(pixel);
    return hit ? hit->_object : nullptr;
}

// A released pointer still counts here, because its capture stays in use until ReleaseLostCaptures
// runs in the next poll.
bool UiSystem::PointerCapturedByUi(int64_t pointerId) const {
    for (const UiSystemData::Capture& c : _data->_captures)
        if (c._used && c._pointer == pointerId)
            return true;
    return false;
}

UiSystemData::Capture* UiSystemData::FindCapture(int64_t pointer) {
    for (Capture& c : _captures)
        if (c._used && c._pointer == pointer)
            return &c;
    return nullptr;
}

// The handler may stay empty while the capture stays in use: a finger on a plain panel or a locked
// control belongs to the canvas but moves nothing.
void UiSystemData::Begin(Capture& capture, const Pointer& pointer) {
    const Hit* hit = TopHit(pointer._position);
    capture._handler = {};
    if (!hit || !hit->_handler || !hit->_interactable)
        return;
    PointerControl* control = hit->_handler;
    if (control->TakePointer(pointer, hit->_scale))
        capture._handler = {Handle<Component>(&control->ControlComponent()), control};
}

// Lets go of the held control and, for a click, queues it if the finger ended over the same
// control or one of its children. The press itself waits until PollInput has finished routing. The
// capture is emptied before the control is called, so a second release of it does nothing.
void UiSystemData::Release(Capture& capture, bool click, const Vec2& pixel) {
    const ControlRef held = capture._handler;
    capture._handler = {};
    PointerControl* control = held.Get();
    if (!control || !control->LetGoOfPointer() || !click)
        return;
    const Hit* hit = TopHit(pixel);
    if (hit && hit->_handler == control && hit->_interactable)
        _clicked.push_back(held);
}

// The order matters: hits must be fresh before routing, stale captures must go before new ones are
// made, and controls write last so that they reflect this frame's pointers.
void UiSystemData::PollInput() {
    Layout();
    InputSystem* input = _engine.Server<InputSystem>();
    const std::vector<Pointer>* pointers = input ? &input->Pointers() : nullptr;
    ReleaseLostCaptures(pointers);
    // Reset ahead of routing and presses, so a flag raised later in this poll is not wiped before
    // it can be read.
    for (Button* b : _buttons)
        b->_pressed = false;
    if (pointers)
        RoutePointers(*pointers);
    if (input)
        PressKeyedButtons(*input);
    // Presses run after routing, since an operation may show, hide or destroy canvas parts.
    for (size_t i = 0; i < _clicked.size(); ++i)
        if (PointerControl* control = _clicked[i].Get()) {
            // The handle is looked up just before each press, so a control destroyed by an earlier
            // press in the queue is neither pressed nor counted.
            ++_presses;
            control->Press();
        }
    _clicked.clear();
    if (input)
        WriteControls(*input);
}

// Without an input system no pointer is present, so every capture is let go. Ended captures are
// cleared first; otherwise a new touch reusing the same id would find the old capture and never
// begin.
void UiSystemData::ReleaseLostCaptures(const std::vector<Pointer>* pointers) {
    // Captures whose pointer ended last frame are done now.
    for (Capture& c : _captures)
        if (c._used && c._ending)
            c = Capture{};
    // A pointer that vanished without ending (a lost touch) lets go without a press.
    for (Capture& c : _captures) {
        if (!c._used)
            continue;
        bool present = false;
        if (pointers)
            for (const Pointer& p : *pointers)
                present = present || p._id == c._pointer;
        if (!present) {
            Release(c, false, {});
            c = Capture{};
        }
    }
}

void UiSystemData::RoutePointers(const std::vector<Pointer>& pointers) {
    for (const Pointer& p : pointers) {
        Capture* capture = FindCapture(p._id);
        // Only a pointer that goes down on the canvas is captured; one that began on the world and
        // slides over a button stays with the world. With all 16 captures in use, a further finger
        // also goes to the world.
        if (!capture && p._began && TopHit(p._position)) {
            for (Capture& c : _captures) {
                if (c._used)
                    continue;
                // Marked as used before Begin, whatever Begin decides, so the tap does not fall
                // through to the world.
                c._used = true;
                c._pointer = p._id;
                Begin(c, p);
                capture = &c;
                break;
            }
        }
        if (!capture)
            continue;  // this pointer belongs to the world
        PointerControl* control = capture->_handler.Get();
        // A control hidden while held is let go without a press, but the finger stays captured
        // until it ends, so it cannot start acting on the world halfway through.
        if (control && !control->ControlComponent().IsActiveAndEnabled()) {
            Release(*capture, false, {});
            control = nullptr;
        }
        if (control) {
            // The flag tells the control whether the finger is still over it, children included;
            // something covering it makes this false.
            const Hit* hit = TopHit(p._position);
            control->FollowPointer(p, hit && hit->_handler == control);
        }
        // A pointer that begins and ends in the same frame passes through Begin, FollowPointer and
        // Release in one go, so a very short tap still presses.
        if (p._ended) {
            Release(*capture, true, p._position);
            capture->_ending = true;
        }
    }
}

void UiSystemData::PressKeyedButtons(const InputSystem& input) {
    // A button without a hit from this layout, such as one in a group with raycasts off, does not
    // answer its key.
    for (Button* b : _buttons) {
        if (!b->Interactable() || !b->KeyPressed(input))
            continue;
        // A key presses what a tap at the button's centre would: not a button under a panel
        // or an advert, nor one in a locked group.
        for (const Hit& h : _hits)
            if (h._object == &b->GetObject() && h._handler == b && TapReaches(h, *b)) {
                _clicked.push_back({Handle<Component>(b), b});
                break;
            }
    }
}

void UiSystemData::WriteControls(InputSystem& input) {
    _wroteThisFrame.clear();
    for (PointerControl* control : _writers) {
        Component& component = control->ControlComponent();
        // A press earlier in this poll may have switched the control off since layout. It is then
        // not written, and if it wrote last frame it comes to rest below.
        if (!component.IsActiveAndEnabled())
            continue;
        control->WriteInput(input);
        _wroteThisFrame.push_back({Handle<Component>(&component), control});
    }
    // A control hidden since last frame (the sticks while driving) is centred or released now
    // rather than left to time out.
    for (const ControlRef& last : _wroteLastFrame) {
        // A control destroyed since last frame gives null here and has nothing left to rest.
        PointerControl* control = last.Get();
        if (!control || std::find(_wroteThisFrame.begin(), _wroteThisFrame.end(), last) !=
                            _wroteThisFrame.end())
            continue;
        control->Rest(input);
    }
    // This frame's list becomes the one to compare with next time; the older one is cleared at the
    // start of the next call.
    std::swap(_wroteLastFrame, _wroteThisFrame);
}

// Captures and writers are simply forgotten: no control is told to let go or to rest. The
// renderer, its textures and the counters stay.
void UiSystemData::Clear() {
    // The components the captures point at are gone; their handles read as empty.
    for (Capture& c : _captures)
        c = Capture{};
    _wroteLastFrame.clear();
    _items.clear();
    _hits.clear();
    _buttons.clear();
    _writers.clear();
    _canvases.clear();
}

// --- Drawing -----------------------------------------------------------------------------

void UiSystemData::EnsureTextures() {
    // Runs once for each renderer, since SetRenderer clears the flag when the renderer changes.
    // Shapes not made here keep texture 0.
    if (_texturesMade || !_renderer)
        return;
    _texturesMade = true;
    std::vector<uint8_t> pixels;
    for (SpriteShape shape : {SpriteShape::Circle, SpriteShape::Ring, SpriteShape::EdgeGlow}) {
        ui::MakeSpritePixels(shape, pixels);
        _textures[size_t(shape)] =
            _renderer->CreateTexture(ui::kSpriteSize, ui::kSpriteSize, pixels.data());
    }
    // A rounded rectangle is a circle cut into nine slices.
    _textures[size_t(SpriteShape::RoundedRect)] = _textures[size_t(SpriteShape::Circle)];
}

// Lays out again because objects may have moved or gone since PollInput. The counters are reset
// before the renderer check, so a headless run reports zero.
void UiSystemData::Render() {
    Layout();
    _quadsDrawn = _textsDrawn = 0;
    if (!_renderer)
        return;
    EnsureTextures();
    for (const Item& item : _items) {
        // Each graphic that is not a Text is treated as an Image, so a new kind of Graphic needs
        // its own branch here before it can be drawn.
        if (item._isText)
            DrawText(item, static_cast<const Text&>(*item._graphic));
        else
            DrawImage(item, static_cast<const Image&>(*item._graphic));
    }
}

void UiSystemData::DrawImage(const Item& item, const Image& image) {
    Quad2D q;
    q._min = item._min;
    q._max = item._max;
    // Colour alpha, state tint and group alpha all multiply: 0.8 with a tint of 1 in a group at
    // 0.5 is drawn at 0.4.
    q._color = Multiply(image._color, item._tint);
    q._color.a *= item._alpha;
    q._clip = item._clip;
    if (q._color.a <= 0 || !Overlaps(q._clip, q._min, q._max))
        return;
    q._texture = size_t(image._sprite) < _textures.size() ? _textures[size_t(image._sprite)] : 0;
    // NaN is caught first, because comparisons with it are false and a clamp may let it through;
    // it counts as an empty fill. A value of 1.5 is drawn as full.
    const float amount = std::isnan(image._fillAmount) ? 0.0f : math::Clamp01(image._fillAmount);
    const Vec2 size = q._max - q._min;
    switch (image._fillMethod) {
        case FillMethod::None:
            break;
        // Straight fills are cut here, so the renderer draws a plain quad.
        case FillMethod::Horizontal:
        case FillMethod::Vertical:
            q._fill = image._fillMethod;
            q._fillAmount = amount;
            q._fillOrigin = image._fillOrigin;
            if (!CutStraightFill(q))
                return;
            break;
        case FillMethod::Radial:
            if (amount <= 0)
                return;
            q._fill = FillMethod::Radial;
            q._fillAmount = amount;
            // Keeps the origin within 0..3, so 5 wraps to 1.
            q._fillOrigin = image._fillOrigin & 3;
            break;
    }
    // With a fill set, a rounded rectangle skips the slicing and is drawn as one stretched quad.
    if (image._sprite == SpriteShape::RoundedRect && image._fillMethod == FillMethod::None) {
        // Nine-slice: the corners keep their radius however the rect is stretched.
        const float c = std::min({image._cornerRadius * item._scale, size.x * 0.5f, size.y * 0.5f});
        // The corner is capped at half of each side so that opposite corners cannot cross. A 200
        // by 60 rect with radius 12 at scale 2 gets 24 and cuts x at 0, 24, 176 and 200. With
        // radius 40 the cap gives 30, and the middle row shrinks to nothing.
        const float xs[4] = {q._min.x, q._min.x + c, q._max.x - c, q._max.x};
        const float ys[4] = {q._min.y, q._min.y + c, q._max.y - c, q._max.y};
        // The middle slices have 0.5 at both ends, so they stretch the centre line of the circle
        // texture while the corners take its quarters.
        const float uv[4] = {0, 0.5f, 0.5f, 1};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                Quad2D part = q;
                part._min = {xs[col], ys[row]};
                part._max = {xs[col + 1], ys[row + 1]};
                // Skips slices with no area, such as the middle row when the corners take up the
                // full height.
                if (part._max.x <= part._min.x || part._max.y <= part._min.y)
                    continue;
                part._uvMin = {uv[col], uv[row]};
                part._uvMax = {uv[col + 1], uv[row + 1]};
                _renderer->DrawQuad(part);
                ++_quadsDrawn;
            }
        }
        // The slices already cover the rect; going on would draw the whole quad over them.
        return;
    }
    _renderer->DrawQuad(q);
    ++_quadsDrawn;
}

void UiSystemData::DrawText(const Item& item, const Text& text) {
    if (text._text.empty())
        return;
    Text2D t;
    t._text = text._text;
    t._min = item._min;
    t._max = item._max;
    // Font size is in canvas units: 24 at scale 1.5 is drawn 36 pixels high.
    t._size = text._fontSize * item._scale;
    t._color = Multiply(text._color, item._tint);
    t._color.a *= item._alpha;
    t._align = text._alignment;
    t._style = text._style;
    t._clip = item._clip;
    if (t._color.a <= 0 || !Overlaps(t._clip, t._min, t._max))
        return;
    if (text._outlineColor.a > 0) {
        // Eight copies pushed out round the glyphs draw the outline under the text.
        Text2D o = t;
        o._color = Multiply(text._outlineColor, item._tint);
        // Uses the text's final alpha, which already holds the group's fade, so outline and text
        // fade together: an outline of 0.8 on text at 0.5 is drawn at 0.4 when the tint is opaque.
        o._color.a *= t._color.a;
        const float w = text._outlineWidth * item._scale;
        static constexpr float kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (const auto& d : kAround) {
            const Vec2 offset(d[0] * w, d[1] * w);
            // Each copy is placed from the text's own rect, not from the previous copy, so the
            // offsets do not add up. The clip stays put, so a mask cuts the outline as well.
            o._min = t._min + offset;
            o._max = t._max + offset;
            _renderer->DrawText(o);
        }
    }
    _renderer->DrawText(t);
    // Counts one per text, however many outline copies were drawn.
    ++_textsDrawn;
}

}  // namespace hh
