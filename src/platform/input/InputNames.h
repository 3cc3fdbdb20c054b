#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace hh::input {

// The named axes and held buttons the game reads. Keys, pads, scripts and the on-screen
// controls all feed these slots, so game code never knows which device moved a stick.
inline constexpr std::array<std::string_view, 4> kAxisNames = {"Horizontal 1", "Vertical 1",
                                                               "Horizontal 2", "Vertical 2"};
inline constexpr std::array<std::string_view, 2> kButtonNames = {"Fire1", "Fire2"};
inline constexpr int kAxisCount = int(kAxisNames.size());
inline constexpr int kButtonCount = int(kButtonNames.size());

// A key as scripts and game code name it, with its USB HID usage id (SDL scancodes are these
// ids), so the physical position counts and W A S D stay a stick on any keyboard layout.
struct KeyInfo {
    std::string_view _name;
    int _scancode;
};

// clang-format off
inline constexpr auto kKeys = std::to_array<KeyInfo>({
    {"A", 4}, {"B", 5}, {"C", 6}, {"D", 7}, {"E", 8}, {"F", 9}, {"G", 10}, {"H", 11}, {"I", 12},
    {"J", 13}, {"K", 14}, {"L", 15}, {"M", 16}, {"N", 17}, {"O", 18}, {"P", 19}, {"Q", 20},
    {"R", 21}, {"S", 22}, {"T", 23}, {"U", 24}, {"V", 25}, {"W", 26}, {"X", 27}, {"Y", 28},
    {"Z", 29}, {"1", 30}, {"2", 31}, {"3", 32}, {"4", 33}, {"5", 34}, {"6", 35}, {"7", 36},
    {"8", 37}, {"9", 38}, {"0", 39}, {"Return", 40}, {"Escape", 41}, {"Backspace", 42}, {"Tab", 43},
    {"Space", 44}, {"F1", 58}, {"F2", 59}, {"F3", 60}, {"F4", 61}, {"F5", 62}, {"F6", 63},
    {"F7", 64}, {"F8", 65}, {"F9", 66}, {"F10", 67}, {"F11", 68}, {"F12", 69}, {"Right", 79},
    {"Left", 80}, {"Down", 81}, {"Up", 82}, {"Left Ctrl", 224}, {"Left Shift", 225},
    {"Left Alt", 226}, {"Right Ctrl", 228}, {"Right Shift", 229}, {"Right Alt", 230},
    {"Delete", 76}, {"Home", 74}, {"End", 73}, {"Page Up", 75}, {"Page Down", 78},
});
// clang-format on
inline constexpr int kKeyCount = int(kKeys.size());

template <size_t N>
constexpr int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return int(i);
    return -1;
}
constexpr int AxisIndex(std::string_view name) {
    return IndexOf(kAxisNames, name);
}
constexpr int ButtonIndex(std::string_view name) {
    return IndexOf(kButtonNames, name);
}
constexpr int KeyIndex(std::string_view name) {
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i]._name == name)
            return int(i);
    return -1;
}
constexpr int KeyFromScancode(int scancode) {
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i]._scancode == scancode)
            return int(i);
    return -1;
}

// The keyboard's sticks and buttons: W A S D the left stick, the arrow keys the right one.
struct KeyAxis {
    int _negative, _positive;
};
inline constexpr std::array<KeyAxis, 4> kKeyAxes = {{{KeyIndex("A"), KeyIndex("D")},
                                                     {KeyIndex("S"), KeyIndex("W")},
                                                     {KeyIndex("Left"), KeyIndex("Right")},
                                                     {KeyIndex("Down"), KeyIndex("Up")}}};
inline constexpr std::array<int, 2> kKeyButtons = {KeyIndex("Space"), KeyIndex("Left Shift")};
static_assert(kKeyAxes.size() == kAxisNames.size() && kKeyButtons.size() == kButtonNames.size());
// At the wheel W and S hold the throttle and the brake instead of moving the left stick up and
// down, so A and D steer while the same hand accelerates.
inline constexpr std::array<int, 2> kDrivingKeyButtons = {KeyIndex("W"), KeyIndex("S")};
inline constexpr int kDrivingFreedAxis = 1;  // "Vertical 1"
static_assert(kDrivingKeyButtons.size() == kButtonNames.size());

}  // namespace hh::input
