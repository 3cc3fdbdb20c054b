#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hh {

// One line of an input script, checked and with its names resolved to table indices, so that
// playing it back builds no strings.
struct ScriptEvent {
    enum class Kind : uint8_t { Axis, Button, Key, Pointer };
    enum class Phase : uint8_t { Down, Move, Up };
    uint64_t _frame = 0;
    Kind _kind = Kind::Axis;
    Phase _phase = Phase::Down;  // pointers
    bool _down = false;          // buttons and keys
    int _index = 0;              // axis, button or key index; pointer id (0 "pointer", N "touch N")
    float _value = 0;            // axes
    Vec2 _position{0, 0};        // reference-canvas units (1280x720), origin top left, y down
    int _line = 0;
};

// Input by frame as plain text, one event per line; '#' starts a comment:
//   FRAME axis NAME VALUE            VALUE in -1..1, held until the next line for that axis
//   FRAME button NAME down|up        "Fire1", "Fire2"
//   FRAME key NAME down|up           "W", "Space", "Left Shift", "E", "Escape", "F11" ...
//   FRAME pointer down|move|up X Y   the mouse-like primary pointer
//   FRAME touch N down|move|up X Y   finger N (1..10), for two sticks at once
// FRAME counts the run's frames from 0. X and Y are on the 1280x720 reference canvas and are
// scaled by the screen's height. A NAME may be written bare, spaces and all (everything between
// the kind and the last word, joined by single spaces: `axis Horizontal 1 0.5`), or in double
// quotes (`axis "Horizontal 1" 0.5`). Lines of one frame apply in file order; lines need not be
// in frame order, so a hand-written script may be grouped by control.
class InputScript {
public:
    static constexpr int kMaxTouches = 10;

    // Parses all of `text`; on failure returns false with `error` = "SOURCE:LINE: what is wrong".
    static bool Parse(std::string_view text, std::string_view sourceName, InputScript& out,
                      std::string& error);
    // Reads and parses a file; a file that cannot be read is an error too.
    static bool Load(const std::string& path, InputScript& out, std::string& error);

    // In frame order; events of one frame keep their order in the file.
    const std::vector<ScriptEvent>& Events() const { return _events; }

private:
    std::vector<ScriptEvent> _events;
};

}  // namespace hh
