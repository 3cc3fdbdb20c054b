/*
 * Merges keys, pointers, gamepads, on-screen controls and replayed scripts into one input state
 * that steps once per PollInput. A poll clears the one-frame flags, lets the source feed events
 * into _queue, applies them in order, hands the result to the recorder and advances _frame. Axis
 * and button getters compute their answer when asked, taking the strongest deflection or any held
 * button across the devices. While a replay is set, Push drops device input and InjectScript fills
 * the queue instead. InputSystem mostly forwards to InputSystemData, which holds the shared state.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputSystemData.h"

namespace hh {

namespace {

using namespace input;

// A worn stick rests a little off centre; the game takes any deflection as full speed, so
// without a dead zone the player would walk off by themselves.
constexpr float kStickDeadZone = 0.2f;
// Triggers run 0..1 and count as pressed strictly above half way, so exactly 0.5 is still
// released.
constexpr float kTriggerHeld = 0.5f;

// Pad buttons in SDL's numbering, and what they do here: shoulders fire like the triggers and
// the rest press keys (see kPadKeys).
constexpr int kPadSouth = 0;
constexpr int kPadEast = 1;
constexpr int kPadWest = 2;
constexpr int kPadNorth = 3;
constexpr int kPadStart = 6;
constexpr int kPadUp = 11, kPadDown = 12, kPadLeft = 13, kPadRight = 14;
constexpr int kPadLeftShoulder = 9;
constexpr int kPadRightShoulder = 10;
// These two are indices into Pad::_axes, unlike the button numbers above, which are bit positions
// in Pad::_buttons.
constexpr int kPadTriggerLeft = 4;
constexpr int kPadTriggerRight = 5;
// A pad alone plays everything: the south button gets in and out of the vehicle (E) and
// presses the shown panel's main button (Return); the east button goes back and Start pauses
// and resumes (both Escape); west is Replay (R) and north To Menu or Run Away (M) on the
// panels; the D-pad moves through the menus as the arrow keys do.
struct PadKey {
    // _key is an index into kKeys, not a scancode.
    int _button, _key;
};
// A button may have several rows (south presses two keys) and a key several buttons (Escape). Each
// name must exist in kKeys: KeyIndex gives -1 for others, and RefreshPadKeys uses the index
// unchecked.
constexpr PadKey kPadKeys[] = {
    {kPadSouth, KeyIndex("E")},     {kPadSouth, KeyIndex("Return")},
    {kPadEast, KeyIndex("Escape")}, {kPadStart, KeyIndex("Escape")},
    {kPadUp, KeyIndex("Up")},       {kPadDown, KeyIndex("Down")},
    {kPadLeft, KeyIndex("Left")},   {kPadRight, KeyIndex("Right")},
    {kPadWest, KeyIndex("R")},      {kPadNorth, KeyIndex("M")},
};

// NaN fails both comparisons and comes back unchanged, so callers must keep it out.
float Clamp1(float v) {
    return v < -1 ? -1 : (v > 1 ? 1 : v);
}
// Compares by size but keeps the sign: 0.3 and -0.8 give -0.8. On a tie the first argument wins.
float Strongest(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

InputSystemData::InputSystemData(Engine& engine, InputSystem::Mode mode)
    : _engine(engine), _mode(mode) {
    _queue.reserve(512);
    // ApplyPointer refuses a press beyond this count, so adding a pointer does not reallocate the
    // vector.
    _pointers.reserve(InputSystem::kMaxPointers);
}

// Defined here, where InputRecorder is a complete type, because deleting the owned recorder needs
// its full definition.
InputSystemData::~InputSystemData() = default;

InputSystem::InputSystem(Engine& engine, Mode mode)
    : EngineSystem(engine, kKind), _data(std::make_unique<InputSystemData>(engine, mode)) {
    AddReportSection("input", [this] { return _data->ReportSection(); });
}

// The replay and recording entries appear only while there is one. "played" counts the script
// events queued so far, not frames.
nlohmann::json InputSystemData::ReportSection() const {
    nlohmann::json section;
    section["mode"] = _mode == InputSystem::Mode::Window ? "window" : "headless";
    section["framesPolled"] = _frame;
    if (_replay) {
        section["replay"] = {{"file", _replayPath},
                             {"events", _replay->Events().size()},
                             {"played", _replayNext},
                             {"finished", ReplayFinished()}};
    }
    if (_recorder)
        section["recording"] = _recordPath;
    // What the last frame held, so a headless replay shows that it moved the sticks.
    for (int a = 0; a < kAxisCount; ++a)
        section["axes"][std::string(kAxisNames[size_t(a)])] = AxisValue(a);
    for (int b = 0; b < kButtonCount; ++b)
        section["buttons"][std::string(kButtonNames[size_t(b)])] = ButtonValue(b);
    return section;
}

// Closes a recording still running, so that its file gets its name; the result is dropped here.
InputSystem::~InputSystem() {
    StopRecording();
}

// Written as a negated test so that NaN is refused along with zero and negative sizes; the
// previous size then stays.
void InputSystemData::SetScreenSize(Vec2 pixels) {
    if (!(pixels.x > 0 && pixels.y > 0))
        return;
    _screen = pixels;
}

// --- Frame --------------------------------------------------------------------------------

void InputSystemData::BeginFrame() {
    // A lifted pointer stays in the list, marked _ended, until the next poll, so the game has one
    // frame in which to see the lift.
    _pointers.erase(std::remove_if(_pointers.begin(), _pointers.end(),
                                   [](const Pointer& p) { return p._ended; }),
                    _pointers.end());
    for (Pointer& p : _pointers)
        p._began = false;
    // Has to follow the erase above. Another finger still down is not promoted: if finger 1 was
    // primary and lifts while finger 2 stays, there is no primary until a new press.
    if (_hasPrimary && !FindPointer(_primaryId))
        _hasPrimary = false;
    _primaryDown = _primaryUp = false;
    _keyPressed.fill(false);
    _focusLost = false;
}

// Script events go in behind whatever Replay left in the queue, so its releases apply before the
// script's first presses. The recorder runs after all events are applied but before _frame steps,
// so it sees this frame's final state under this frame's number.
void InputSystemData::ApplyQueued() {
    if (_replay)
        InjectScript();
    for (const InputEvent& q : _queue)
        Apply(q);
    _queue.clear();
    // A recorder that failed stays until it is stopped, so the failure can be reported then.
    if (_recorder)
        _recorder->WriteFrame(*this, _frame);
    ++_frame;
}

// Turns a device's own terms into the system's: keys get their source bit, and pads swap the
// platform's device id for a slot number. It takes a copy because it fills in _source.
void InputSystemData::Feed(InputEvent e) {
    switch (e._kind) {
        case InputEvent::Kind::Key:
            e._source = kKeyboard;
            break;
        case InputEvent::Kind::PadAxis:
        case InputEvent::Kind::PadButton: {
            // A pad past the last free slot is not listened to.
            Pad* pad = PadFor(int32_t(e._id), true);
            if (!pad)
                return;
            e._source = uint8_t(pad - _pads.data());
            break;
        }
        case InputEvent::Kind::PadGone: {
            // Does not create, so the removal of a pad that never got a slot takes none.
            Pad* pad = PadFor(int32_t(e._id), false);
            if (!pad)
                return;
            // The slot is free at once, but its sticks and buttons are zeroed only when the queued
            // event applies. Queue order keeps this right: the old pad's events come first, then
            // the removal, then those of a pad that takes the slot over.
            pad->_deviceId = -1;
            e._source = uint8_t(pad - _pads.data());
            break;
        }
        case InputEvent::Kind::Axis:
        case InputEvent::Kind::Button:
            return;  // a replayed script's own; no device sends them
        case InputEvent::Kind::Pointer:
        case InputEvent::Kind::ReleaseAll:
        case InputEvent::Kind::FocusLost:
            break;
    }
    Push(e);
}

// Looks through all slots for the id before taking a free one, so a known pad keeps its slot even
// when an earlier one is empty. A negative _deviceId marks a free slot.
InputSystemData::Pad* InputSystemData::PadFor(int32_t deviceId, bool create) {
    for (Pad& pad : _pads)
        if (pad._deviceId == deviceId)
            return &pad;
    if (!create)
        return nullptr;
    for (Pad& pad : _pads) {
        if (pad._deviceId >= 0)
            continue;
        pad = Pad{};
        pad._deviceId = deviceId;
        return &pad;
    }
    return nullptr;
}

Vec2 InputSystemData::ScreenSize() const {
    return _source ? _source->ScreenSize() : _screen;
}

// PadGone still passes during a replay, since it can only let go of things. InjectScript and
// Replay write to _queue directly, because this check would drop their events.
void InputSystemData::Push(const InputEvent& q) {
    // While a script plays, the devices are not listened to: the replay must be the whole input.
    if (_replay && q._kind != InputEvent::Kind::PadGone)
        return;
    _queue.push_back(q);
}

void InputSystemData::Apply(const InputEvent& q) {
    switch (q._kind) {
        case InputEvent::Kind::Key:
            SetKey(q._index, q._source, q._down);
            break;
        case InputEvent::Kind::Pointer:
            ApplyPointer(q._id, q._phase, q._position);
            break;
        case InputEvent::Kind::PadAxis:
            if (q._source < kMaxGamepads && q._index >= 0 && q._index < 6)
                _pads[q._source]._axes[size_t(q._index)] = q._value;
            break;
        case InputEvent::Kind::PadButton:
            // Button states are bits of a 32-bit word, and shifting by 32 or more would be
            // undefined.
            if (q._source < kMaxGamepads && q._index >= 0 && q._index < 32) {
                const uint32_t bit = 1u << unsigned(q._index);
                Pad& pad = _pads[q._source];
                pad._buttons = q._down ? (pad._buttons | bit) : (pad._buttons & ~bit);
                RefreshPadKeys();
            }
            break;
        case InputEvent::Kind::PadGone:
            if (q._source < kMaxGamepads) {
                _pads[q._source]._axes.fill(0);
                _pads[q._source]._buttons = 0;
                RefreshPadKeys();
            }
            break;
        case InputEvent::Kind::Axis:
            // The index is used unchecked: Feed turns away axis and button events from devices, so
            // these come from a script whose names were resolved when it was parsed.
            _scriptAxes[size_t(q._index)] = q._value;
            break;
        case InputEvent::Kind::Button:
            _scriptButtons[size_t(q._index)] = q._down;
            break;
        case InputEvent::Kind::ReleaseAll:
            ReleaseAll();
            break;
        case InputEvent::Kind::FocusLost:
            ReleaseAll();
            _focusLost = true;
            break;
    }
}

// Each key holds one bit per source and is held while any bit is set. If the keyboard holds E and
// a pad presses it too, there is no second press, and letting go on the keyboard leaves E held. A
// press and release within one frame still leaves _keyPressed set, so a quick tap is not lost.
void InputSystemData::SetKey(int key, uint8_t source, bool down) {
    if (key < 0 || key >= kKeyCount)
        return;
    uint8_t& bits = _keys[size_t(key)];
    if (down && bits == 0)
        _keyPressed[size_t(key)] = true;
    bits = down ? uint8_t(bits | source) : uint8_t(bits & ~source);
}

// Rebuilds the pad's part of every mapped key from the buttons of all pads together, so releasing
// a button on one pad does not release a key that another pad holds.
void InputSystemData::RefreshPadKeys() {
    uint32_t buttons = 0;
    for (const Pad& pad : _pads)
        buttons |= pad._buttons;
    // A key two buttons press is held while either is.
    std::array<bool, kKeyCount> held{};
    for (const PadKey& p : kPadKeys)
        held[size_t(p._key)] = held[size_t(p._key)] || ((buttons >> p._button) & 1u);
    // Runs only once held is complete. Setting keys row by row in the first loop would go wrong
    // for Escape: with east down and Start up, the east row would press it and the Start row
    // release it again.
    for (const PadKey& p : kPadKeys)
        SetKey(p._key, kPad, held[size_t(p._key)]);
}

// The window lost focus: nothing it held may stay held while the player is elsewhere.
void InputSystemData::ReleaseAll() {
    // Clears only the keyboard's bit; keys held by a pad or a script stay down.
    for (int k = 0; k < kKeyCount; ++k)
        SetKey(k, kKeyboard, false);
    // A lift marks the pointer and does not add or remove any, so the loop over the same vector
    // stays valid.
    for (Pointer& p : _pointers)
        if (!p._ended)
            ApplyPointer(p._id, 2, p._position);
}

// Also finds a pointer that has lifted but is not yet removed, so callers must check _ended.
Pointer* InputSystemData::FindPointer(int64_t id) {
    for (Pointer& p : _pointers)
        if (p._id == id)
            return &p;
    return nullptr;
}

const Pointer* InputSystemData::FindPrimary() const {
    if (!_hasPrimary)
        return nullptr;
    for (const Pointer& p : _pointers)
        if (p._id == _primaryId)
            return &p;
    return nullptr;
}

// Phases are those of InputEvent: 0 press, 1 move, anything else a lift. Only one pointer at a
// time is primary, and it drives _primaryDown, _primaryUp and _lastPosition; the others show up
// only in the list.
void InputSystemData::ApplyPointer(int64_t id, int phase, Vec2 pixels) {
    // Fingers count from 1; the mouse is pointer 0.
    if (id > 0)
        _touchSeen = true;
    Pointer* p = FindPointer(id);
    if (phase == 0) {
        if (p && !p->_ended) {
            // A second press without a release (a lost event): the pointer just moved.
            p->_position = pixels;
        } else {
            // A primary pointer that lifted earlier in this frame hands over to the new one.
            const Pointer* primary = FindPrimary();
            // Settled before *p is overwritten below: when the same finger taps twice within a
            // frame, p is the ended primary itself, and afterwards it would look alive.
            const bool becomesPrimary = !primary || primary->_ended;
            if (!p) {
                // Pointers that lifted this frame still count here. A press turned away leaves no
                // entry, so the finger's later moves and lift do not change the list either.
                if (_pointers.size() >= kMaxPointers)
                    return;
                _pointers.push_back(Pointer{});
                p = &_pointers.back();
            }
            if (becomesPrimary) {
                _hasPrimary = true;
                _primaryId = id;
            }
            *p = Pointer{id, pixels, true, false};
            if (_primaryId == id)
                _primaryDown = true;
        }
    } else if (phase == 1) {
        if (!p || p->_ended) {
            if (id == 0)
                _lastPosition = pixels;  // the mouse hovering
            return;
        }
        p->_position = pixels;
    } else {
        // A lift without a live press is ignored, such as the real release that arrives after
        // ReleaseAll has already ended the pointer.
        if (!p || p->_ended)
            return;
        p->_position = pixels;
        p->_ended = true;
        if (_hasPrimary && _primaryId == id)
            _primaryUp = true;
    }
    // Kept so that PointerPosition still has an answer once the primary is removed from the list.
    if (_hasPrimary && _primaryId == id)
        _lastPosition = pixels;
}

void InputSystemData::InjectScript() {
    const std::vector<ScriptEvent>& events = _replay->Events();
    // Script frames count from the replay's start: with _replayStart 120, an event of frame 3
    // applies in the poll where _frame is 123. Events are sorted by frame, so the loop can stop at
    // the first later one.
    const uint64_t now = _frame - _replayStart;
    const float scale = CanvasScale();
    while (_replayNext < events.size() && events[_replayNext]._frame <= now) {
        const ScriptEvent& e = events[_replayNext++];
        InputEvent q;
        q._index = e._index;
        q._down = e._down;
        switch (e._kind) {
            case ScriptEvent::Kind::Axis:
                q._kind = InputEvent::Kind::Axis;
                q._value = e._value;
                break;
            case ScriptEvent::Kind::Button:
                q._kind = InputEvent::Kind::Button;
                break;
            case ScriptEvent::Kind::Key:
                q._kind = InputEvent::Kind::Key;
                q._source = kScript;
                break;
            case ScriptEvent::Kind::Pointer:
                q._kind = InputEvent::Kind::Pointer;
                q._id = e._index;
                // Relies on ScriptEvent::Phase listing Down, Move, Up in the same order as kDown,
                // kMove, kUp.
                q._phase = uint8_t(e._phase);
                q._position = e._position * scale;
                break;
        }
        _queue.push_back(q);
    }
}

// --- Reading ------------------------------------------------------------------------------

bool InputSystemData::PointerHeld() const {
    const Pointer* p = FindPrimary();
    return p && !p->_ended;
}

Vec2 InputSystemData::PointerPosition() const {
    const Pointer* p = FindPrimary();
    return p ? p->_position : _lastPosition;
}

float InputSystemData::KeyboardAxis(int axis) const {
    if (_drivingKeys && axis == kDrivingFreedAxis)
        return 0;
    const KeyAxis& k = kKeyAxes[size_t(axis)];
    // Opposite keys held together cancel to 0.
    return (_keys[size_t(k._positive)] ? 1.0f : 0.0f) - (_keys[size_t(k._negative)] ? 1.0f : 0.0f);
}

// Named axes 0 and 1 read the pad's first stick, 2 and 3 its second. With several pads, the
// strongest deflection wins.
float InputSystemData::PadAxis(int axis) const {
    const size_t x = axis < 2 ? 0 : 2;
    float best = 0;
    for (const Pad& pad : _pads) {
        const float sx = pad._axes[x], sy = -pad._axes[x + 1];  // pads report y down
        const float length = std::sqrt(sx * sx + sy * sy);
        // Measured on the stick's whole length, so the dead zone is round. It also keeps a centred
        // stick, with length 0, from reaching the division below.
        if (length <= kStickDeadZone)
            continue;
        // Rescaled past the dead zone, so the stick still reaches every value from 0 to 1.
        const float scale =
            std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone)) / length;
        // A stick at x 0.6, y 0 gives (0.6 - 0.2) / 0.8 = 0.5. A corner at 1, 1 is cut to length
        // 1, about 0.71 on each axis.
        best = Strongest(best, Clamp1((axis % 2 == 0 ? sx : sy) * scale));
    }
    return best;
}

bool InputSystemData::PadButton(int button) const {
    const int trigger = button == 0 ? kPadTriggerRight : kPadTriggerLeft;
    const int shoulder = button == 0 ? kPadRightShoulder : kPadLeftShoulder;
    for (const Pad& pad : _pads)
        if (pad._axes[size_t(trigger)] > kTriggerHeld || ((pad._buttons >> shoulder) & 1u))
            return true;
    return false;
}

// Leaves out the keyboard and the on-screen controls, which AxisValue adds.
float InputSystemData::ExternalAxis(int axis) const {
    return Strongest(PadAxis(axis), _scriptAxes[size_t(axis)]);
}
bool InputSystemData::ExternalButton(int button) const {
    return PadButton(button) || _scriptButtons[size_t(button)];
}

// A control must be written again to stay held. One written while _frame is 10 counts while _frame
// is 10 or 11 and lapses at 12; the spare frame keeps it alive across a poll until its next write.
bool InputSystemData::ControlLive(const Control& c) const {
    return c._written && c._frame + 1 >= _frame;
}

float InputSystemData::AxisValue(int axis) const {
    float v = Strongest(KeyboardAxis(axis), ExternalAxis(axis));
    if (const Control& c = _controlAxes[size_t(axis)]; ControlLive(c))
        v = Strongest(v, c._value);
    return Clamp1(v);
}

bool InputSystemData::ButtonValue(int button) const {
    if (_keys[size_t(kKeyButtons[size_t(button)])] || ExternalButton(button))
        return true;
    // The driving keys come on top of the usual ones, which still work at the wheel.
    if (_drivingKeys && _keys[size_t(kDrivingKeyButtons[size_t(button)])])
        return true;
    const Control& c = _controlButtons[size_t(button)];
    return ControlLive(c) && c._value != 0;
}

float InputSystemData::GetAxisRaw(std::string_view name) const {
    const int axis = AxisIndex(name);
    return axis < 0 ? 0.0f : AxisValue(axis);
}

bool InputSystemData::GetButton(std::string_view name) const {
    const int button = ButtonIndex(name);
    return button >= 0 && ButtonValue(button);
}

// True only between the poll in which the key went down and the next one; an unknown name gives
// false.
bool InputSystemData::KeyPressed(std::string_view key) const {
    const int k = KeyIndex(key);
    return k >= 0 && _keyPressed[size_t(k)];
}

bool InputSystemData::KeyHeld(std::string_view key) const {
    const int k = KeyIndex(key);
    return k >= 0 && _keys[size_t(k)] != 0;
}

void InputSystemData::SetControlAxis(std::string_view name, float value) {
    const int axis = AxisIndex(name);
    // NaN would slip through Clamp1 and stay in the control's value.
    if (axis < 0 || !std::isfinite(value))
        return;
    Control& c = _controlAxes[size_t(axis)];
    // Several controls may drive one axis in a frame: 0.3 then -0.8 leaves -0.8. The first write
    // of a new frame replaces the old value, so a stick can return to 0.
    const bool sameFrame = c._written && c._frame == _frame;
    c._value = Clamp1(sameFrame ? Strongest(c._value, value) : value);
    c._frame = _frame;
    c._written = true;
}

void InputSystemData::SetControlButton(std::string_view name, bool held) {
    const int button = ButtonIndex(name);
    if (button < 0)
        return;
    Control& c = _controlButtons[size_t(button)];
    const bool sameFrame = c._written && c._frame == _frame;
    // Within one frame any control holding the button wins; a later false does not undo an earlier
    // true.
    c._value = (held || (sameFrame && c._value != 0)) ? 1.0f : 0.0f;
    c._frame = _frame;
    c._written = true;
}

// --- Scripts ------------------------------------------------------------------------------

bool InputSystemData::LoadReplay(const std::string& path, std::string& error) {
    // Parsed into a local first, so a script that fails to load leaves a running replay untouched.
    InputScript script;
    if (!InputScript::Load(path, script, error))
        return false;
    Replay(std::move(script));
    _replayPath = path;
    return true;
}

void InputSystemData::Replay(InputScript script) {
    _queue.clear();
    // Queued rather than applied now: pointers ended here would be erased by the next BeginFrame
    // before the game saw them lift.
    _queue.push_back(InputEvent{InputEvent::Kind::ReleaseAll});
    for (uint8_t slot = 0; slot < InputSystem::kMaxGamepads; ++slot) {
        InputEvent gone{InputEvent::Kind::PadGone};
        // Set by hand because these events bypass Feed. The slots keep their device ids, so
        // connected pads stay assigned.
        gone._source = slot;
        _queue.push_back(gone);
    }
    // A script starts from nothing held, not from what an earlier one left.
    _scriptAxes.fill(0);
    // The queued releases do not reach the script's own axes, buttons and key bits, so these are
    // cleared directly.
    _scriptButtons.fill(false);
    for (uint8_t& bits : _keys)
        bits = uint8_t(bits & ~kScript);
    _replay = std::make_unique<InputScript>(std::move(script));
    _replayNext = 0;
    // ApplyQueued has already stepped _frame, so the next poll plays the script's frame 0.
    _replayStart = _frame;
}

// Finished means every event has been queued. It does not end the replay: _replay stays set, and
// devices remain shut out.
bool InputSystemData::ReplayFinished() const {
    return _replay && _replayNext >= _replay->Events().size();
}

bool InputSystemData::StartRecording(const std::string& path, std::string& error) {
    // The old recording is closed first, even if opening the new one then fails.
    StopRecording();
    auto recorder = std::make_unique<InputRecorder>();
    if (!recorder->Open(path, *this, _frame, error))
        return false;
    _recorder = std::move(recorder);
    _recordPath = path;
    return true;
}

// With nothing being recorded this counts as success. The recorder is dropped whether or not Close
// succeeds, so a failure is reported once.
bool InputSystemData::StopRecording() {
    if (!_recorder)
        return true;
    const bool whole = _recorder->Close();
    _recorder.reset();
    return whole;
}

// --- The server's face ---------------------------------------------------------------------

void InputSystem::PollInput() {
    // Must come before the queue is applied, since it clears the one-frame flags that the new
    // events set.
    _data->BeginFrame();
    // Headless runs do not pump the source, but events handed to Feed are still applied.
    if (_data->_mode == Mode::Window && _data->_source)
        _data->_source->Pump(*this);
    _data->ApplyQueued();
}

uint64_t InputSystem::FramesPolled() const {
    return _data->_frame;
}
bool InputSystem::PointerDown() const {
    return _data->_primaryDown;
}
bool InputSystem::PointerUp() const {
    return _data->_primaryUp;
}
bool InputSystem::PointerHeld() const {
    return _data->PointerHeld();
}
Vec2 InputSystem::PointerPosition() const {
    return _data->PointerPosition();
}
// A live view of the list, including pointers that lifted this frame; the next poll changes it.
const std::vector<Pointer>& InputSystem::Pointers() const {
    return _data->_pointers;
}
float InputSystem::GetAxisRaw(std::string_view name) const {
    return _data->GetAxisRaw(name);
}
bool InputSystem::GetButton(std::string_view name) const {
    return _data->GetButton(name);
}
bool InputSystem::KeyPressed(std::string_view key) const {
    return _data->KeyPressed(key);
}
bool InputSystem::KeyHeld(std::string_view key) const {
    return _data->KeyHeld(key);
}
// Read when an axis or button is asked for, so it acts at once on keys already down: a held W
// stops moving "Vertical 1" and holds "Fire1".
void InputSystem::SetDrivingKeys(bool driving) {
    _data->_drivingKeys = driving;
}
bool InputSystem::DrivingKeys() const {
    return _data->_drivingKeys;
}
void InputSystem::SetControlAxis(std::string_view name, float value) {
    _data->SetControlAxis(name, value);
}
void InputSystem::SetControlButton(std::string_view name, bool held) {
    _data->SetControlButton(name, held);
}
void InputSystem::SetScreenSize(Vec2 pixels) {
    _data->SetScreenSize(pixels);
}
Vec2 InputSystem::ScreenSize() const {
    return _data->ScreenSize();
}
float InputSystem::CanvasScale() const {
    return _data->CanvasScale();
}
bool InputSystem::LoadReplay(const std::string& path, std::string& error) {
    return _data->LoadReplay(path, error);
}
void InputSystem::Replay(InputScript script) {
    _data->Replay(std::move(script));
}
bool InputSystem::Replaying() const {
    return _data->_replay != nullptr;
}
bool InputSystem::ReplayFinished() const {
    return _data->ReplayFinished();
}
bool InputSystem::StartRecording(const std::string& path, std::string& error) {
    return _data->StartRecording(path, error);
}
bool InputSystem::StopRecording() {
    return _data->StopRecording();
}
bool InputSystem::Recording() const {
    return _data->_recorder != nullptr;
}
// The source is not owned; it must outlive its use here or be replaced with null first.
void InputSystem::SetSource(InputSource* source) {
    _data->_source = source;
}
void InputSystem::Feed(const InputEvent& event) {
    _data->Feed(event);
}
void InputSystem::RequestQuit() {
    _data->_quitRequested = true;
    _data->_engine.RequestQuit();
}
bool InputSystem::FocusLost() const {
    return _data->_focusLost;
}

bool InputSystem::QuitsFromInside() const {
    return !_data->_source || _data->_source->QuitsFromInside();
}

// A finger played back from a script also sets _touchSeen, so a replay with touches reports a
// touch screen on a device without one.
bool InputSystem::TouchScreen() const {
    return _data->_touchSeen || (_data->_source && _data->_source->HasTouchScreen());
}

bool InputSystem::QuitRequested() const {
    return _data->_quitRequested;
}

}  // namespace hh
