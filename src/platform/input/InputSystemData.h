/*
 * Holds the state behind the input system and declares the steps that turn events into it. Events
 * wait in `_queue` until `ApplyQueued` runs. What pads, a script and named controls last reported
 * is stored separately, so a write from one does not overwrite another, while keys share one byte
 * each with a bit per source. A replay and a recording each have their own object and path.
 */
#pragma once

// Platform-internal: what the input system holds and how it turns queued events into state.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/input/Input.h"
#include "platform/input/InputNames.h"

namespace hh {

class InputRecorder;
class InputScript;

struct InputSystemData {
    // Taken from the public class, so the array sizes here cannot drift from the limits callers
    // see.
    static constexpr size_t kMaxPointers = InputSystem::kMaxPointers;
    static constexpr size_t kMaxGamepads = InputSystem::kMaxGamepads;
    // Key sources: a key is held while any of them holds it.
    enum KeySource : uint8_t { kKeyboard = 1, kPad = 2, kScript = 4 };

    // A default `Pad` is a free slot with zeroed axes and no buttons, so assigning `Pad{}` clears
    // everything the previous device left.
    struct Pad {
        int32_t _deviceId = -1;        // -1: free slot
        std::array<float, 6> _axes{};  // sticks -1..1 (y down as the pad reports), triggers 0..1
        uint32_t _buttons = 0;
    };
    // `_written` tells a control that was never set from one set to 0 in frame 0, which would
    // otherwise look the same.
    struct Control {
        uint64_t _frame = 0;
        float _value = 0;
        bool _written = false;
    };

    InputSystemData(Engine& engine, InputSystem::Mode mode);
    // Defined out of line because `InputScript` and `InputRecorder` are incomplete here, and
    // `unique_ptr` needs the full type to delete them.
    ~InputSystemData();

    nlohmann::json ReportSection() const;
    void BeginFrame();
    // Applies what the frame queued (after the source was pumped) and records the frame.
    void ApplyQueued();
    void Feed(InputEvent event);
    void Push(const InputEvent& e);
    void Apply(const InputEvent& e);
    void ApplyPointer(int64_t id, int phase, Vec2 pixels);
    void SetKey(int key, uint8_t source, bool down);
    void ReleaseAll();
    void InjectScript();
    Pad* PadFor(int32_t deviceId, bool create);
    void RefreshPadKeys();

    Vec2 ScreenSize() const;
    // Only the height counts: 720 pixels give 1, 1080 give 1.5, whatever the width.
    float CanvasScale() const { return ScreenSize().y / 720.0f; }
    float KeyboardAxis(int axis) const;
    float PadAxis(int axis) const;
    bool PadButton(int button) const;
    float ExternalAxis(int axis) const;  // pads and the script
    bool ExternalButton(int button) const;
    bool ControlLive(const Control& c) const;
    float AxisValue(int axis) const;
    bool ButtonValue(int button) const;
    Pointer* FindPointer(int64_t id);
    const Pointer* FindPrimary() const;
    bool ReplayFinished() const;

    void SetScreenSize(Vec2 pixels);
    bool PointerHeld() const;
    Vec2 PointerPosition() const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool KeyPressed(std::string_view key) const;
    bool KeyHeld(std::string_view key) const;
    void SetControlAxis(std::string_view name, float value);
    void SetControlButton(std::string_view name, bool held);
    bool LoadReplay(const std::string& path, std::string& error);
    void Replay(InputScript script);
    bool StartRecording(const std::string& path, std::string& error);
    bool StopRecording();

    // A reference, so the engine must outlive this struct.
    Engine& _engine;
    InputSystem::Mode _mode;
    InputSource* _source = nullptr;
    uint64_t _frame = 0;
    Vec2 _screen{1280, 720};
    bool _quitRequested = false;
    bool _focusLost = false;  // this frame
    bool _touchSeen = false;  // a finger has touched the screen this run
    bool _drivingKeys = false;

    std::vector<InputEvent> _queue;
    // Adding an element may move the others, so a `Pointer*` into this list must not be kept
    // across an insertion.
    std::vector<Pointer> _pointers;
    // A separate flag is needed because 0 is a valid id, the mouse's.
    bool _hasPrimary = false;
    int64_t _primaryId = 0;
    bool _primaryDown = false, _primaryUp = false;
    Vec2 _lastPosition{0, 0};

    // With keyboard and pad both holding a key the byte is 1 | 2 = 3; when the pad lets go, 1
    // remains and the key is still held.
    std::array<uint8_t, input::kKeyCount> _keys{};  // KeySource bits
    std::array<bool, input::kKeyCount> _keyPressed{};
    std::array<Pad, kMaxGamepads> _pads{};
    std::array<float, input::kAxisCount> _scriptAxes{};
    std::array<bool, input::kButtonCount> _scriptButtons{};
    std::array<Control, input::kAxisCount> _controlAxes{};
    std::array<Control, input::kButtonCount> _controlButtons{};

    std::unique_ptr<InputScript> _replay;
    size_t _replayNext = 0;
    uint64_t _replayStart = 0;
    std::string _replayPath;
    std::unique_ptr<InputRecorder> _recorder;
    std::string _recordPath;
};

}  // namespace hh
