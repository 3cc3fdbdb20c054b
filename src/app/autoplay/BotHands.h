#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"

namespace hh {

class InputSystem;

// The bot's fingers and keyboard: what it decides becomes touch and key events pushed into the
// input system as a phone or a desktop would deliver them, so a recording of the run holds
// every one of them and a replay leaves them out. Finger 1 keeps to the walking stick, 2 to the
// aiming stick, 3 taps.
class BotHands {
public:
    explicit BotHands(InputSystem& input) : _input(input) {}

    // Holds a stick at `direction` (length up to 1, y up) from its centre, or lifts the finger
    // when `hold` is false. The finger goes down at the centre and moves out a frame later, as
    // a thumb does.
    void Stick(int finger, bool hold, Vec2 centre, float radius, Vec2 direction);
    // Down this frame, up the next; false while the tapping finger is still down.
    bool Tap(Vec2 at);
    void Key(std::string_view key, bool down);
    void PressKey(std::string_view key);  // down this frame, up the next
    // Lifts every finger and key.
    void LetGo();
    // Called once a frame before the bot decides: finishes taps and key presses.
    void BeginFrame();

    uint64_t Taps() const { return _taps; }

private:
    struct Finger {
        bool _down = false;
        Vec2 _at{0, 0};
    };
    static constexpr int kFingers = 4;
    static constexpr int kTapFinger = 3;
    static constexpr int kKeys = 8;
    static int KeySlot(std::string_view key);
    // A finger's event, from the reference canvas to the screen's pixels.
    void Touch(int finger, uint8_t phase, Vec2 at);

    InputSystem& _input;
    std::array<Finger, kFingers> _fingers{};
    std::array<bool, kKeys> _keys{};
    std::array<bool, kKeys> _keyTapped{};
    bool _tapping = false;
    uint64_t _taps = 0;
};

}  // namespace hh
