#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace hh {

class Engine;
class InputScript;
class InputSource;
struct InputSystemData;

// One finger, or the left mouse button while it is held.
struct Pointer {
    int64_t _id = 0;       // mouse: 0; touches: finger id + 1; scripts: 0, or N for "touch N"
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
// Window mode pumps its source (the window) at the start of each frame, and the source's size
// is the screen size; closing the window asks the engine to quit. Headless mode listens to no
// source: its input comes from scripts, the on-screen controls and what tests feed in.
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
    uint64_t FramesPolled() const;

    // --- The primary pointer: the left mouse button, or a finger that went down while no
    // primary pointer was held. It stays primary until it lifts; others never take over.
    bool PointerDown() const;
    bool PointerUp() const;
    bool PointerHeld() const;
    // Where the primary pointer is, or where it was last (or the mouse hovers) when none is.
    Vec2 PointerPosition() const;
    const std::vector<Pointer>& Pointers() const;

    float GetAxisRaw(std::string_view name) const;  // "Horizontal 1" ... -1..1
    bool GetButton(std::string_view name) const;    // "Fire1", "Fire2" held
    bool KeyPressed(std::string_view key) const;    // went down this frame: "E", "Escape", "F11"
    bool KeyHeld(std::string_view key) const;

    // The keyboard's driving layout (W and S hold "Fire1" and "Fire2" and leave "Vertical 1"
    // alone) while true, the walking layout otherwise.
    void SetDrivingKeys(bool driving);
    bool DrivingKeys() const;

    // The on-screen controls write these every frame they are active. A value holds through the
    // frame after its last write, so a control may write during the frame's updates or while
    // the canvas renders; writes within one frame join like sources (largest magnitude, any
    // held). A control that stops writing lets go a frame later.
    void SetControlAxis(std::string_view name, float value);
    void SetControlButton(std::string_view name, bool held);

    // The drawable size in pixels: the source's while there is one, otherwise the size set
    // here (1280x720 to begin with). Script positions on the 1280x720 reference canvas are
    // scaled by its height.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const;
    float CanvasScale() const;

    // --- Input scripts. Replay takes the input of every following frame from the script
    // (frame 0 is the next polled frame) and ignores the devices meanwhile; the state the script
    // leaves stays held after its last line.
    bool LoadReplay(const std::string& path, std::string& error);
    void Replay(InputScript script);
    bool Replaying() const;
    bool ReplayFinished() const;
    // Writes the input of every following frame that changes something to `path` as a script.
    bool StartRecording(const std::string& path, std::string& error);
    // False when the recording could not be written whole (the reason was logged).
    bool StopRecording();
    bool Recording() const;

    // --- Devices. The source must outlive the system or be unset first.
    void SetSource(InputSource* source);
    // One device event; its effect shows from the next PollInput. While a script plays the
    // devices are not listened to, except that a pad that went away is let go of.
    void Feed(const InputEvent& event);
    // The window was closed: the engine quits after this frame.
    void RequestQuit();
    bool QuitRequested() const;
    // The window lost the focus this frame (another app came to the front): what was held has
    // been let go, and a game in play pauses.
    bool FocusLost() const;
    // The game is played on a touch screen: the source has one, or a finger has touched.
    bool TouchScreen() const;
    // The player may end the game from inside it (the source's say; true headless).
    bool QuitsFromInside() const;

private:
    std::unique_ptr<InputSystemData> _data;
};

}  // namespace hh
