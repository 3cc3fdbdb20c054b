#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/InputNames.h"
#include "platform/input/SdlEventListener.h"

namespace hh {

class Engine;
class InputScript;
class InputRecorder;

// One finger, or the left mouse button while it is held.
struct Pointer {
    int64_t _id = 0;       // mouse: 0; touches: SDL finger id + 1; scripts: 0, or N for "touch N"
    Vec2 _position{0, 0};  // window pixels, origin top left, y down
    bool _began = false;   // went down this frame
    bool _ended = false;   // released this frame (still listed this one frame)
};

// The input server. Each frame PollInput takes what arrived since the last frame (window
// events, a replayed script, or events handed in by tests) and turns it into the state game
// code reads: the primary pointer, every pointer, keys, and the named axes and buttons.
//
// An axis joins the keyboard, the gamepads, a replayed script and the on-screen controls: the
// source pushed furthest wins, so a key and a stick never add up past full. A button is held
// while any source holds it. Unknown names read as 0 and not held.
//
// Window mode pumps SDL's event queue and hands every event to the listeners first (the window
// wants resizes); quitting the window asks the engine to quit. Headless mode never touches SDL.
class InputSystem : public EngineSystem {
public:
    enum class Mode { Window, Headless };
    static constexpr size_t kMaxPointers = 11;  // the mouse and ten fingers
    static constexpr size_t kMaxGamepads = 4;

    static constexpr ServerKind kKind = ServerKind::Input;

    explicit InputSystem(Engine& engine, Mode mode = Mode::Headless);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void PollInput() override;
    // Frames polled so far; scripts count the first polled frame as frame 0.
    uint64_t FramesPolled() const { return _frame; }

    // --- The primary pointer: the left mouse button, or a finger that went down while no
    // primary pointer was held. It stays primary until it lifts; others never take over.
    bool PointerDown() const { return _primaryDown; }
    bool PointerUp() const { return _primaryUp; }
    bool PointerHeld() const;
    // Where the primary pointer is, or where it was last (or the mouse hovers) when none is.
    Vec2 PointerPosition() const;
    const std::vector<Pointer>& Pointers() const { return _pointers; }

    float GetAxisRaw(std::string_view name) const;  // "Horizontal 1" ... -1..1
    bool GetButton(std::string_view name) const;    // "Fire1", "Fire2" held
    bool KeyPressed(std::string_view key) const;    // went down this frame: "E", "Escape", "F11"
    bool KeyHeld(std::string_view key) const;

    // The keyboard's driving layout (W and S hold "Fire1" and "Fire2" and leave "Vertical 1"
    // alone) while true, the walking layout otherwise.
    void SetDrivingKeys(bool driving) { _drivingKeys = driving; }
    bool DrivingKeys() const { return _drivingKeys; }

    // The on-screen controls write these every frame they are active. A value holds through the
    // frame after its last write, so a control may write during the frame's updates or while
    // the canvas renders; writes within one frame join like sources (largest magnitude, any
    // held). A control that stops writing lets go a frame later.
    void SetControlAxis(std::string_view name, float value);
    void SetControlButton(std::string_view name, bool held);

    // The drawable size in pixels (the window's, or 1280x720 headless); script positions on
    // the 1280x720 reference canvas are scaled by its height.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return _screen; }
    float CanvasScale() const { return _screen.y / 720.0f; }

    // --- Input scripts. Replay takes the input of every following frame from the script
    // (frame 0 is the next polled frame) and ignores the devices meanwhile; the state the script
    // leaves stays held after its last line.
    bool LoadReplay(const std::string& path, std::string& error);
    void Replay(InputScript script);
    bool Replaying() const { return _replay != nullptr; }
    bool ReplayFinished() const;
    // Writes the input of every following frame that changes something to `path` as a script.
    bool StartRecording(const std::string& path, std::string& error);
    // False when the recording could not be written whole (the reason was logged).
    bool StopRecording();
    bool Recording() const { return _recorder != nullptr; }

    // --- Window events. The listener must outlive the system or be removed first.
    void AddSdlListener(SdlEventListener* listener);
    void RemoveSdlListener(SdlEventListener* listener);
    // One window event, as the pump reads it: handed to the listeners, then translated; its
    // effect shows from the next PollInput. Tests push synthetic events through here.
    void HandleSdlEvent(const SDL_Event& event);
    bool QuitRequested() const { return _quitRequested; }

private:
    friend class InputRecorder;

    // Key sources: a key is held while any of them holds it.
    enum KeySource : uint8_t { kKeyboard = 1, kPad = 2, kScript = 4 };

    struct Queued {
        enum class Kind : uint8_t {
            Key,
            Pointer,
            PadAxis,
            PadButton,
            PadGone,
            Axis,
            Button,
            ReleaseAll
        };
        Kind _kind = Kind::Key;
        uint8_t _source = 0;  // key source, or pad slot
        uint8_t _phase = 0;   // pointers: 0 down, 1 move, 2 up
        bool _down = false;
        int _index = 0;
        int64_t _id = 0;
        float _value = 0;
        Vec2 _position{0, 0};
    };
    struct Pad {
        int32_t _instanceId = -1;      // -1: free slot
        void* _controller = nullptr;   // the SDL controller this run opened, if any
        std::array<float, 6> _axes{};  // sticks -1..1 (y down as the pad reports), triggers 0..1
        uint32_t _buttons = 0;
    };
    struct Control {
        uint64_t _frame = 0;
        float _value = 0;
        bool _written = false;
    };

    nlohmann::json ReportSection() const;
    void BeginFrame();
    void Apply(const Queued& q);
    void ApplyPointer(int64_t id, int phase, Vec2 pixels);
    void SetKey(int key, uint8_t source, bool down);
    void ReleaseAll();
    void InjectScript();
    void StartSdl();
    void StopSdl();
    void PumpSdl();
    void TranslateSdlEvent(const SDL_Event& event);
    Pad* PadFor(int32_t instanceId, bool create);
    void OpenGamepad(int deviceIndex);
    void RefreshPadKeys();
    void Push(const Queued& q);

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

    Engine& _engine;
    Mode _mode;
    uint64_t _frame = 0;
    Vec2 _screen{1280, 720};
    bool _quitRequested = false;
    bool _drivingKeys = false;

    std::vector<Queued> _queue;
    std::vector<Pointer> _pointers;
    bool _hasPrimary = false;
    int64_t _primaryId = 0;
    bool _primaryDown = false, _primaryUp = false;
    Vec2 _lastPosition{0, 0};

    std::array<uint8_t, input::kKeyCount> _keys{};  // KeySource bits
    std::array<bool, input::kKeyCount> _keyPressed{};
    std::array<Pad, kMaxGamepads> _pads{};
    std::array<float, input::kAxisCount> _scriptAxes{};
    std::array<bool, input::kButtonCount> _scriptButtons{};
    std::array<Control, input::kAxisCount> _controlAxes{};
    std::array<Control, input::kButtonCount> _controlButtons{};

    std::vector<SdlEventListener*> _listeners;
    std::unique_ptr<InputScript> _replay;
    size_t _replayNext = 0;
    uint64_t _replayStart = 0;
    std::string _replayPath;
    std::unique_ptr<InputRecorder> _recorder;
    std::string _recordPath;
    bool _sdlStarted = false;
};

}  // namespace hh
