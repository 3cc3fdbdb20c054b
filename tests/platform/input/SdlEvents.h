/*
 * Builds SDL events by hand and passes them to an InputSystem through the same FeedSdlEvent
 * translation that real events take, so tests need no window or device. Each builder starts from a
 * zeroed event and sets the fields that matter for its type; the rest, timestamps and window ids
 * among them, stay zero. Feeding an event does not end a frame: the tests call PollInput for that.
 */
#pragma once

// Synthetic window events for driving the input system as SDL would.
#include <SDL.h>

#include <cstdint>

#include "platform/input/Input.h"
#include "platform/render/SdlInput.h"

namespace hh::test {

// One event, handed to `in` as the window's pump hands it.
inline void FeedEvent(InputSystem& in, const SDL_Event& e) {
    FeedSdlEvent(e, in);
}

// Type and state are set from the same flag so that they cannot disagree. Pass repeat for the
// extra key-down events SDL sends while a key is held.
inline SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// x, y in 0..1 of the screen, as SDL reports fingers.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    // The caller picks down, motion or up; the other fields are laid out alike for all three.
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Here x and y are window coordinates, not fractions of the screen as for Finger. SDL marks mouse
// events it makes from touches with SDL_TOUCH_MOUSEID in the which field.
inline SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                             Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The value is SDL's raw 16-bit reading: 26000 is about 0.79 of the full 32767.
inline SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    return e;
}

inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(button);
    return e;
}

inline SDL_Event PadRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the pad's instance id here, the same id that its axis and button
    // events carry.
    e.cdevice.which = pad;
    return e;
}

inline SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace hh::test
