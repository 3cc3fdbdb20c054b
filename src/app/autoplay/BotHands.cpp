/*
 * Turns the bot's stick, tap and key decisions into pointer and key events fed to the input
 * system. What each finger and key is doing is remembered between calls, so an event goes out only
 * when something changes. BeginFrame has to run before a frame's new decisions, because it ends
 * the taps and presses begun in the frame before.
 */
#include "app/autoplay/BotHands.h"

#include "platform/input/Input.h"
#include "platform/input/InputNames.h"

namespace hh {

namespace {
// The only keys the bot ever uses; a fixed table keeps the hands free of strings.
constexpr std::array<std::string_view, 8> kBotKeys = {"W",     "A",          "S", "D",
                                                      "Space", "Left Shift", "E", "Escape"};
constexpr uint8_t kDown = InputEvent::kDown, kMove = InputEvent::kMove, kUp = InputEvent::kUp;
}  // namespace

void BotHands::Touch(int finger, uint8_t phase, Vec2 at) {
    _input.Feed(InputEvent::PointerAt(finger, phase, at * _input.CanvasScale()));
}

// The slot indexes both _keys and _keyTapped; a key outside the table gives -1, which Key and
// PressKey ignore.
int BotHands::KeySlot(std::string_view key) {
    for (size_t i = 0; i < kBotKeys.size(); ++i)
        if (kBotKeys[i] == key)
            return int(i);
    return -1;
}

void BotHands::Stick(int finger, bool hold, Vec2 centre, float radius, Vec2 direction) {
    if (finger <= 0 || finger >= kFingers || finger == kTapFinger)
        return;
    Finger& f = _fingers[size_t(finger)];
    if (!hold) {
        if (f._down)
            Touch(finger, kUp, f._at);
        f._down = false;
        return;
    }
    if (!f._down) {
        f._down = true;
        f._at = centre;
        Touch(finger, kDown, centre);
        return;
    }
    // Screen y grows downwards; a stick's y grows upwards.
    const Vec2 at = centre + Vec2(direction.x, -direction.y) * (radius * 0.9f);
    // The distance is taken from the last position sent, so slow drift adds up until it passes
    // half a unit and is sent.
    if (glm::distance(at, f._at) > 0.5f) {
        f._at = at;
        Touch(finger, kMove, at);
    }
}

bool BotHands::Tap(Vec2 at) {
    if (_tapping)
        return false;
    _tapping = true;
    _fingers[kTapFinger] = Finger{true, at};
    Touch(kTapFinger, kDown, at);
    ++_taps;
    return true;
}

void BotHands::Key(std::string_view key, bool down) {
    const int slot = KeySlot(key);
    if (slot < 0 || _keys[size_t(slot)] == down)
        return;
    _keys[size_t(slot)] = down;
    _input.Feed(InputEvent::KeyChange(input::KeyIndex(key), down));
}

void BotHands::PressKey(std::string_view key) {
    const int slot = KeySlot(key);
    // A key already held through Key is left alone; marking it as tapped would make BeginFrame
    // release it.
    if (slot < 0 || _keys[size_t(slot)])
        return;
    Key(key, true);
    _keyTapped[size_t(slot)] = true;
}

void BotHands::BeginFrame() {
    if (_tapping) {
        Finger& f = _fingers[kTapFinger];
        Touch(kTapFinger, kUp, f._at);
        f._down = false;
        _tapping = false;
    }
    for (size_t i = 0; i < kBotKeys.size(); ++i) {
        if (_keyTapped[i]) {
            _keyTapped[i] = false;
            Key(kBotKeys[i], false);
        }
    }
}

void BotHands::LetGo() {
    // The tapping finger is left to BeginFrame, which still sends its up event on the next frame.
    for (int finger = 1; finger < kFingers; ++finger)
        if (finger != kTapFinger)
            Stick(finger, false, {}, 0, {});
    for (size_t i = 0; i < kBotKeys.size(); ++i)
        Key(kBotKeys[i], false);
}

}  // namespace hh
