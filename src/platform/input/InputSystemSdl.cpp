// The window-mode half of the input system: SDL's event pump and the translation of its
// events into the system's queue.
#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace hh {

namespace {

using namespace input;

// Scancodes go to `KeyFromScancode` as plain numbers, so a different numbering would map keys
// wrongly without any error. These checks turn that into a failed build.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_W == 26 && SDL_SCANCODE_ESCAPE == 41 &&
                  SDL_SCANCODE_SPACE == 44 && SDL_SCANCODE_F11 == 68 && SDL_SCANCODE_UP == 82 &&
                  SDL_SCANCODE_LSHIFT == 225 && SDL_SCANCODE_DELETE == 76,
              "the key table uses SDL's scancodes");
// Axis and button numbers are queued just as SDL reports them, so their order matters as well.
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5 && SDL_CONTROLLER_BUTTON_A == 0 &&
                  SDL_CONTROLLER_BUTTON_START == 6 && SDL_CONTROLLER_BUTTON_RIGHTSHOULDER == 10,
              "the pad mapping uses SDL's numbering");

// Mouse coordinates are in window units, which differ from drawable pixels on dense screens.
Vec2 MouseToPixels(uint32_t windowId, int x, int y, Vec2 screen) {
    // A scale of 1 stays in force when the window is unknown or has no size, which also avoids
    // dividing by zero.
    Vec2 scale(1, 1);
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0)
            scale = Vec2(screen.x / float(w), screen.y / float(h));
    }
    // With a window 1280 wide and a screen of 2560 pixels the scale is 2, so x = 100 becomes 200.
    return Vec2(float(x), float(y)) * scale;
}

// The signed range is lopsided: -32768 / 32767 is slightly below -1, so the result is clamped to
// keep both ends at exactly -1 and 1.
float PadAxisValue(int16_t raw) {
    const float v = float(raw) / 32767.0f;
    return v < -1 ? -1 : (v > 1 ? 1 : v);
}

}  // namespace

// `_sdlStarted` is set only once the event subsystem is up. If that fails, `PumpSdl` does nothing
// and the rest of the input system carries on without SDL events.
void InputSystem::StartSdl() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("input: cannot start SDL events: ") + SDL_GetError());
        return;
    }
    _sdlStarted = true;
    // Without pads the game still plays; the pads that are plugged in announce themselves
    // as added devices on the first pump.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("input: no gamepad support: ") + SDL_GetError());
}

// Pads are closed before their subsystem is shut down, and the subsystems go in the reverse order
// of `StartSdl`. A second call finds empty slots and `_sdlStarted` false, so it changes nothing.
void InputSystem::StopSdl() {
    // After SDL_Quit (the window may shut SDL down first) SDL has closed the pads itself.
    const bool padsOpen = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    // Slots are reset even when SDL has already closed the pads, so that no stale controller
    // pointer is left behind.
    for (Pad& pad : _pads) {
        if (pad._controller && padsOpen)
            SDL_GameControllerClose(static_cast<SDL_GameController*>(pad._controller));
        pad = Pad{};
    }
    if (!_sdlStarted)
        return;
    // Asked again because pad support may have failed to start while events did not.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    _sdlStarted = false;
}

// Drains SDL's queue completely, so one call handles everything that has arrived since the last.
void InputSystem::PumpSdl() {
    if (!_sdlStarted)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleSdlEvent(event);
}

// Listeners see the raw event first, including kinds that the translation ignores, such as key
// repeats.
void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    for (SdlEventListener* listener : _listeners)
        listener->OnSdlEvent(event);
    TranslateSdlEvent(event);
}

// Finds the slot of a pad, or claims a free one when `create` is set. Returns null when the pad is
// unknown and may not be added, or when every slot is taken.
InputSystem::Pad* InputSystem::PadFor(int32_t instanceId, bool create) {
    for (Pad& pad : _pads)
        if (pad._instanceId == instanceId)
            return &pad;
    if (!create)
        return nullptr;
    // A second pass, run only after the whole array was searched. If slot 0 is free and slot 1
    // holds the pad, claiming in the first pass would give the same pad two slots.
    for (Pad& pad : _pads) {
        if (pad._instanceId >= 0)
            continue;
        // Clears what the slot's last pad left behind before the new id goes in.
        pad = Pad{};
        pad._instanceId = instanceId;
        return &pad;
    }
    return nullptr;
}

