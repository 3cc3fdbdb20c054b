#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/OutputFile.h"
#include "platform/input/InputSystemData.h"

namespace hh {

// Writes what an input system holds, frame by frame, as an input script that replays to the
// same state: keys, pointers (the mouse as "pointer", fingers as "touch N") and what the pads
// and any replayed script add to the named axes and buttons. The on-screen controls are not
// written: they follow from the pointers again on replay. Only changes are written, each
// frame's lines together; the file takes its name when the recording is closed whole, so a
// failed write never leaves half a script where a file was.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // `firstFrame` is the input system's frame index that the script calls frame 0.
    bool Open(const std::string& path, const InputSystemData& input, uint64_t firstFrame,
              std::string& error);
    // Writes the changes of the input system's frame `frame`; false (with the error logged) once
    // writing fails, after which nothing more is written.
    bool WriteFrame(const InputSystemData& input, uint64_t frame);
    // Gives the file its name; false when the recording could not be written whole.
    bool Close();

private:
    struct Written {
        int64_t _id = 0;  // the live pointer's id
        bool _used = false;
        Vec2 _position{0, 0};
        // A slot let go of in a frame is not given to a finger landing in that same frame:
        // the replay would read the two as one finger jumping.
        uint64_t _freedAt = UINT64_MAX;
    };
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WritePointer(uint64_t frame, int slot, const char* phase, Vec2 pixels, float scale);
    int SlotFor(const Pointer& p, bool allocate, uint64_t frame);

    OutputFile _file;
    std::string _pending;
    uint64_t _firstFrame = 0;
    std::string _path;
    bool _failed = false;
    std::array<bool, input::kKeyCount> _keys{};
    std::array<float, input::kAxisCount> _axes{};
    std::array<bool, input::kButtonCount> _buttons{};
    // Slot 0 is the mouse ("pointer"); slots 1..10 are "touch 1".."touch 10".
    std::array<Written, InputSystem::kMaxPointers> _pointers{};
};

}  // namespace hh
