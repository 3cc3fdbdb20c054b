/*
 * Turns the input state of each polled frame into text script lines, written only where something
 * differs from what was last written. Open sets the frame origin and writes the header. WriteFrame
 * then compares keys, pointers, axes and buttons with the remembered state, in that order, while
 * Line gathers the text in _pending, so a frame reaches the file in one write. Close commits the
 * file, whereas a failed write discards it.
 */
#include "platform/input/InputRecorder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/core/Log.h"

namespace hh {

using namespace input;

InputRecorder::~InputRecorder() {
    Close();
}

bool InputRecorder::Open(const std::string& path, const InputSystemData& input, uint64_t firstFrame,
                         std::string& error) {
    // Script frames count from here: with a first frame of 500, engine frame 503 is written as 3.
    _firstFrame = firstFrame;
    _failed = false;
    _path = path;
    std::string reason;
    if (!_file.Open(path, reason)) {
        error = path + ": cannot write the input recording (" + reason + ")";
        return false;
    }
    // Lines of one frame are gathered here and written together.
    _pending.reserve(4096);
    Line("# input recorded on a %dx%d screen; positions on the 1280x720 reference canvas\n",
         int(input.ScreenSize().x), int(input.ScreenSize().y));
    if (!_file.Write(_pending)) {
        error = path + ": cannot write the input recording";
        _file.Discard();
        return false;
    }
    _pending.clear();
    return true;
}

bool InputRecorder::Close() {
    // With nothing open this repeats how the last recording ended, so a second Close, or the
    // destructor's, is harmless.
    if (!_file.IsOpen())
        return !_failed;
    std::string reason;
    if (!_file.Commit(reason)) {
        if (!_failed)
            Log::Error(_path + ": writing the input recording failed (" + reason + ")");
        _failed = true;
    }
    return !_failed;
}

void InputRecorder::Line(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needed, not what it stored: a 300-character line
    // yields 300 but only 255 are in the buffer, hence the cap.
    if (n > 0)
        _pending.append(line, std::min(size_t(n), sizeof line - 1));
}

// Maps a finger id to a small script touch number, from 1 up. Returns -1 when no slot is
// available, or when the finger has none and `allocate` is false.
int InputRecorder::SlotFor(const Pointer& p, bool allocate, uint64_t frame) {
    if (p._id == 0)
        return 0;  // the mouse
    for (size_t i = 1; i < _pointers.size(); ++i)
        if (_pointers[i]._used && _pointers[i]._id == p._id)
            return int(i);
    if (!allocate)
        return -1;
    // A slot freed in this same frame is passed over, so a finger landing as another lifts gets a
    // different touch number.
    for (size_t i = 1; i < _pointers.size(); ++i)
        if (!_pointers[i]._used && _pointers[i]._freedAt != frame)
            return int(i);
    return -1;
}

void InputRecorder::WritePointer(uint64_t frame, int slot, const char* phase, Vec2 pixels,
                                 float scale) {
    // On a screen 1440 pixels high the scale is 2, so pixel (1000, 500) is written as 500 250.
    // Nine significant digits bring a float back exactly.
    const Vec2 p = pixels / scale;
    if (slot == 0)
        Line("%llu pointer %s %.9g %.9g\n", (unsigned long long)frame, phase, double(p.x),
             double(p.y));
    else
        Line("%llu touch %d %s %.9g %.9g\n", (unsigned long long)frame, slot, phase, double(p.x),
             double(p.y));
}

bool InputRecorder::WriteFrame(const InputSystemData& input, uint64_t frame) {
    if (!_file.IsOpen())
        return false;
    frame -= _firstFrame;
    const unsigned long long f = frame;

    for (int k = 0; k < kKeyCount; ++k) {
        const bool held = input._keys[size_t(k)] != 0;
        const bool pressed = input._keyPressed[size_t(k)];
        if (!pressed && held == _keys[size_t(k)])
            continue;
        // A string_view need not end in a null, so the length goes along for %.*s.
        const char* name = kKeys[size_t(k)]._name.data();
        const int length = int(kKeys[size_t(k)]._name.size());
        // A press this frame that the last written state already held was a release and a
        // new press between two frames; a press that is not held any more was a quick tap.
        if (pressed) {
            if (_keys[size_t(k)])
                Line("%llu key %.*s up\n", f, length, name);
            Line("%llu key %.*s down\n", f, length, name);
        }
        if (!held)
            Line("%llu key %.*s up\n", f, length, name);
        _keys[size_t(k)] = held;
    }

    const float scale = input.CanvasScale();
    for (const Pointer& p : input._pointers) {
        // Only a press claims a slot; a finger already down when recording began stays unrecorded
        // until it next goes down.
        const int slot = SlotFor(p, p._began, frame);
        if (slot < 0)
            continue;
        Written& w = _pointers[size_t(slot)];
        if (p._began) {
            // The earlier press was never seen to end, so it is closed at its last written
            // position before the new one.
            if (w._used)
                WritePointer(frame, slot, "up", w._position, scale);
            WritePointer(frame, slot, "down", p._position, scale);
            w = Written{p._id, true, p._position};
        } else if (w._used && p._position != w._position) {
            // One line carries both the last movement and the release, so the separate release
            // below is skipped.
            WritePointer(frame, slot, p._ended ? "up" : "move", p._position, scale);
            w._position = p._position;
            if (p._ended) {
                w._used = false;
                w._freedAt = frame;
            }
            continue;
        }
        // Reached by a release without movement, and by a tap that began and ended this frame,
        // which gets "down" then "up".
        if (p._ended && w._used) {
            WritePointer(frame, slot, "up", p._position, scale);
            w._used = false;
            w._freedAt = frame;
        }
    }

    for (int a = 0; a < kAxisCount; ++a) {
        const float v = input.ExternalAxis(a);
        // A stick resting at 0.5 for ten frames gets one line, not ten.
        if (v == _axes[size_t(a)])
            continue;
        _axes[size_t(a)] = v;
        Line("%llu axis %.*s %.9g\n", f, int(kAxisNames[size_t(a)].size()),
             kAxisNames[size_t(a)].data(), double(v));
    }
    for (int b = 0; b < kButtonCount; ++b) {
        const bool held = input.ExternalButton(b);
        if (held == _buttons[size_t(b)])
            continue;
        _buttons[size_t(b)] = held;
        Line("%llu button %.*s %s\n", f, int(kButtonNames[size_t(b)].size()),
             kButtonNames[size_t(b)].data(), held ? "down" : "up");
    }

    if (!_pending.empty()) {
        if (!_file.Write(_pending))
            _failed = true;
        _pending.clear();
    }
    if (_failed) {
        Log::Error(_path + ": writing the input recording failed; recording stopped");
        // What was there before keeps its bytes: the partial recording is not kept.
        _file.Discard();
        return false;
    }
    return true;
}

}  // namespace hh