// Takes a device index, which SDL uses only for opening. Later events name the pad by its instance
// id, so the slot is stored under that id.
void InputSystem::OpenGamepad(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("input: cannot open a gamepad: ") + SDL_GetError());
        return;
    }
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Pad* pad = PadFor(id, true);
    // A slot can exist without a controller, because axis and button events claim one too. In that
    // case the controller is added to the existing slot.
    if (!pad || pad->_controller) {
        // Already open (SDL announces a pad twice at start-up) or no free slot.
        SDL_GameControllerClose(controller);
        return;
    }
    pad->_controller = controller;
}

// Turns one SDL event into at most one queued entry. Quit requests, size changes and the opening
// or closing of pads take effect at once; keys, pointers and pad values wait in the queue, which
// keeps their order.
void InputSystem::TranslateSdlEvent(const SDL_Event& event) {
    Queued q;
    switch (event.type) {
        case SDL_QUIT:
            _quitRequested = true;
            _engine.RequestQuit();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            // A phone switching apps sends no releases for the fingers that were down.
            q._kind = Queued::Kind::ReleaseAll;
            Push(q);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Queued rather than applied here, so that presses read earlier in the same pump
                // are released too.
                q._kind = Queued::Kind::ReleaseAll;
                Push(q);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
                    int w = 0, h = 0;
                    // Asks for the size in pixels, not window units, since pointer positions are
                    // scaled to `_screen`. Being applied at once, it also holds for pointer events
                    // later in the same pump.
                    SDL_GetWindowSizeInPixels(window, &w, &h);
                    SetScreenSize(Vec2(float(w), float(h)));
                }
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A repeat is not a new press, so only the first key-down of a held key is queued.
            if (event.key.repeat)
                return;
            q._kind = Queued::Kind::Key;
            q._source = kKeyboard;
            q._index = KeyFromScancode(int(event.key.keysym.scancode));
            q._down = event.type == SDL_KEYDOWN;
            // A negative index means the key table has no such key.
            if (q._index >= 0)
                Push(q);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches already come as fingers; SDL's mouse copies of them would count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            q._kind = Queued::Kind::Pointer;
            q._id = 0;
            // Phases are 0 for down, 1 for move and 2 for up, the same for mouse and fingers.
            q._phase = event.type == SDL_MOUSEBUTTONDOWN ? 0 : 2;
            q._position =
                MouseToPixels(event.button.windowID, event.button.x, event.button.y, _screen);
            Push(q);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return;
            q._kind = Queued::Kind::Pointer;
            q._id = 0;
            q._phase = 1;
            q._position =
                MouseToPixels(event.motion.windowID, event.motion.x, event.motion.y, _screen);
            Push(q);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // And the other way round: fingers SDL makes up from the mouse.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return;
            q._kind = Queued::Kind::Pointer;
            // The shift by 1 keeps SDL's finger 0 apart from the mouse, which has id 0.
            q._id = int64_t(event.tfinger.fingerId) + 1;
            q._phase = event.type == SDL_FINGERDOWN ? 0 : (event.type == SDL_FINGERMOTION ? 1 : 2);
            // SDL gives finger positions as fractions of the window: x = 0.5 on a 1280 pixel wide
            // screen becomes 640.
            q._position = Vec2(event.tfinger.x * _screen.x, event.tfinger.y * _screen.y);
            Push(q);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            OpenGamepad(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id, unlike in the added event. `create` is false so that
            // a pad without a slot does not claim one just to leave.
            if (Pad* pad = PadFor(event.cdevice.which, false)) {
                if (pad->_controller)
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad->_controller));
                pad->_controller = nullptr;
                pad->_instanceId = -1;
                q._kind = Queued::Kind::PadGone;
                // For pad entries `_source` is the slot's place in `_pads`; for keys it is a
                // `KeySource` bit. The slot is already free, so the entry has to carry the number
                // itself.
                q._source = uint8_t(pad - _pads.data());
                Push(q);
            }
            return;
        case SDL_CONTROLLERAXISMOTION:
            // Creates the slot if needed, so a value that arrives before the pad was opened is
            // kept. With no slot free the event is dropped.
            if (Pad* pad = PadFor(event.caxis.which, true)) {
                q._kind = Queued::Kind::PadAxis;
                q._source = uint8_t(pad - _pads.data());
                q._index = event.caxis.axis;
                q._value = PadAxisValue(event.caxis.value);
                Push(q);
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = PadFor(event.cbutton.which, true)) {
                q._kind = Queued::Kind::PadButton;
                q._source = uint8_t(pad - _pads.data());
                q._index = event.cbutton.button;
                q._down = event.type == SDL_CONTROLLERBUTTONDOWN;
                Push(q);
            }
            return;
        default:
            return;
    }
}

}  // namespace hh
