/*
 * Turns the text of an input script into a list of events in frame order, or into one message that
 * names the source and the line at fault. Load reads a file and hands its text to Parse, which
 * cuts it into lines; each line goes through Tokenize and then ParseLine, which checks the words
 * and resolves names to table indices. The first problem Parse meets ends the work and empties the
 * output. Pointer presses, moves and lifts are checked against each other only after the sort,
 * because lines may stand in another order than they play in.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/FileRead.h"
#include "platform/input/InputNames.h"

namespace hh {

namespace {

using namespace input;

// The text is a view into the script's own text, so a token must not outlive it. The quotes are
// already cut off, which leaves `_quoted` as the only way to tell "5" in quotes from a bare 5.
struct Token {
    std::string_view _text;
    bool _quoted = false;
};

// Splits at blanks; a double-quoted token may hold blanks; '#' outside quotes ends the line.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& problem) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"') {
            // The name runs to the very next quote; there is no escape, so a quoted name cannot
            // hold a quote itself.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                problem = "a quoted name is not closed";
                return false;
            }
            out.push_back({line.substr(i + 1, close - i - 1), true});
            i = close + 1;
            continue;
        }
        size_t j = i;
        // A bare word also ends at '#' or a quote, so `down#note` gives `down`, and `axis"Fire1"`
        // gives two tokens without a blank between them.
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' &&
               line[j] != '#' && line[j] != '"')
            ++j;
        out.push_back({line.substr(i, j - i), false});
        i = j;
    }
    return true;
}

// Takes digits only, with no sign or point, and writes `out` only on success. Twelve digits stay
// below 10^12, so the sum cannot overflow 64 bits.
bool ParseWhole(std::string_view s, uint64_t& out) {
    if (s.empty() || s.size() > 12)
        return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + uint64_t(c - '0');
    }
    out = v;
    return true;
}

// strtod needs a terminated string, which a view does not promise, hence the copy. The end check
// refuses trailing text such as `0.5x`, and the size limit keeps the value well inside what a
// float can hold.
bool ParseNumber(std::string_view s, float& out) {
    if (s.empty() || s.size() > 40)
        return false;
    const std::string copy(s);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(v) || std::fabs(v) > 1e9)
        return false;
    out = float(v);
    return true;
}

// Joins tokens `first` up to but not including `last` by single spaces, so extra blanks in a bare
// name make no difference to the lookup.
std::string JoinName(const std::vector<Token>& t, size_t first, size_t last) {
    std::string name;
    for (size_t i = first; i < last; ++i) {
        if (i > first)
            name += ' ';
        name += t[i]._text;
    }
    return name;
}

template <class Names>
std::string NameList(const Names& names) {
    std::string list;
    for (const auto& n : names)
        list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
}

bool ParsePhase(std::string_view s, ScriptEvent::Phase& out) {
    if (s == "down")
        out = ScriptEvent::Phase::Down;
    else if (s == "move")
        out = ScriptEvent::Phase::Move;
    else if (s == "up")
        out = ScriptEvent::Phase::Up;
    else
        return false;
    return true;
}

// Fills `e` from one line's tokens; returns what is wrong, or an empty string.
std::string ParseLine(const std::vector<Token>& t, ScriptEvent& e) {
    if (t.size() < 2)
        return "expected 'FRAME KIND ...'";
    // A quoted frame number is refused even when it is all digits.
    if (t[0]._quoted || !ParseWhole(t[0]._text, e._frame))
        return "frame '" + std::string(t[0]._text) + "' is not a whole number";
    const std::string_view kind = t[1]._text;
    if (t[1]._quoted)
        return "unknown event kind '" + std::string(kind) + "'";
    if (kind == "axis" || kind == "button" || kind == "key") {
        const std::string usage = kind == "axis" ? "FRAME axis NAME VALUE"
                                                 : "FRAME " + std::string(kind) + " NAME down|up";
        // Four is the least: frame, kind, one word of name and the value. More words than that
        // belong to the name.
        if (t.size() < 4)
            return "expected '" + usage + "'";
        // The last word is always the value. `0 axis Horizontal 1 0.5` gives the name "Horizontal
        // 1" and the value 0.5, while `0 axis Horizontal 1` gives the name "Horizontal" and the
        // value 1.
        const std::string name = JoinName(t, 2, t.size() - 1);
        const std::string_view last = t.back()._text;
        if (kind == "axis") {
            e._kind = ScriptEvent::Kind::Axis;
            e._index = AxisIndex(name);
            if (e._index < 0)
                return "unknown axis '" + name + "' (known: " + NameList(kAxisNames) + ")";
            if (!ParseNumber(last, e._value))
                return "axis value '" + std::string(last) + "' is not a number";
            // A value out of range is an error rather than being clamped, so a typing slip shows
            // up at load.
            if (e._value < -1 || e._value > 1)
                return "axis value " + std::string(last) + " is outside -1..1";
            return {};
        }
        if (last != "down" && last != "up")
            return "expected 'down' or 'up' at the end, got '" + std::string(last) + "'";
        e._down = last == "down";
        if (kind == "button") {
            e._kind = ScriptEvent::Kind::Button;
            e._index = ButtonIndex(name);
            if (e._index < 0)
                return "unknown button '" + name + "' (known: " + NameList(kButtonNames) + ")";
        } else {
            e._kind = ScriptEvent::Kind::Key;
            e._index = KeyIndex(name);
            if (e._index < 0)
                return "unknown key '" + name + "'";
        }
        return {};
    }
    if (kind == "pointer" || kind == "touch") {
        const bool touch = kind == "touch";
        const std::string usage =
            touch ? "FRAME touch N down|move|up X Y" : "FRAME pointer down|move|up X Y";
        // These kinds hold no name with spaces, so the count must match exactly; a touch has one
        // word more, its finger number.
        if (t.size() != (touch ? 6u : 5u))
            return "expected '" + usage + "'";
        size_t at = 2;
        e._kind = ScriptEvent::Kind::Pointer;
        e._index = 0;
        if (touch) {
            uint64_t n = 0;
            if (!ParseWhole(t[2]._text, n) || n < 1 || n > uint64_t(InputScript::kMaxTouches))
                return "touch number '" + std::string(t[2]._text) + "' is not 1.." +
                       std::to_string(InputScript::kMaxTouches);
            e._index = int(n);
            // The finger number pushes the phase and the position one token to the right.
            at = 3;
        }
        if (!ParsePhase(t[at]._text, e._phase))
            return "expected down, move or up, got '" + std::string(t[at]._text) + "'";
        if (!ParseNumber(t[at + 1]._text, e._position.x) ||
            !ParseNumber(t[at + 2]._text, e._position.y))
            return "position '" + std::string(t[at + 1]._text) + " " +
                   std::string(t[at + 2]._text) + "' is not two numbers";
        return {};
    }
    return "unknown event kind '" + std::string(kind) + "' (axis, button, key, pointer, touch)";
}

std::string PointerLabel(int id) {
    return id == 0 ? "the pointer" : "touch " + std::to_string(id);
}

}  // namespace

bool InputScript::Parse(std::string_view text, std::string_view sourceName, InputScript& out,
                        std::string& error) {
    out._events.clear();
    // Empties the events read so far as well, so a failed parse never leaves a part of a script to
    // be played.
    const auto fail = [&](int line, const std::string& problem) {
        error = std::string(sourceName) + ":" + std::to_string(line) + ": " + problem;
        out._events.clear();
        return false;
    };
    std::vector<Token> tokens;
    std::string problem;
    int lineNumber = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // saved by some editors
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Without a final newline `end` is the text's size, so this steps one past it and the loop
        // still ends.
        start = end + 1;
        ++lineNumber;
        if (!Tokenize(line, tokens, problem))
            return fail(lineNumber, problem);
        // Blank and comment lines make no event but have been counted, so line numbers match what
        // an editor shows.
        if (tokens.empty())
            continue;
        ScriptEvent e;
        e._line = lineNumber;
        problem = ParseLine(tokens, e);
        if (!problem.empty())
            return fail(lineNumber, problem);
        out._events.push_back(e);
    }
    // The sort must be stable: a press and a lift of one frame have equal keys and have to keep
    // their file order.
    std::stable_sort(
        out._events.begin(), out._events.end(),
        [](const ScriptEvent& a, const ScriptEvent& b) { return a._frame < b._frame; });

    // A pointer must be down before it moves or lifts; otherwise the replay would not do what
    // the script reads as.
    std::array<bool, kMaxTouches + 1> held{};
    for (const ScriptEvent& e : out._events) {
        if (e._kind != ScriptEvent::Kind::Pointer)
            continue;
        bool& down = held[size_t(e._index)];
        // `e` lives in the vector that `fail` empties, but its line is passed by value and the
        // message is built before the call.
        if (e._phase == ScriptEvent::Phase::Down && down)
            return fail(e._line, PointerLabel(e._index) + " goes down while already down");
        if (e._phase != ScriptEvent::Phase::Down && !down)
            return fail(e._line, PointerLabel(e._index) + " " +
                                     (e._phase == ScriptEvent::Phase::Up ? "lifts" : "moves") +
                                     " while not down");
        // A move leaves the pointer down. One still down after the last event is accepted.
        down = e._phase != ScriptEvent::Phase::Up;
    }
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    std::string text, reason;
    // When reading fails, `out` keeps what it held; it is emptied only once Parse starts.
    if (!ReadRegularFile(path, file_caps::kInputScript, text, reason)) {
        error = reason == "not found" ? path + ": cannot open the input script (not found)"
                                      : path + ": cannot read the input script: " + reason;
        return false;
    }
    return Parse(text, path, out, error);
}

}  // namespace hh
