#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hh {

// One thing a device did, in the input system's own terms: what the window side hands in
// (keys by their index in the key table, pointers in drawable pixels, pads by the device id the
// platform gives them) and what a replayed script queues.
struct InputEvent {
    enum class Kind : uint8_t {
        Key,
        Pointer,
        PadAxis,
        PadButton,
        PadGone,
        Axis,
        Button,
        ReleaseAll,
        FocusLost
    };
    // Pointer phases.
    static constexpr uint8_t kDown = 0, kMove = 1, kUp = 2;

    Kind _kind = Kind::Key;
    uint8_t _source = 0;  // key source, or pad slot: the input system sets it
    uint8_t _phase = 0;   // pointers: kDown, kMove, kUp
    bool _down = false;
    int _index = 0;   // key, pad axis or button, named axis or button
    int64_t _id = 0;  // pointer id (the mouse 0, fingers from 1), or the pad's device id
    float _value = 0;
    Vec2 _position{0, 0};

    static InputEvent KeyChange(int key, bool down) {
        InputEvent e;
        e._kind = Kind::Key;
        e._index = key;
        e._down = down;
        return e;
    }
    static InputEvent PointerAt(int64_t id, uint8_t phase, Vec2 pixels) {
        InputEvent e;
        e._kind = Kind::Pointer;
        e._id = id;
        e._phase = phase;
        e._position = pixels;
        return e;
    }
    // Sticks -1..1 with y down as pads report it, triggers 0..1.
    static InputEvent PadAxisMoved(int32_t device, int axis, float value) {
        InputEvent e;
        e._kind = Kind::PadAxis;
        e._id = device;
        e._index = axis;
        e._value = value;
        return e;
    }
    static InputEvent PadButtonChange(int32_t device, int button, bool down) {
        InputEvent e;
        e._kind = Kind::PadButton;
        e._id = device;
        e._index = button;
        e._down = down;
        return e;
    }
    static InputEvent PadRemoved(int32_t device) {
        InputEvent e;
        e._kind = Kind::PadGone;
        e._id = device;
        return e;
    }
    // The window lost the player (focus gone, app sent to the background): nothing stays held.
    static InputEvent ReleaseEverything() {
        InputEvent e;
        e._kind = Kind::ReleaseAll;
        return e;
    }
    // Another app came to the front (the phone rang): everything is let go and a game in play
    // pauses.
    static InputEvent FocusGone() {
        InputEvent e;
        e._kind = Kind::FocusLost;
        return e;
    }
};

}  // namespace hh
